/*
 * Moves the pool objects of a stage and carries their damage, mounted guns and end-of-song sweep.
 * MoveAll2 brings an object in when the music position reaches it; MoveAll then adds free motion
 * and a keyed path, and leaves the tick's total shift in dpx and dpy. Attached objects copy that
 * shift, so a parent has to move before its children in the same tick. Setting frametimemeter to
 * BIGNUM marks an object as being destroyed.
 */
#include "shooter/shooter.h"

#include <cmath>

#include "core/g.h"
#include "objects/obje.h"
#include "objects/objects.h"
#include "objects/sprite_access.h"
#include "sound/sound.h"
#include "stage/stage.h"

namespace g {

namespace {

constexpr float kDeg = 3.14159265f / 180.0f;

bool IsGunned(int gr) {
  return gr == GSTART || gr == GSTART + 1 || gr == GZAKO45 || gr == GZAKO46 || gr == GZAKO49;
}

bool IsCompanion(int gr) { return gr == GZAKO45 || gr == GZAKO46 || gr == GZAKO48 || gr == GZAKO49; }

// Values from 8000 up are a request to aim, not an angle. MoveAll tests only movew[0], on tick 0,
// and overwrites it with the real heading, so the aim does not follow the ship afterwards.
bool IsAimCode(float w) { return w >= 8000.0f; }

// Heading towards the point 5 pixels left of the player ship.
float AimAtShip(const Obje& o) {
  // Both differences are negated because a path heading of 0 moves left in MoveAll. With the
  // target point 100 pixels to the left at the same height, atan2 gets 0 and 100 and the heading
  // is 0.
  const Obje& ship = obje[jikiobj];
  return std::atan2(-(ship.py - o.py), -(ship.px - 5.0f - o.px)) * 57.29578f;
}

int BulletKind(int gr) { return gr - (GSTART + 3 * MAX_LIST); }

}  // namespace

void Endbaku() {
  for (int n = 0; n < MAX_SPR2D_LOOP; ++n) {
    Obje& o = obje[n];
    if (o.onflag == 0 || o.onflag == 3 || o.data != 0) continue;
    if (o.type == TTAMA && o.scaletamadel == 0 && BulletKind(o.gr) < 9) {
      SetObjeCoin(n, n);
    } else if ((o.type == TTEKI || o.type == TBLOCK) && o.frametimemeter < BIGNUM &&
               !IsCompanion(o.gr) && o.muteki == 0) {
      // MoveAll goes on adding 1 per call, so the excess over BIGNUM counts the time since
      // destruction. The test above keeps a second sweep from restarting that count.
      o.frametimemeter = BIGNUM;
    }
  }
}

}  // namespace g

using g::AimAtShip;
using g::IsAimCode;
using g::IsGunned;
using g::kDeg;
using g::objects_detail::InPool;

// --- Field objects ------------------------------------------------------------------------

void Obje::MoveAll2() {
  // One beat is 128 pixels and 3600 ticks make a minute. At 120 bpm and tick 60 this gives 256 +
  // 1024 = 1280. The position advances several pixels per tick, hence the 30-pixel window below
  // instead of an exact match.
  const float grid = g::bpm * (float(g::stagetimemeter) * 128.0f) / 3600.0f + 1024.0f;
  if (!(px <= grid && grid <= px + 30.0f)) return;
  if (gr == g::GSTART + 2 * g::MAX_LIST + 22) {
    const int vtype = movetime[0] / 10, index = movetime[1] / 10, lock = movetime[2] / 10;
    if (g::cbossf && index == 0 && vtype == g::VLOAD) {
      BossStartVoice();
    } else {
      g::PlayVoicet(vtype, index, lock);
    }
    onflag = 0;
    return;
  }
  onflag = 1;
  // With a block's box from SetHitBox, hitbox[0] is negative, so the object starts beyond x 1280:
  // a width of 100 gives -50 and a start at 1355.
  px = 1280.0f - 1.5f * hitbox[0];
  if (type == g::TTAMA) return;
  if (IsGunned(gr)) {
    px += 90.0f;
    SetTBuki(px, py, thisnum);
  }
}

