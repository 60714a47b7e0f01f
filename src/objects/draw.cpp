// Drawing one pool object into its sprite, and the stage's sprite flush. Every frame,
// fade and wobble on screen is computed here from the object's fields and the clocks.
#include <cmath>

#include "core/core_state.h"
#include "core/tick.h"
#include "objects/draw_detail.h"
#include "rhythm/rhythm_state.h"
#include "screens/screens_state.h"
#include "shooter/shooter_state.h"

using namespace g::objects_detail;

namespace g {

namespace {

// The trailing numbers fix the layout: 146 - 88 is 2 * MAX_LIST, so MAX_LIST is 29 and GSTART is
// 30. Enemies then span 30 to 87, bullets start at 117, and the generic bands run from 146 to 203.
constexpr int kItemSetBand = GSTART + 2 * MAX_LIST;  // 88
constexpr int kGenericFirst = GSTART + 4 * MAX_LIST; // 146
constexpr int kGenericLast = GSTART + 6 * MAX_LIST - 1;

void Place(const Obje& o, float x, float y) {
  Sprite(o.thisnum).transform.localPosition = platform::Vec3{repx(x), repy(y), 0};
}

// Twice-seeded shake of a hit object: the same hp and flash value shake the same way.
void Shake(float lo, float hi, int seed, float* dx, float* dy) {
  // Doubling in unsigned arithmetic wraps for a large seed, where signed overflow would be
  // undefined. With seed 0 both draws use the same seed, so dx equals dy.
  const int seed2 = int(std::uint32_t(seed) * 2u);
  *dx = RandomSeed(lo, hi, seed);
  *dy = RandomSeed(lo, hi, seed2);
}

// Moves only the sprite: px and py stay as they are, so shake and recoil do not add up from draw
// to draw. The first matching rule returns. Enemies and blocks come before the menu test, so their
// rules hold on menu screens too, while the later ones apply only in a stage.
void PlaceObject(Obje& o, float x, float y) {
  if (InEnemyBand(o.gr) || o.type == TBLOCK) {
    float dx = 0, dy = 0;
    if (o.hitmeter != 0) {
      // The remainder is the strength of the flash; the hundreds only tell a strong hit from an
      // ordinary one. Both 5 and 105 shake by up to 8 on each axis.
      const float h = float(o.hitmeter % 100);
      Shake(-1.6f * h, 1.6f * h, o.hp, &dx, &dy);
    }
    if (o.gr == GZAKO || o.gr == GBOSS) {
      Place(o, x + dx + 1.5f * float(o.shotmeter), y + dy);  // recoil after firing
    } else if (o.type == TBLOCK) {
      Place(o, x, x > 1792 ? y + 2000 : y);
    } else {
      Place(o, x + dx, y + dy);
    }
    return;
  }
  if (MenuFlag != 0) {
    Place(o, x, y);
    return;
  }
  if (o.gr == GBUKI) {
    float dx = 0, dy = 0;
    // InPool must pass before the parent is read. The shake follows the parent's hitmeter, but its
    // range is positive only: a remainder of 5 gives offsets from 4 to 8.
    if (InPool(o.parent) && obje[o.parent].hitmeter != 0) {
      const Obje& p = obje[o.parent];
      const float h = float(p.hitmeter % 100);
      Shake(0.8f * h, 1.6f * h, p.hp, &dx, &dy);
    }
    Place(o, x + dx, y + dy);
    return;
  }
  if (o.gr == GOTOGE) {
    // Notes live in the lane view, which only the sub-camera shows.
    const bool shifted = o.color <= 5 && o.animp != 3 && o.animp != 4;
    // animp still holds the frame of the last draw, because the rules that set it run after
    // placement. Field notes of colors 3 and 4 show frames 1 and 18 and so shift, while window
    // items of those colors show frames 3 and 4 and stay.
    Place(o, x + float(scxsa), shifted ? y + judgemeter : y);
    return;
  }
  if (PlaceStageWindow(o, x, y)) return;
  Place(o, x, y);
}

// The color picks a block of frames and a clock the frame within it: kind 1 in color 2 at beat
// phase 3 shows 0 + 4 * 2 + 3 = 11. Kinds 0 to 16 run on the stage clock and so animate in step;
// kind 17 uses its own frametimemeter.
void DrawBullet(Obje& o) {
  const int k = o.gr - kBulletBand;
  const int c = o.color;
  const int st = stagetimemeter;
  const int b4 = Beat(4) % 4;
  struct Plain {
    int base;
    float scale;
  };
  static constexpr Plain kPlain[9] = {{48, 1.4f}, {0, 1.7f},  {32, 1.1f},
                                      {112, 1.1f}, {16, 1.5f}, {80, 1.1f},
                                      {128, 1.1f}, {64, 1.1f}, {96, 1.1f}};
  if (k <= 8) {
    SetFrame(o, kPlain[k].base + 4 * c + b4);
    SetScale(o, kPlain[k].scale);
    if (k == 4) o.spinw = 15.0f * float(st);
    if (k >= 5) o.spinw = 180.0f - o.fw;
  } else if (k <= 12) {
    static constexpr float kWidth[4] = {0.55f, 1.2f, 2.1f, 3.4f};
    SetFrame(o, 160 + 8 * c + (st / 2) % 8);
    // Asking for the width also ends the laser once its timer reaches maxtime, so this call is
    // part of its lifetime and not just of its look.
    SetScale(o, 2.9f, o.LazerWidth() * kWidth[k - 9]);
    o.spinw = 180.0f - o.fw;
  } else if (k <= 16) {
    static constexpr float kWidth[4] = {1.2f, 1.7f, 2.3f, 2.9f};
    SetFrame(o, 144 + 8 * c + (st / 2) % 8);
    SetScale(o, o.LazerWidth2() * kWidth[k - 13]);
    o.spinw = 180.0f - o.fw;
  } else {
    SetFrame(o, 176 + 8 * c + (o.frametimemeter / 2) % 8);
    SetScale(o, o.scaletamadel);
  }
  ShowFrame(o, GTAMA);
}

// Bullet kinds 18-28 and the generic bands: a sheet per band, a frame per group.
void DrawGeneric(Obje& o) {
  SetFrame(o, (o.gr - GR_START) % MAX_LIST);
  ShowFrame(o, GR_START + (o.gr - GR_START) / MAX_LIST + 1);
}

// The draw itself advances the explosion's clock, except while the stage is stopped. Color 0 plays
// frames 0 to 47 and color 1 frames 48 to 87, each ending on its last frame. Higher colors loop 32
// frames and do not end here, except color 11.
void DrawExplosion(Obje& o) {
  if (StageStopFlag == 0) ++o.frametimemeter;
  const int h = o.frametimemeter;
  const int c = o.color;
  SetScale(o, o.scaletamadel);
  SetFrame(o, (h - 1) % 88 + 48 * c);
  bool ends = false;
  if (c == 0) {
    ends = h >= 48;
  } else if (c == 1) {
    ends = h >= 40;
  } else if (c >= 2) {
    SetFrame(o, 88 + h % 32);
    if (c == 2) SetScale(o, std::fabs(o.scaletamadel));
  }
  if (c == 11) {
    SetScale(o, o.scaletamadel);
    if (o.scaletamadel < 3) {
      SetFrame(o, 160 + h % 32);
      ends = h >= 32;
    } else {
      const int n = int(float(h) * 0.5f);  // big bursts run at half speed
      SetFrame(o, 160 + n % 32);
      // At h = 64, n is 32, so a burst of scale 3 or more lasts twice as many ticks as a smaller
      // one.
      ends = n >= 32;
    }
  }
  if (ends) EndObject(o);
  ShowFrame(o, o.gr);
}

int ItemBase(int gr) {
  switch (gr) {
    case GPOWER: return 16;
    case GHYPER: return 24;
    case GIRAPID: return 32;
    case GIWIDE: return 40;
    case GIMISSILE: return 48;
    case GIBOMB: return 56;
    case GILAZER: return 64;
    case GIFLYING: return 72;
    // DrawFieldRules relies on this negative value to tell that a group is not an item.
    default: return -1;
  }
}

void DrawItemSet(Obje& o) {
  const int a = kItemSetBand;
  if (o.gr == a || o.gr == a + 1) {
    // Sixteen steps per beat, run through a square so the picture starts the beat in large jumps
    // and settles at its end: m = 0 gives q = 15 and frame 84, m = 15 gives q = 0 and frame 88. At
    // tick 0, m is -1 and q is 16, which also lands on 88.
    const int m = int(bpm * float(stagetimemeter) * 16.0f / 3600.0f - 1.0f) % 16;
    const int q = 15 - m;
    SetFrame(o, 80 + ((q * q) / 8 + 8) % 16);
    SetScale(o, o.gr == a ? 0.8f : 1.2f);
  } else if (o.gr >= a + 2 && o.gr <= a + 9) {
    // Maps the eight groups from a + 2 onto the eight numbers from GPOWER, so the item groups must
    // stay consecutive for ItemBase to know them.
    SetFrame(o, ItemBase(GPOWER + (o.gr - (a + 2))) + Beat(8) % 8);
    SetScale(o, o.gr == a + 3 ? 1.3f : 1.4f);
  }
  ShowFrame(o, GITEM);
}

void DrawNote(Obje& o) {
  const int c = o.color;
  const int ft = o.frametimemeter;
  int sheet = GOTOGE;
  if (c == 2) {
    SetScale(o, 1, o.sy * osp);  // the body stretches with the note speed
  } else if (c == 4) {
    SetScale(o, 28.4f, 1.7f);    // across all seven lanes
  } else if (c == 120 || c == 200) {
    SetScale(o, o.sx, o.sy);
    // This tilt bypasses spinw. DrawFinal writes a rotation of its own on menu screens, in the
    // first ticks and when spinw changes, so spinw must stay untouched here for the tilt to last.
    WriteRotation(o, kLaneTilt, 0, 0);
  } else {
    SetScale(o, o.sx, 1.3f * o.sy);
  }
  switch (c) {
    case 2:
      if (o.muteki != 0) {
        // Runs frames 5 to 17 forwards for 26 ticks and then backwards. Ticks 24 and 25 show 17,
        // and so do 26 and 27, so the turn has no jump.
        const int n = (ft / 2) % 13;
        SetFrame(o, (ft / 26) % 2 == 0 ? 5 + n : 17 - n);
      } else {
        SetFrame(o, 5);
      }
      break;
    case 3: SetFrame(o, 1); break;
    case 4: SetFrame(o, 18); break;
    case 5: SetFrame(o, 2); break;
    case 120:
      SetFrame(o, 120 + ft % 32);
      sheet = GBOMB;
      break;
    case 200:
      SetFrame(o, 2);
      sheet = GLISTALL;
      break;
    default: SetFrame(o, c); break;
  }
  ShowFrame(o, sheet);
}

// Loop slots: the objects of the field.
void DrawFieldRules(Obje& o, float x, float y) {
  const int gr = o.gr;
  if (InEnemyBand(gr)) {
    DrawEnemy(o, x, y);
  } else if (gr >= kBulletBand && gr < kBulletBand + MAX_LIST) {
    if (gr - kBulletBand <= 17) DrawBullet(o);
    else DrawGeneric(o);
  } else if (gr >= BLOCKCOLOR1 && gr <= BLOCKCOLOR16) {
    SetFrame(o, o.color);
    ShowFrame(o, gr);
  } else if (gr >= kGenericFirst && gr <= kGenericLast) {
    DrawGeneric(o);
  } else if (o.type == TBOMB) {
    DrawExplosion(o);
  } else if (gr == GCOIN) {
    if (StageStopFlag == 0) ++o.frametimemeter;
    SetFrame(o, (o.frametimemeter + 7 * o.thisnum) % 16);  // neighbours spin out of step
    SetScale(o, o.scaletamadel);
    ShowFrame(o, GITEM);
  } else if (ItemBase(gr) >= 0) {
    if (StageStopFlag == 0) ++o.frametimemeter;
    SetFrame(o, ItemBase(gr) + Beat(8) % 8);
    SetScale(o, o.scaletamadel);
    ShowFrame(o, GITEM);
  } else if (o.type == TITEMSET) {
    DrawItemSet(o);
  } else if (gr == GOTOGE) {
    DrawNote(o);
  }
}

void DrawPlayerShot(Obje& o) {
  const int t = o.timemeter;
  const int ft = o.frametimemeter;
  const int slot = o.thisnum;
  const float s = o.scaletamadel;
  const bool odd = slot % 2 != 0;
  int sheet = GJSHOT;
  switch (o.color) {
    case 0: SetFrame(o, (t + 4) % 5); break;
    case 1: SetFrame(o, 24 + (t + 4) % 5); break;
    case 2: SetFrame(o, 24 + (t + 4) % 5); SetScale(o, 1, -1); break;
    case 3: SetFrame(o, 29 + (t + 4) % 5); break;
    case 4: SetFrame(o, 29 + (t + 4) % 5); SetScale(o, 1, -1); break;
    case 5:
      SetFrame(o, 34 + (t + 4) % 5);
      WriteRotation(o, 0, 0, -o.w);
      break;
    case 6: SetFrame(o, 40 + (t / 2) % 8); break;
    case 7:
      SetFrame(o, 48 + ft % 40);
      // The slot number mirrors the burst on x and y independently, giving four variants over four
      // neighbouring slots.
      SetScale(o, odd ? -s : s, (slot / 2) % 2 != 0 ? -s : s);
      sheet = GBOMB;
      break;
    case 8: {
      SetFrame(o, 39);
      SetScale(o, s);
      // The slot varies speed, starting angle and direction without any random draw. Slot 3 with v
      // = 10 turns (13 - 10 + 1) * 2 = 8 degrees per tick from 333, and 21 % 11 = 10 makes it
      // negative.
      const float spin = (13.0f - o.v + float(slot % 8) / 3.0f) * 2.0f * float(t) + 111.0f * float(slot);
      o.spinw = (7 * slot) % 11 < 6 ? spin : -spin;
      break;
    }
    case 9:
      SetFrame(o, ft % 48);
      SetScale(o, odd ? -s : s, s);
      sheet = GBOMB;
      break;
    case 10:
    case 11: SetFrame(o, 48); break;
    case 12:
      SetFrame(o, 53 + (t + 4) % 5);
      SetScale(o, 1, s);
      WriteRotation(o, 0, 0, -o.w);
      break;
    case 128:  // hit spark
      // The frame number does not wrap: once it passes the end of the sheet, ShowFrame shows
      // nothing.
      SetFrame(o, 8 + ft);
      SetScale(o, -s, odd ? -s : s);
      break;
    default: break;
  }
  ShowFrame(o, sheet);
}

// Slots from the player ship on: the player side and the rings, then window groups.
void DrawOtherRules(Obje& o) {
  switch (o.gr) {
    case GJIKI: {
      SetScale(o, o.thisnum == MAX_SPR2D_HANNTEI ? 0.6f : cscale);
      if (o.animp == 49) {
        // The gun spins away while the ship goes down.
        const Obje& ship = obje[jikiobj];
        if (ship.frametimemeter >= BIGNUM) o.spinw = -34.0f * float(o.timemeter);
      } else {
        float a = 1;
        const int ft = o.frametimemeter;
        if (ft < hassinnframe + mutekiframe) {
          // Alpha is a triangle wave of 16 ticks: 0 at tick 0, 0.5 at 4, 1 at 8 and 0.5 again at
          // 12. When the blinking ends, a stays 1 and restores full opacity.
          const float r = float(ft % 8) / 8.0f;
          a = ft % 16 < 8 ? r : 1.0f - r;
        }
        SetColor(o, 1, 1, 1, a);
      }
      break;
    }
    case GSHOTFIRE: SetScale(o, o.thisnum == MAX_SPR2D_SHOTFIRE1 ? 1.15f : 0.65f); break;
    case GOPTION: SetScale(o, 1.1f); break;
    case GJIKIFLASH: SetScale(o, 1.3f); break;
    case GBUKI: {
      const bool hasParent = InPool(o.parent);
      const bool upright = hasParent && obje[o.parent].gr == GZAKO49;
      SetScale(o, upright ? cscale : -cscale, cscale);
      if (hasParent && obje[o.parent].frametimemeter >= BIGNUM) {
        // Subtracted in integers: near BIGNUM a float has no room for the ticks.
        o.spinw = 29.0f * float(obje[o.parent].frametimemeter - BIGNUM);
      }
      break;
    }
    case GBACK:
      SetScale(o, 1.40625f);
      SetColor(o, 1, 1, 1, o.alpha);
      break;
    case GJSHOT:
      // Shots and window groups choose their own sheet and show it themselves, so both return
      // before the common ShowFrame below.
      DrawPlayerShot(o);
      return;
    default:
      DrawWindowGroups(o);
      return;
  }
  ShowFrame(o, o.gr);
}

// Runs after the drawing rules, so a flash replaces the color they set, alpha included. A
// remainder of 5 gives 0.55 in the dimmed channels for an ordinary hit and 0.37 for a strong one.
void HitFlash(Obje& o) {
  if (!(InEnemyBand(o.gr) || o.gr == GBUKI || o.type == TBLOCK)) return;
  const int h = o.hitmeter % 100;
  if (h >= 2 && o.hitmeter < 100) {
    const float v = 1.0f - 0.09f * float(h);
    SetColor(o, v, v, 1, 1);  // ordinary hit: blue
  } else if (h >= 2) {
    const float v = 1.0f - 0.126f * float(h);
    SetColor(o, 1, v, v, 1);  // strong hit: red
  } else if (h == 1) {
    SetColor(o, 1, 1, 1, 1);
    // Clearing the whole value turns 101 into 0 rather than 100, and it also stops the shake from
    // the next draw on.
    o.hitmeter = 0;
  }
}

}  // namespace

void DrawObjeAll() {
  for (int i = 0; i < MAX_SPR2D; ++i) {
    Obje& o = obje[i];
    // Slots in state 0 or 2 are hidden if onflagback is 1. State 3 is neither hidden nor drawn,
    // and the same goes for a live slot with nonzero data.
    if ((o.onflag == 0 || o.onflag == 2) && o.onflagback == 1) Hide(i);
    if (o.onflag != 0 && o.onflag != 2 && o.onflag != 3 && o.data == 0) o.DrawFinal();
  }
}

}  // namespace g

