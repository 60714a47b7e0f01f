// The voice pickers that act on one pool object: boss hits, mid-size kills, boss entries.
#include "core/constants.h"
#include "core/core_state.h"
#include "objects/obje.h"
#include "rhythm/rhythm_state.h"
#include "screens/screens_state.h"
#include "sound/companions.h"
#include "sound/sound.h"
#include "stage/stage_state.h"

namespace {

// The upper bound is exclusive: Draw(0, 6) gives 0 to 5, which fits the six-entry table below.
int Draw(int min, int max) { return platform::random().Range(min, max); }

}  // namespace

void g::FindCompanions() {
  nadrflag = false;
  qivflag = false;
  for (int i = 0; i < MAX_SPR2D_LOOP; ++i) {
    const Obje& o = obje[i];
    if (o.onflag != 1) continue;
    if (o.gr == GZAKO45) nadrflag = true;
    if (o.gr == GZAKO46) qivflag = true;
  }
}

void Obje::BossDamageVoice() {
  // Hits in a boss part's first 100 ticks stay silent. After that each hit asks for a line, but
  // the lock of 85 drops requests until StageVoice() has counted it down.
  if (frametimemeter <= 100) return;
  // Hit lines of the boss voice set, drawn in [lo, hi) by the part's colour.
  static constexpr int kRange[8][2] = {{31, 42}, {34, 56}, {28, 45}, {21, 33},
                                       {42, 55}, {29, 36}, {26, 35}, {31, 39}};
  if (color < 0 || color > 7) return;
  const int line = Draw(kRange[color][0], kRange[color][1]);
  // On song 37 the part of colour 6 speaks from the second slot, which LoadVoice() fills for that
  // song only.
  const int type = (color == 6 && g::presentstage10 == 37) ? g::VLOADB2 : g::VLOAD;
  g::PlayVoicet(type, line, 85);
}

void Obje::TyuugataVoice() {
  if (g::bonusmeter != 0) return;
  if (g::obje[g::MAX_SPR2D_LOOP].frametimemeter >= g::BIGNUM) return;
  if (g::presentstage10 == 28) return;
  static constexpr int kLine[6] = {0, 8, 9, 10, 11, 12};
  g::rns = Draw(0, 6);
  g::PlayVoicet(g::VMHYOUKA, kLine[g::rns], 30);
}

void Obje::BossStartVoice() {
  g::bossdien = 0;
  const int song = g::presentstage10;
  int line = 0;
  switch (song) {
    case 5: case 9: case 13: case 17: case 21: case 29: case 33: case 37: case 43: case 48:
    case 49:
      line = Draw(0, 2);
      break;
    default:
      break;
  }
  g::PlayVoicet(movetime[0] / 10, line, movetime[2] / 10);
}
