#pragma once
// Access to the pool sprite of a slot. A slot outside the pool, or a pool not yet created,
// gets a scratch sprite that nothing presents, so object logic runs the same either way.
#include "core/constants.h"
#include "objects/objects_state.h"
#include "platform/scene.h"

namespace g::objects_detail {

platform::SceneObject& ScratchSprite();

inline bool InPool(int slot) { return slot >= 0 && slot < MAX_OBJE; }

inline platform::SceneObject& Sprite(int slot) {
  if (InPool(slot) && spr2d[slot]) return *spr2d[slot];
  return ScratchSprite();
}

inline platform::SpriteRenderer& Renderer(int slot) {
  if (InPool(slot) && renderer[slot]) return *renderer[slot];
  return *ScratchSprite().spriteRenderer;
}

// The slot whose sprite an object drives. A pool object drives the sprite of its own
// place in the pool: an object that was never spawned (or was zeroed by the reset) still
// reads `thisnum` 0, and must not hide or reset slot 0's sprite when it is killed.
inline int SpriteSlotOf(const Obje& o) {
  const Obje* first = obje.data();
  if (&o >= first && &o < first + MAX_OBJE) return int(&o - first);
  return o.thisnum;
}

inline void Hide(int slot) {
  if (InPool(slot) && spr2d[slot]) spr2d[slot]->SetActive(false);
}

}  // namespace g::objects_detail