void Obje::DrawFinal() { DrawFinal(px, py); }

// Draws the object at a given place without changing px and py. Scale and spin restart from
// neutral on each draw, so a rule sets only what differs and a group without a rule ends up
// upright at scale 1.
void Obje::DrawFinal(float x, float y) {
  using namespace g;
  platform::SceneObject& s = Sprite(thisnum);
  spinw = 0;
  scalex = scaley = 1;
  if (!s.activeSelf()) s.SetActive(true);
  // A pool slot is reused, so the color and rotation left by its previous object are cleared in
  // the first ticks.
  if (frametimemeter <= 1) {
    spinw = spinwback = 0;
    s.transform.localEulerAngles = platform::Vec3{};
    Renderer(thisnum).color = platform::Color{1, 1, 1, 1};
    if (gr == GBACK) {
      scalex = scaley = 1.40625f;
      WriteScale(*this);
    }
  }
  if (type == TBOMB && color == 2 && frametimemeter <= 40) {
    scalex = scaley = std::fabs(scaletamadel);
    WriteScale(*this);
    s.transform.localEulerAngles = platform::Vec3{};
  }
  PlaceObject(*this, x, y);
  // The slot decides the rule set before the group does: a GOTOGE object is a note in the field
  // slots but a lane window item in the window slots.
  if (thisnum < MAX_SPR2D_LOOP) DrawFieldRules(*this, x, y);
  else DrawOtherRules(*this);

  // On screens every draw writes scale and rotation; in a stage only changes are written,
  // since most objects keep them for life.
  const bool firstTicks = frametimemeter <= 1;
  if (MenuFlag != 0 || firstTicks || scalex != scalexback || scaley != scaleyback) WriteScale(*this);
  if (MenuFlag != 0 || firstTicks || spinw != spinwback) {
    s.transform.localEulerAngles = platform::Vec3{0, 0, spinw};
  }
  HitFlash(*this);
  // These copies are what the next draw compares against, so they must be taken after the rules
  // have run.
  spinwback = spinw;
  scalexback = scalex;
  scaleyback = scaley;
  SetSprOrder();
}

