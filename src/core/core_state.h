/*
 * Defines the core fields of `g` as inline variables, so all source files that include this header
 * share one instance of each. Each default is written twice, in the initializer here and in
 * ResetCoreStateDefaults(), and a new field or changed default has to go into both.
 */
#pragma once
// Game core: this subsystem's share of the global record `g`.
// Every field starts at its static default; ResetCoreStateDefaults() restores them.
#include <array>
#include <string>

#include "platform/services.h"

namespace g {

// Scene handles, found by name at start-up
inline platform::SceneObject* buttonstart = nullptr;
// Null until the lookup has run, which is why PrimeTitle() tests Menu3 and buttonstart before
// using them.
inline platform::SceneObject* Edit = nullptr;
inline platform::SceneObject* Menu = nullptr;
inline platform::SceneObject* Menu2 = nullptr;
inline platform::SceneObject* Menu3 = nullptr;
inline platform::SceneObject* Menu4 = nullptr;
inline platform::SceneObject* Menu5 = nullptr;
inline platform::SceneObject* Menu6 = nullptr;
inline platform::SceneObject* Menu7 = nullptr;
inline platform::SceneObject* Menu7b = nullptr;
inline platform::SceneObject* Menu7c = nullptr;
inline platform::SceneObject* Menu8 = nullptr;
inline platform::SceneObject* Menu10 = nullptr;
inline platform::SceneObject* Menu10b = nullptr;
inline platform::SceneObject* Menu10c = nullptr;
inline platform::SceneObject* Menu11 = nullptr;
inline platform::SceneObject* Menu12 = nullptr;
inline platform::SceneObject* StageMenu = nullptr;
inline platform::SceneObject* PauseMenu = nullptr;
inline platform::SceneObject* subcamera = nullptr;
inline platform::SceneObject* GRank100 = nullptr;
inline platform::SceneObject* GSkillPoint100 = nullptr;
inline platform::SceneObject* GName100 = nullptr;
inline platform::SceneObject* GRankYou = nullptr;
inline platform::SceneObject* GSkillPointYou = nullptr;
inline platform::SceneObject* GNameYou = nullptr;
inline platform::SceneObject* GYourRank = nullptr;
inline platform::SceneObject* GYourName = nullptr;
inline platform::SceneObject* GEnterName = nullptr;
inline platform::SceneObject* maincamera = nullptr;
inline platform::SceneObject* crect = nullptr;
inline platform::ScrollViewWidget* ScrollRect = nullptr;
// Materials loaded by the loading schedule
inline platform::MaterialPtr mat1 = {};
// ScheduledAction() fills both materials together on tick res::kMaterialTick; before that they are
// empty.
inline platform::MaterialPtr matadd = {};
// Tick state
inline int rns = 0;
inline int previewmeter = 0;
inline int timemeterall = 0;
// With osp, one of the two fields here whose default is not zero, so zero-filling this state would
// not equal a reset.
inline int scysao = -2145;
inline bool MouseButtonEdge = false;
inline bool MouseButtonON = false;
inline bool MouseButtonONBack = false;
inline float osp = 3.5f;

void ResetCoreStateDefaults();

}  // namespace g
