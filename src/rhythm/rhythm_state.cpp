/*
 * Puts the rhythm globals back to the values their initialisers give in rhythm_state.h. The two
 * lists are separate, so a changed default or a new field has to be entered in both.
 */
#include "rhythm/rhythm_state.h"

namespace g {

void ResetRhythmStateDefaults() {
  rnsc = 0;
  subcamerameter = 0;
  subcameraonflag = 0;
  subcameraonflagback = 0;
  StageStopFlag = 0;
  timecount = 0;
  CountDown7Flag = 0;
  countdown7meter = 0;
  // Equals the look-ahead DrawOtoge adds to bgmtiming, so it matches a bgmtiming of 0.
  sn = 130;
  oobjecount = 0;
  oobjetime = 0;
  maxoth = 0;
  alloth = 0;
  kstcount = 0;
  bonusmeter = 0;
  BonusFlag = 0;
  bonusvmeter = 0;
  BonusvFlag = 0;
  bonusgr = 11;
  hannteimeter = 0;
  HannteiFlag = 0;
  HannteiFlagBack = 0;
  combo = 0;
  backcombo = 0;
  combometer = 0;
  combometerr = 0;
  LongNoteFlag = false;
  LongNoteFlagBack = false;
  longline = false;
  CombogaokasiiFlag = false;
  SugesugevoFlag = false;
  SugesugevoFlag2 = false;
  bonusrate = 0.0f;
  // Assigning empty braces to a std::array sets each element to zero or false.
  tpx = {};
  tpy = {};
  tedge = {};
  nowtap = {};
  tlpx = {};
  tlpy = {};
  tlong = {};
  nowlong = {};
  oobje = {};
  gtimecount = {};
  ytimecount = {};
  gselect = {};
  yselect = {};
  oth = {};
  kinputlong = {};
  kinput = {};
  kinputback = {};
  kinputnow = {};
  kselect = {};
  kselectid = {};
  kstid = {};
  kstx = {};
  ksths = {};
  kstl = {};
  notecount = {};
  notecountall = {};
}

}  // namespace g