// A laser ends when its timer reaches the end of its path; the width of this draw is still
// computed from the timer it had.
namespace {
void EndLaserAtPathEnd(Obje& o) {
  if (o.timemeter >= o.maxtime) EndObject(o);
}
}  // namespace

// The timer and path length are copied before the laser may be ended. With maxtime 2000 the width
// is 0.1 at tick 300, 0.55 at 500, 1 at 1000 and 0.5 at 1800. The full-width stretch needs a
// maxtime above 1000; a shorter path starts narrowing at tick 600.
float Obje::LazerWidth() {
  const int t = timemeter;
  const int m = maxtime;
  EndLaserAtPathEnd(*this);
  if (t < 10) return 0;
  if (t < 400) return 0.1f;
  if (t < 600) return 0.1f + 0.9f * float(t - 400) / 200.0f;
  if (t < m - 400) return 1;
  return float(m - t) / 400.0f;
}

// Same timing as LazerWidth, but it starts at half width with no empty first ticks: tick 500 gives
// 0.75.
float Obje::LazerWidth2() {
  const int t = timemeter;
  const int m = maxtime;
  EndLaserAtPathEnd(*this);
  if (t < 400) return 0.5f;
  if (t < 600) return 0.5f + 0.5f * float(t - 400) / 200.0f;
  if (t < m - 400) return 1;
  return float(m - t) / 400.0f;
}