void Obje::MoveAll() {
  if (type == g::TOTOGE) return;
  bpx = px;
  bpy = py;
  // A global, but rewritten for each object moved and read again further down for the same one. It
  // turns false only for an object with tijou 1 far outside the field, which then just scrolls
  // with the background.
  g::tijoujogai = !(tijou == 1 && (px < -256.0f || px > 2304.0f));
  // Free motion.
  if (g::tijoujogai) {
    const bool still = v == 0 && vx == 0 && vy == 0 && a == 0 && ax == 0 && ay == 0 && vw == 0 &&
                       cx == 0 && cy == 0 && cxl == 0 && cyl == 0;
    if (still) {
      if (tijou == 1) {
        px -= g::backvx;
        py += g::backvy;
      }
    } else {
      if (timemeter == 0) {
        fsv = v;
        fsvx = vx;
        fsvy = vy;
        fsw = w;
        fscx = fscy = 0;
      }
      if (timemeter0 <= timemeter && timemeter < timemeter1) {
        fsv += a;
        fsvx += ax;
        fsvy += ay;
        fsw += vw;
      }
      fscx += cx;
      fscy += cy;
      // The hundredths digit of the amplitude doubles as a switch: 2.01 gives 201, whose last
      // digit 1 swaps cosine for sine. Changing an amplitude in that digit can therefore change
      // the shape of the motion.
      const bool swapX = int(std::fabs(cxl) * 100.0f) % 10 == 1;
      const bool swapY = int(std::fabs(cyl) * 100.0f) % 10 == 1;
      const float sxv = swapX ? std::sin(fscx * kDeg) : std::cos(fscx * kDeg);
      const float syv = swapY ? std::cos(fscy * kDeg) : std::sin(fscy * kDeg);
      const float bx = tijou == 1 ? g::backvx : 0.0f, by = tijou == 1 ? g::backvy : 0.0f;
      px -= cxl * sxv + fsv * std::cos(fsw * kDeg) + fsvx + bx;
      py += fsvy - fsv * std::sin(fsw * kDeg) - cyl * syv + by;
    }
  } else {
    px -= g::backvx;
    py += g::backvy;
  }
  // Path.
  const int t = timemeter;
  if (t == 0) {
    if (IsAimCode(movew[0])) movew[0] = AimAtShip(*this);
    fv = movev[0];
    fw = movew[0];
    maxtime = 0;
    maxtimenum = 0;
    for (int i = 0; i < g::MAX_TIME; ++i) {
      if (movetime[i] > maxtime) {
        maxtime = movetime[i];
        maxtimenum = i;
      }
    }
  }
  if (data == 1) {
    if (t == 0) {
      onflag = 3;
      kakudo0 = kakudo;
    }
  } else if (g::tijoujogai) {
    // Speed and heading are blended linearly between two keys: with times 0 and 60 and speeds 2
    // and 4, tick 15 gives f = 0.25 and speed 2.5. Two equal times match no tick, so the division
    // by their difference is not reached.
    for (int i = 0; i + 1 < g::MAX_TIME; ++i) {
      if (movetime[i] <= t && t < movetime[i + 1]) {
        const float f = float(t - movetime[i]) / float(movetime[i + 1] - movetime[i]);
        fv = movev[i] * (1 - f) + movev[i + 1] * f;
        fw = movew[i] * (1 - f) + movew[i + 1] * f;
        break;
      }
    }
    if (t < movetime[0]) {
      fv = movev[0];
      fw = movew[0];
    }
    if (t >= maxtime) {
      fv = movev[maxtimenum];
      fw = movew[maxtimenum];
    }
    fvx = -fv * std::cos(fw * kDeg);
    fvy = -fv * std::sin(fw * kDeg);
    px += fvx * xspeed * float(g::tspeed);
    py += fvy * yspeed * float(g::tspeed);
  }
  timemeter += g::tspeed;
  dpx = px - bpx;
  dpy = py - bpy;
  frametimemeter += 1;
  if (shotmeter > 0) shotmeter -= 1;
  // The last two digits are the countdown and the higher ones stay as they are until it ends: 202
  // goes to 201, then reaches 200 and is cleared to 0 in that same call.
  if (hitmeter % 100 > 0) hitmeter -= 1;
  if (hitmeter % 100 == 0) hitmeter = 0;
}

