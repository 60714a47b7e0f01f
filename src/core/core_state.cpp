/*
 * Puts the core share of `g` back to its defaults: handles to null, materials to empty values,
 * counters and mouse flags to zero or false, scysao to -2145 and osp to 3.5. Scene objects are not
 * destroyed, only forgotten, so they must be looked up again.
 */
#include "core/core_state.h"

namespace g {

void ResetCoreStateDefaults() {
  buttonstart = nullptr;
  Edit = nullptr;
  Menu = nullptr;
  Menu2 = nullptr;
  Menu3 = nullptr;
  Menu4 = nullptr;
  Menu5 = nullptr;
  Menu6 = nullptr;
  Menu7 = nullptr;
  Menu7b = nullptr;
  Menu7c = nullptr;
  Menu8 = nullptr;
  Menu10 = nullptr;
  Menu10b = nullptr;
  Menu10c = nullptr;
  Menu11 = nullptr;
  Menu12 = nullptr;
  StageMenu = nullptr;
  PauseMenu = nullptr;
  subcamera = nullptr;
  GRank100 = nullptr;
  GSkillPoint100 = nullptr;
  GName100 = nullptr;
  GRankYou = nullptr;
  GSkillPointYou = nullptr;
  GNameYou = nullptr;
  GYourRank = nullptr;
  GYourName = nullptr;
  GEnterName = nullptr;
  maincamera = nullptr;
  crect = nullptr;
  ScrollRect = nullptr;
  mat1 = {};
  matadd = {};
  rns = 0;
  previewmeter = 0;
  timemeterall = 0;
  scysao = -2145;
  MouseButtonEdge = false;
  MouseButtonON = false;
  MouseButtonONBack = false;
  osp = 3.5f;
}

}  // namespace g
