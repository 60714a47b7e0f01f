// Enemies, bosses, companions and their children: frames on ticks or on the beat, aim
// sectors towards the player ship, facing, death frames, speaking mouths and fades.
#include "objects/draw_detail.h"
#include "sound/sound.h"
#include "sound/sound_state.h"

using namespace g::objects_detail;

namespace g {

namespace {

// Five ticks open, five closed, during the first 50 ticks of every 70 of a voice line.
bool MouthOpen(int v) { return v >= 1 && v % 10 <= 4 && v % 70 <= 49; }

// The same sector numbered in two opposite senses, because the sheets order their 16 directions
// differently.
struct Aim {
  int a = 0;  // direction A
  int b = 0;  // direction B
};

// The sector comes from the aim taken on the previous draw; this draw aims anew.
Aim TakeAim(Obje& o, float x, float y) {
  // Adding half a sector, 11.25 degrees, rounds to the nearest of 16 directions. An aim of 90
  // gives wd = 281 and i = 12, hence a = 12 and b = 4. wd is shared, so the next aiming enemy
  // overwrites it.
  wd = int(o.mukiw + 180.0f + 11.25f) % 360;
  o.mukiw = ToJiki(x, y);
  int i = int(float(wd) / 22.5f);
  if (i < 0) i = 0;
  if (i > 16) i = 16;
  return Aim{(24 - i) % 16, (i + 8) % 16};
}

enum class Look { M13, M1, M06, Upright13 };

// A negative x scale mirrors the picture; only Upright13 shows it as stored. This sets the fields
// only, and DrawFinal writes them to the sprite.
void ApplyLook(Obje& o, Look look) {
  switch (look) {
    case Look::M13: SetScale(o, -cscale, cscale); break;
    case Look::M1: SetScale(o, -nscale, nscale); break;
    case Look::M06: SetScale(o, -mscale, mscale); break;
    case Look::Upright13: SetScale(o, cscale); break;
  }
}

// Writes the sprite directly and leaves spinw at 0, so that DrawFinal sees no change in a stage
// and keeps this angle after the first ticks.
void Turn(Obje& o) { WriteRotation(o, 0, 0, -o.fw); }

void CorpseFade(Obje& o) {
  // The corpse stays opaque for 64 ticks past BIGNUM, then fades over 16: at BIGNUM + 72, d is 8
  // and alpha 0.5. Nothing is freed here.
  if (o.frametimemeter < BIGNUM + 64) return;
  // Subtracted in integers: near BIGNUM a float has no room for the ticks.
  const int d = o.frametimemeter - BIGNUM - 64;
  SetColor(o, 1, 1, 1, 1.0f - float(d) / 16.0f);
}

// Opens by shrinking onto its normal size while fading in; alpha reaches exactly 1 at ft = 15, so
// the steady phase needs no color write. The closing phase runs on timemeter instead and grows
// while fading out.
void Shield(Obje& o) {
  const int ft = o.frametimemeter;
  const int t = o.timemeter;
  if (ft < 16) {
    SetScale(o, cscale + float(16 - ft) / 16.0f);
    SetColor(o, 1, 1, 1, float(ft + 1) / 16.0f);
  } else {
    SetScale(o, cscale);
  }
  if (t >= o.maxtime - 128) {
    // The sound is requested on each draw of the first 12 closing ticks, not just once.
    if (t < o.maxtime - 116) PlayNSE(WSYSTEM, WSHIELD);
    const int d = t - o.maxtime + 128;
    SetScale(o, cscale + float(d) / 128.0f);
    SetColor(o, 1, 1, 1, 1.0f - float(d) / 128.0f);
    // Ends at d = 92, when alpha is down to about 0.28, and not before the opening phase is over.
    if (t >= o.maxtime - 36 && ft > 15) EndObject(o);
  }
}

// Nine frames per color: 0 to 3 with the mouth closed, 4 for the death picture chosen in
// DrawEnemy, and 5 to 8 with it open. Color 2 at step 1 with an open mouth shows 18 + 1 + 5 = 24.
int BossFrame(const Obje& o) {
  const int c = o.color;
  const int base = 9 * c + T3(o);
  const bool open = MouthOpen(vaboss);
  if (presentstage10 == 37) {
    // Two speaking bosses: the line's speaker opens its mouth.
    const bool speaker = (c == 2 && vabossc == 0) || (c == 6 && vabossc == 1);
    return base + (speaker && open ? 5 : 0);
  }
  return base + (open ? 5 : 0);
}

}  // namespace

}  // namespace g

