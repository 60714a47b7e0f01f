#pragma once
// Shared pieces of one object's draw: the clocks and beat counts the frame formulas use,
// and the writes into the object's sprite.
#include <cmath>

#include "objects/objects.h"
#include "objects/sprite_access.h"
#include "stage/stage_state.h"

namespace g::objects_detail {

// Beat count k times per beat of the running song, in single precision as the game has
// always computed it; stands still while a rhythm section holds the stage clock.
inline int Beat(int k) { return int(bpm * float(stagetimemeter) * float(k) / 3600.0f); }

inline int T3(const Obje& o) { return (o.frametimemeter / 3) % 4; }

inline bool InEnemyBand(int gr) { return gr >= GSTART && gr < GSTART + 2 * MAX_LIST; }

// First group of the enemy-bullet band (117); lasers are kinds 9 to 16 of it.
inline constexpr int kBulletBand = GSTART + 3 * MAX_LIST;

// Pool slot of window sprite n, and the window sprite number of an object.
constexpr int W(int n) { return SPR2D_WINDOW + n; }
inline int WindowSlot(const Obje& o) { return o.thisnum - SPR2D_WINDOW; }

// The frame shown; negative frame numbers show frame 0.
inline void SetFrame(Obje& o, int frame) { o.animp = frame < 0 ? 0 : frame; }

// Shows frame `animp` of sheet `sheet`; a sheet never loaded, a group outside the sheet
// table or a frame past the end of its sheet shows nothing.
inline void ShowFrame(const Obje& o, int sheet) {
  platform::SpriteRenderer& r = Renderer(o.thisnum);
  const int f = o.animp < 0 ? 0 : o.animp;
  if (sheet >= 0 && sheet < MAX_GR && f < int(sprr[sheet].size())) {
    const platform::SpritePtr& s = sprr[sheet][f];
    if (r.sprite != s) r.sprite = s;
  } else if (r.sprite) {
    r.sprite.reset();
  }
}

inline void SetColor(const Obje& o, float r, float gg, float b, float a) {
  Renderer(o.thisnum).color = platform::Color{r, gg, b, a};
}

inline void SetScale(Obje& o, float s) { o.scalex = o.scaley = s; }
inline void SetScale(Obje& o, float x, float y) {
  o.scalex = x;
  o.scaley = y;
}

inline void WriteScale(const Obje& o) {
  Sprite(o.thisnum).transform.localScale = platform::Vec3{o.scalex, o.scaley, 0};
}

inline void WriteRotation(const Obje& o, float x, float y, float z) {
  Sprite(o.thisnum).transform.localEulerAngles = platform::Vec3{x, y, z};
}

// Lane-view items lie tilted back towards the sub-camera.
inline constexpr float kLaneTilt = -47.0f;

// An object whose draw ends its life: freed, its sprite hidden, white and at scale 1.
inline void EndObject(Obje& o) {
  o.Delete();
  o.Kill();
}

// Rules by band; each ends with the sprite showing a frame of its sheet.
void DrawEnemy(Obje& o, float x, float y);
void DrawWindowGroups(Obje& o);
// Position step for window slots and caption groups during a stage; false when the
// object is none of them.
bool PlaceStageWindow(Obje& o, float x, float y);

}  // namespace g::objects_detail