void Obje::MoveChild() {
  if (!InPool(parent)) return;
  const Obje& p = g::obje[parent];
  px += p.dpx;
  py += p.dpy;
  // Taking over the parent's shift as its own lets an object attached to this one follow in turn.
  dpx = p.dpx;
  dpy = p.dpy;
}

// --- Player side ----------------------------------------------------------------------------

void Obje::MoveJ() {
  // The ship's flight, fire and loss come with shooter play; the background tiles move
  // with the ship in every state.
  for (int n = g::MAX_SPR2D_BACK1; n <= g::MAX_SPR2D_BACK12; ++n) g::obje[n].Back();
}

void Obje::JShotMove() {
  px += v * std::cos(w * kDeg);
  py += v * std::sin(w * kDeg);
}

void Obje::TBukiMove() {
  if (!InPool(parent)) return;
  const Obje& p = g::obje[parent];
  // Without this test the gun would keep drifting by the last shift stored in the freed parent
  // slot.
  if (p.onflag == 0) {
    Delete();
    return;
  }
  px += p.dpx;
  py += p.dpy;
}

void Obje::JikiDie() {
  g::PlayNSE(g::WBOMB, g::WBOMBA);
  g::DamageVoice();
  frametimemeter = g::BIGNUM;
}

// --- Hits and damage -----------------------------------------------------------------------

void Obje::SetHitBox() {
  if (type == g::TBLOCK) {
    hitbox = {-sx / 2, -sy / 2, sx / 2, sy / 2};
  } else {
    hitbox = {0, 0, 0, 0};
  }
}

void Obje::HitCheckShot() {}

void Obje::RDamCheck() {
  const int damage = rdam;
  // Cleared before it is applied, so one batch of damage counts once; on an object with muteki 1
  // it is simply lost.
  rdam = 0;
  TekiDamage(damage);
}

void Obje::TekiDamage(int sdamage) {
  if (muteki == 1) return;
  hp -= sdamage;
  // A negative tick would give a negative remainder and an index outside the 60 entries.
  if (g::stagetimemeter >= 0) g::dpf[g::stagetimemeter % 60] += sdamage;
  if (gr == g::GBOSS) BossDamageVoice();
}

void Obje::SetTBuki(float sjpx, float sjpy, int parentnum) {
  const int slot = g::tbukipointer;
  if (slot < g::MAX_SPR2D_TBUKI || slot >= g::MAX_SPR2D_TBUKI + g::MAX_TBUKI) return;
  g::SetObjetbuki(slot, parentnum);
  Obje& b = g::obje[slot];
  b.onflag = 1;
  b.px = sjpx;
  b.py = sjpy;
  b.gr = g::GBUKI;
  b.w = 0;
  const Obje* p = InPool(parentnum) ? &g::obje[parentnum] : nullptr;
  const int pgr = p ? p->gr : -1;
  if (pgr == g::GSTART) b.color = p->color + 8;
  else if (pgr == g::GSTART + 1) b.color = p->color;
  else if (pgr == g::GZAKO45) b.color = 15;
  else if (pgr == g::GZAKO46) b.color = 16;
  else if (pgr == g::GZAKO49) b.color = color;
  // The gun slots form a ring: after the last one the first is used again, even if its object is
  // still on.
  g::tbukipointer += 1;
  if (g::tbukipointer >= g::MAX_SPR2D_TBUKI + g::MAX_TBUKI) g::tbukipointer = g::MAX_SPR2D_TBUKI;
}

void Obje::SetBombAll() {
  if (gr == g::GZAKO) g::ZakoVoice(color == 6 ? 1 : 0);
  if (gr == g::GZAKO39) g::ZakoVoice(color == 3 ? 1 : 0);
  if (gr == g::GBOSS) g::BossDieVoice(color);
}

void Obje::OtogeBomb() {
  g::PlayNSE(g::WBOMB, g::WBOMBG);
  g::BombCamera(0);
  Delete();
}
