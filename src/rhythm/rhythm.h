#pragma once
// Rhythm sections: the chart, touch sampling, lane input and the rhythm view.
#include "rhythm/rhythm_state.h"

namespace g {

// Reads the chart of g::presentstage into g::oobje.
void LoadOobje();
// Lengths of the rhythm sections, and g::alloth before the start point.
void AddOtogeTime();
// Touch sampling, once per rendered frame.
void UpdateInputs();
// Lane input of one stage step.
void Inputs();
// One step of the rhythm view and note spawning.
void DrawOtoge();

}  // namespace g
