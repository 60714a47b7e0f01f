/*
 * Puts the object pool and the sprite, cursor and sheet globals back to their defaults.
 */
#include "objects/objects_state.h"

namespace g {

void ResetObjectsStateDefaults() {
  spr2d = {};
  renderer = {};
  obje.fill(Obje{});
  objepointer = 0;
  dannmakuorderp = 0;
  jshotorderp = 0;
  wd = 0;
  sprr = {};
}

}  // namespace g