// Enemy groups share sheets, and a sheet is numbered by the first group of its range. The 0 means
// no shared sheet, so DrawEnemy must name one itself, as it does for GZAKO, GBOSS and GZAKO49.
int Obje::Getg() const {
  using namespace g;
  if (gr >= GZAKO02 && gr <= GZAKO06) return GZAKO02;
  if (gr >= GZAKO07 && gr <= GZAKO14) return GZAKO07;
  if (gr >= GZAKO15 && gr <= GZAKO20) return GZAKO15;
  if (gr >= GZAKO21 && gr <= GZAKO27) return GZAKO21;
  if (gr >= GZAKO28 && gr <= GZAKO38) return GZAKO28;
  if (gr >= GZAKO39 && gr <= GZAKO48) return GZAKO39;
  return 0;
}

namespace g::objects_detail {

// Frame bases are offsets into the shared sheet, where one group's block follows another's:
// GZAKO02 fills 0 to 63 and GZAKO03 starts at 64. A color too high for its block would show a
// neighbour's frames. Beat and stage-clock frames move in step across enemies, while ft frames
// follow the object's own age.
void DrawEnemy(Obje& o, float x, float y) {
  const int c = o.color;
  const int ft = o.frametimemeter;
  const int st = stagetimemeter;
  const bool dying = ft > BIGNUM;
  int sheet = o.Getg();
  Look look = Look::M1;
  switch (o.gr) {
    case GZAKO: {
      // Thirteen frames per color: three cycles of four and a death frame. Sideways motion wins
      // over vertical, and speeds within 0.5 keep the neutral cycle. Color 1 with fvx = -2 at step
      // 3 shows 13 + 3 + 4 = 20.
      int f = 13 * c + T3(o);
      if (dying) f = 13 * c + 12;
      else if (o.fvx < -0.5f) f += 4;
      else if (o.fvx > 0.5f) f += 8;
      else if (o.fvy < -0.5f) f += 8;
      else if (o.fvy > 0.5f) f += 4;
      SetFrame(o, f);
      sheet = o.gr;
      look = Look::M13;
      break;
    }
    case GBOSS:
      SetFrame(o, dying ? 9 * c + 4 : BossFrame(o));
      sheet = o.gr;
      look = Look::M13;
      break;
    case GZAKO02:
      SetFrame(o, 4 * TakeAim(o, x, y).a + ft % 4);
      look = Look::M13;
      break;
    case GZAKO03:
      SetFrame(o, 64 + 16 * c + Beat(32) % 16);
      look = Look::M13;
      break;
    case GZAKO04:
      SetFrame(o, 128 + 16 * c + 4 * (Beat(4) % 4) + st % 4);
      look = Look::M06;
      break;
    case GZAKO05:
      SetFrame(o, 192 + 4 * c + Beat(4) % 4);
      Turn(o);
      break;
    case GZAKO06:
      SetFrame(o, 208 + 32 * c + 8 * (Beat(4) % 4) + (st / 2) % 8);
      Turn(o);
      break;
    case GZAKO07: SetFrame(o, 4 * c + Beat(4) % 4); break;
    case GZAKO08: SetFrame(o, 16 + 4 * c + Beat(4) % 4); break;
    case GZAKO09:
      SetFrame(o, 32 + 16 * c + 4 * (Beat(4) % 4) + (st / 2) % 4);
      look = Look::M13;
      break;
    case GZAKO10: SetFrame(o, 64 + 16 * c + Beat(16) % 16); break;
    case GZAKO11:
      SetFrame(o, 96 + 8 * c + Beat(8) % 8);
      look = Look::M13;
      Turn(o);
      break;
    case GZAKO12:
      SetFrame(o, 128 + 16 * c + TakeAim(o, x, y).b);
      look = Look::M13;
      break;
    case GZAKO13:
      SetFrame(o, 160 + 16 * ((st / 3) % 4) + TakeAim(o, x, y).b);
      look = Look::M13;
      break;
    case GZAKO14:
      // A turret while it stands still, a flyer while it moves.
      if (o.fvx != 0) SetFrame(o, 224 + Beat(16) % 16);
      else SetFrame(o, 240 + TakeAim(o, x, y).b);
      look = Look::M13;
      break;
    case GZAKO15:
      SetFrame(o, 4 * c + st % 4);
      Turn(o);
      break;
    case GZAKO16:
      SetFrame(o, 16 + 16 * c + TakeAim(o, x, y).a);
      look = Look::M13;
      break;
    case GZAKO17: SetFrame(o, 80 + 16 * c + TakeAim(o, x, y).a); break;
    case GZAKO18:
    case GZAKO19:
    case GZAKO20:
      // Each group owns eight frames, four per color: GZAKO20 in color 1 at beat phase 2 shows 144
      // + 16 + 4 + 2 = 166.
      SetFrame(o, 144 + 8 * (o.gr - GZAKO18) + 4 * c + Beat(4) % 4);
      break;
    case GZAKO21: SetFrame(o, 0 + 4 * c + (st / 2) % 4); break;
    case GZAKO22: SetFrame(o, 8 + 4 * c + (st / 2) % 4); break;
    case GZAKO24: SetFrame(o, 24 + 4 * c + (st / 2) % 4); break;
    case GZAKO23:
      SetFrame(o, 16 + 4 * c + (st / 2) % 4);
      look = Look::M13;
      break;
    case GZAKO25: SetFrame(o, 32 + 4 * c + Beat(4) % 4); break;
    case GZAKO26:
      SetFrame(o, 40 + 4 * c + Beat(4) % 4);
      look = Look::M13;
      break;
    case GZAKO27: SetFrame(o, 56 + 4 * c + (st / 4) % 4); break;
    case GZAKO28: SetFrame(o, 0 + 4 * c + (st / 3) % 4); break;
    case GZAKO29: SetFrame(o, 8 + 4 * c + (st / 3) % 4); break;
    case GZAKO30: SetFrame(o, 16 + 4 * c + Beat(4) % 4); break;
    case GZAKO31: case GZAKO32: case GZAKO33: case GZAKO34:
    case GZAKO35: case GZAKO36: case GZAKO37:
      SetFrame(o, 24 + 2 * (o.gr - GZAKO31) + c);
      break;
    case GZAKO38:
      SetFrame(o, 38 + c);
      CorpseFade(o);
      break;
    case GZAKO39:
      SetFrame(o, dying ? 64 + c % 4 : 16 * c + 4 * (Beat(4) % 4) + (st / 2) % 4);
      look = Look::M13;
      break;
    case GZAKO40: SetFrame(o, 68 + c); break;
    case GZAKO41: SetFrame(o, 70 + c); break;
    case GZAKO42: case GZAKO43: case GZAKO44:
      SetFrame(o, 72 + 2 * (o.gr - GZAKO42) + c);
      CorpseFade(o);
      break;
    case GZAKO45:
      // The first companion holds its throwing pose while the trigger timer runs.
      if (o.triggermeter >= 1) {
        // The pose timer counts draws, so drawing this object twice in a step would shorten the
        // pose.
        --o.triggermeter;
        SetFrame(o, T3(o) + 4);
      } else {
        SetFrame(o, T3(o) + (MouthOpen(vanadria) ? 20 : 0));
      }
      sheet = GNAKAMA;
      look = Look::Upright13;
      break;
    case GZAKO46:
      SetFrame(o, T3(o) + (MouthOpen(vaqiv) ? 24 : 9));
      sheet = GNAKAMA;
      look = Look::Upright13;
      break;
    case GZAKO47:
      SetFrame(o, 78 + 8 * c + ft % 8);
      look = Look::M13;
      break;
    case GZAKO48:
      SetFrame(o, 142 + Beat(8) % 8);
      // The frame is shown before Shield, which may end the object. Returning here skips
      // ApplyLook, which would overwrite the scale Shield sets.
      ShowFrame(o, sheet);
      Shield(o);
      return;
    case GZAKO49:
      SetFrame(o, 9 * c + T3(o));
      sheet = GBOSS;
      look = Look::Upright13;
      break;
    default:
      return;  // groups 80-87 keep their image at scale (1, 1)
  }
  // Reached by each group that only chose a frame, a sheet and a look; the mirrored nscale look
  // applies where the case named none.
  ApplyLook(o, look);
  ShowFrame(o, sheet);
}

}  // namespace g::objects_detail
