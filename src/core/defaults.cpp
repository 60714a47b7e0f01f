/*
 * Resets the whole global record by running each subsystem's own reset in turn, then the settings.
 */
#include "core/g.h"
#include "stage/monos.h"

namespace systemdata {

void ResetDefaults() {
  // Zero is not the first-start setting: LoadAllData() supplies those, such as 14 for bgmvol.
  bgmvol = sevol = voicevol = tapvol = 0;
  movespeed = notesspeed = 0;
  judgetiming = judgeline = 0;
  toro = {};
  toroj = {};
}

}  // namespace systemdata

namespace g {

void ApplyStaticDefaults() {
  ResetCoreStateDefaults();
  ResetObjectsStateDefaults();
  ResetSoundStateDefaults();
  ResetStageStateDefaults();
  ResetShooterStateDefaults();
  ResetRhythmStateDefaults();
  ResetScreensStateDefaults();
  ResetProgressionStateDefaults();
  ResetOnlineStateDefaults();
  ResetMonos();
  systemdata::ResetDefaults();
}

}  // namespace g
