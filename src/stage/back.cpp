// Background layers: six parallax layers of two tiles each, scrolled with the song's speed
// keys and faded by its thresholds.
#include <cmath>
#include <string>

#include "core/g.h"
#include "objects/obje.h"
#include "objects/objects.h"
#include "platform/services.h"
#include "sound/sound.h"
#include "stage/stage.h"
#include "stage/stage_detail.h"

namespace g {

namespace {

constexpr int kTiles = 12;
constexpr double kPeriodX = 1440.0;
constexpr double kPeriodY = 720.0;
// A thousand periods, so the leftward scroll stays positive for a long way and fmod returns a
// value from 0 up to 1440.
constexpr double kStartX = 1440000.0;

bool VerticalLoopSong(int s) { return s == 10 || s == 11 || s == 12 || s == 13 || s == 19 || s == 37; }

// The speed at scroll clock t from column `c` of the key table; unchanged when the clock
// is at or past every key.
void SpeedAt(int s, float t, int c, float& speed) {
  // The first key later than t ends the segment, so a <= t < b and the division cannot be by zero.
  // Keys of 1 at 100 and 2 at 200 give 1.5 at t = 150.
  const auto& keys = stspd[s];
  for (int k = 0; k < 32; ++k) {
    if (!(keys[k][0] > t)) continue;
    if (k == 0) {
      speed = keys[0][c];
    } else {
      const float a = keys[k - 1][0], p = keys[k - 1][c];
      const float b = keys[k][0], q = keys[k][c];
      speed = (p * (b - t) + q * (t - a)) / (b - a);
    }
    return;
  }
}

float FadeOut(float a) {
  a -= 0.04f;
  return a < 0.0f ? 0.0f : a;
}

float FadeIn(float a) {
  a += 0.04f;
  return a > 1.0f ? 1.0f : a;
}

}  // namespace

void LoadBack() {
  presentstage10 = presentstage / 10;
  const int song = stage_detail::RunningSong(presentstage);
  const int n = song >= 0 ? stagebacknum[song] : 0;
  // The sheet is reloaded only when its number changes; the old one is cleared before the new one
  // is loaded.
  if (n != loadbackmeter) {
    sprr[GBACK].clear();
    Unload();
    sprr[GBACK] = platform::resources().LoadSheet("png/stage/back/back" + std::to_string(n));
  }
  loadbackmeter = n;
}

// Alpha is stepped from its previous value, 0.04 a call or 25 calls for a full fade, so it depends
// on every earlier tick and cannot be computed from the clock alone. Past the sixth threshold it
// holds.
void SetBack() {
  presentstage10 = presentstage / 10;
  const int s = stage_detail::RunningSong(presentstage);
  if (s < 0) return;
  const int c = timemeterstage;
  const float t = float(c);
  SpeedAt(s, t, 1, scrollspeed);
  SpeedAt(s, t, 2, scrollspeedy);
  for (int L = 0; L < 6; ++L) {
    const int* T = &stbon[s][6 * L];
    float& a = layeralpha[L];
    if (c <= 0) a = 0;
    if (c < T[0]) a = 1;
    else if (c < T[1]) a = FadeOut(a);
    else if (c < T[2]) a = FadeIn(a);
    else if (c < T[3]) a = FadeOut(a);
    else if (c < T[4]) a = FadeIn(a);
    else if (c < T[5]) a = FadeOut(a);
  }
  backvx = scrollspeed * stbys[s][13];
  backvy = scrollspeedy * stbys[s][14];
}

// Rebuilds the state at a later clock by replaying each tick from 0, with SetBack first so that
// objects move with that tick's speeds.
void BackAdd() {
  const int until = timemeterstage;
  timemeterstage = 0;
  while (timemeterstage < until) {
    SetBack();
    timemeterstage += 1;
    for (int n = 0; n < MAX_SPR2D_LOOP; ++n) {
      Obje& o = obje[n];
      if (o.onflag != 0 && o.onflag != 2 && o.onflag != 3) o.MoveAll();
    }
  }
  timemeterstage = until;
}

}  // namespace g

void Obje::Back() {
  using namespace g;
  presentstage10 = presentstage / 10;
  const int s = stage_detail::RunningSong(presentstage);
  const int n = thisnum - MAX_SPR2D_BACK1;
  if (s < 0 || n < 0 || n >= kTiles) return;
  const bool vloop = VerticalLoopSong(s);
  const float vx = scrollspeed, vy = scrollspeedy;
  double& accx = backcx[n];
  double& accy = backcy[n];
  if (timemeter <= 0) {
    accx = kStartX;
    accy = 0;
  }
  onflag = 1;
  // Two tiles share a layer: the even one is the left half, the odd one the right.
  const int L = n / 2;
  animp = L;
  type = TBACK;
  gr = GBACK;
  alpha = layeralpha[L];
  if (timemeter == 0) {
    py = stbys[s][3 * L];
  } else if (L < 4 || !vloop) {
    accy += double(vy * stbys[s][3 * L + 2]);
    py = float(accy + double(stbys[s][3 * L]));
  } else {
    // Layers 4 and 5 of a vertical-loop song: one backdrop that wraps every 720 pixels.
    accy = double(stbys[s][14] * 10.0f) + accy;
    // With accy at 750 the remainder is 30, placing layer 4 at 390 and layer 5 at -330, exactly
    // one period apart.
    const double r = std::fmod(accy, kPeriodY);
    py = float(L == 4 ? r + 360.0 : r + 360.0 - 720.0);
  }
  timemeter += 1;
  // A fully faded tile is switched off, yet its scroll below still advances in this call.
  onflag = alpha > 0 ? 1 : 0;
  // Index 13 is layer 4's horizontal factor; layer 5 borrows it so both halves of the looping
  // backdrop move together.
  const float f = vloop && L == 5 ? stbys[s][13] : stbys[s][3 * L + 1];
  accx -= double(vx * f);
  const double r = std::fmod(accx, kPeriodX);
  px = float(n % 2 == 0 ? r - 720.0 : r + 720.0);
  cx = float(accx);
  cy = float(accy);
}
