/*
 * Writes back by hand the initial values that the inline definitions in stage_state.h also carry,
 * so a default changed in one place must change in the other; selectmask is only set to null, as a
 * raw pointer it releases nothing.
 */
#include "stage/stage_state.h"

namespace g {

void ResetStageStateDefaults() {
  scoreborder = {};
  stbon = {};
  stbys = {};
  tijousety = {};
  endstage = {};
  stspd = {};
  songbpm = {};
  stagebacknum = {};
  mspd = 2.0f;
  judgemeter = 0.0f;
  stagedata = {};
  presentstage = 0;
  tspeed = 28;
  timemeterstage = 0;
  stagetimemeter = 0;
  stagetimemetero = 0;
  presentstage10 = 0;
  smaxlifebase = 3;
  loop = 1;
  audiostart = 0;
  timesa = 0;
  bpm = 126.0f;
  gameclosemeter = 0;
  scrollspeed = 0.0f;
  scrollspeedy = 0.0f;
  backvx = 3.0f;
  backvy = 0.0f;
  loadbackmeter = -1;
  backcx = {};
  backcy = {};
  camerayure = 0;
  selectmask = nullptr;
  sprpointer = -1;
  drugsa = {};
  drugx = 0.0f;
  drugy = 0.0f;
  layeralpha = {};
}

}  // namespace g
