#pragma once
// Object pool and sprite drawing: this subsystem's share of the global record `g`.
// Every field starts at its static default; ResetObjectsStateDefaults() restores them.
#include <array>
#include <string>

#include "objects/obje.h"
#include "platform/services.h"

namespace g {

// Pools
inline std::array<platform::SceneObject*, 1346> spr2d{};
inline std::array<platform::SpriteRenderer*, 1346> renderer{};
// Spawn cursors and serials
inline int objepointer = 0;
inline int dannmakuorderp = 0;
inline int jshotorderp = 0;
// Sprite sheets and drawing
inline int wd = 0;
// Sprite sheets: frame lists by sprite group; a sheet never loaded is empty
inline std::array<platform::SpriteSheet, 400> sprr{};

void ResetObjectsStateDefaults();

}  // namespace g
