#pragma once
// Progression and shop: stage scoring, the player skill and dan grade, trophies.
#include "progression/progression_state.h"

namespace g {

// Scores the stage that just ended, stores a beaten best record, recomputes the skill.
void EndScore();
// Skill-point rate of the run, 100..1100; sets g::rankbonus.
float SkillPointRate();
// Writes the three best-record keys of the running stage and commits the store.
void SaveStageData();
// Recomputes g::skilllist, g::playerskill, g::skillborder and g::danni; may upload.
void UpdatePlayerSkill();
// Dan grade 0..20 of a skill value.
int DanniFunc(int sp);
// The trophy check, every step.
void EveryTrophy();

}  // namespace g
