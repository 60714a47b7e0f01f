// The pool: lifecycle of one object and of the whole pool, and game pixels to world units.
#include <cmath>
#include <memory>
#include <string>

#include "objects/objects.h"
#include "objects/sprite_access.h"
#include "platform/services.h"

namespace g::objects_detail {

platform::SceneObject& ScratchSprite() {
  static const std::unique_ptr<platform::SceneObject> scratch = [] {
    auto o = std::make_unique<platform::SceneObject>("spr2d scratch", 0);
    o->spriteRenderer = std::make_unique<platform::SpriteRenderer>();
    return o;
  }();
  return *scratch;
}

}  // namespace g::objects_detail

using g::objects_detail::Hide;
using g::objects_detail::Renderer;
using g::objects_detail::Sprite;
using g::objects_detail::SpriteSlotOf;

void Obje::UpdateActive() {
  const int slot = SpriteSlotOf(*this);
  if (onflag == 1) {
    if (onflagback == 0 || onflagback == 2) Sprite(slot).SetActive(true);
    return;
  }
  if ((onflag == 0 || onflag == 2) && onflagback == 1) Hide(slot);
}

void Obje::Delete() {
  onflag = 0;
  UpdateActive();
}

void Obje::Kill() {
  const int slot = SpriteSlotOf(*this);
  onflag = 0;
  Hide(slot);
  Renderer(slot).color = platform::Color{1, 1, 1, 1};
  Sprite(slot).transform.localScale = platform::Vec3{1, 1, 0};
}

void Obje::SetAnimp() {
  if (animp < 0) animp = 0;
}

bool Obje::ScreenOut(float sx1, float sy1, float sx2, float sy2) const {
  // Both axes use the screen width, as the game always has.
  return px >= 1280 + sx2 || px <= -sx1 || py <= -sy1 || py >= 1280 + sy2;
}

namespace g {

void CreateSpritePool(platform::SceneObject& tmpl) {
  platform::Scene& scene = platform::scene();
  for (int i = 0; i < MAX_SPR2D; ++i) {
    platform::SceneObject* o = scene.Clone(tmpl, "spr2d" + std::to_string(i),
                                           tmpl.transform.localPosition,
                                           tmpl.transform.localEulerAngles);
    if (!o->spriteRenderer) o->spriteRenderer = std::make_unique<platform::SpriteRenderer>();
    o->SetActive(false);
    spr2d[i] = o;
    renderer[i] = o->spriteRenderer.get();
  }
  tmpl.SetActive(false);
  obje.fill(Obje{});
}

void DelObjeAll() {
  for (int i = 0; i < MAX_OBJE; ++i) {
    Obje& o = obje[i];
    o.onflag = 0;
    Hide(i);
    if (i >= MAX_SPR2D_LOOP) continue;
    // Templates keep their flag and the unread toggles; the child and hit-box tables keep
    // their entries (only their counts and owners are reset).
    Obje fresh;
    fresh.data = o.data;
    fresh.d7 = o.d7;
    fresh.d8 = o.d8;
    fresh.d9 = o.d9;
    fresh.d10 = o.d10;
    fresh.child = o.child;
    fresh.hitbox = o.hitbox;
    o = fresh;
  }
}

float repx(float px) { return wcx * (px - screensizex / 2) / (screensizex / 2); }

float repy(float py) { return -wcy * (py - 101 - screensizey / 2) / (screensizey / 2); }

float ToJiki(float px, float py) {
  const Obje& ship = obje[jikiobj];
  return std::atan2(py - ship.py, px - ship.px) * 57.29578f;
}

}  // namespace g
