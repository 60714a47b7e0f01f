#pragma once
// The global record `g`: every subsystem's share of fields, and the constants.
#include "core/constants.h"
#include "core/core_state.h"
#include "core/systemdata.h"
#include "objects/objects_state.h"
#include "online/online_state.h"
#include "progression/progression_state.h"
#include "rhythm/rhythm_state.h"
#include "screens/screens_state.h"
#include "shooter/shooter_state.h"
#include "sound/sound_state.h"
#include "stage/stage_state.h"

namespace g {

// Restores every field of `g` and `systemdata` to its static default. Run at start and by
// every test fixture, so each test starts from the same state.
void ApplyStaticDefaults();

}  // namespace g
