#pragma once
// Stages: song headers, stage files, stage set-up, start and end, backgrounds and camera.
#include "stage/monos.h"
#include "stage/stage_state.h"

namespace g {

// Reads the header of every song slot.
void Loadas();
// Loads the stage of g::songpointer and g::difpointer into the records and prepares it.
void LoadFile();
// Per-stage reset.
void StageInit();
// Sets the stage up from the loaded records; GlStageStart starts its music.
void GlStageStartInit();
void GlStageStart();
// The stage-end shutter, every stage step.
void GameClose();
// Background scroll step, in object motion while no rhythm section holds the stage.
void SetBack();
// Camera shake: starts, and one step of it (every fixed step).
void CloseCamera();
void BombCamera(int size);
void SetCameraYure();

// Test entry of the command line: starts the stage of `song` and `dif` the way song
// select's start does. Called once the loading screen has handed over to the title.
void StartStageFromCommandLine(int song, int dif);

}  // namespace g
