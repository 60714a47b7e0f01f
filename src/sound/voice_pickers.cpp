// Which line is said when something happens: damage, relaunch, kills, boss lines, results.
// Every draw comes from the one shared generator, in the order the rules read.
#include <array>

#include "core/constants.h"
#include "core/core_state.h"
#include "progression/progression_state.h"
#include "rhythm/rhythm_state.h"
#include "screens/screens_state.h"
#include "sound/sound.h"
#include "stage/stage_state.h"

namespace g {

namespace {

// max is exclusive: Draw(0, 3) indexes the three entries of kClass0, so the bound passed for a
// list must equal its length.
int Draw(int min, int max) { return platform::random().Range(min, max); }

// Game-over and clear lines share this one slot, so loading either replaces the other. The old
// clip is dropped before Unload runs, and the new one is loaded last.
void LoadResultLine(const std::string& path) {
  Voice[VLOAD1][0] = nullptr;
  Unload();
  Voice[VLOAD1][0] = platform::resources().LoadClip(path);
}

// Boss-part death lines by colour and death count; -1 says nothing.
constexpr int kNone = -1;
using DeathRow = std::array<int, 7>;
constexpr DeathRow kDeath0Song49 = {43, 44, 43, 46, kNone, kNone, kNone};
constexpr DeathRow kDeath6Song37 = {35, 36, 37, 35, 38, kNone, kNone};
constexpr std::array<DeathRow, 8> kDeath = {{
    {43, 44, 46, 43, kNone, kNone, kNone},
    {56, 60, 57, kNone, kNone, kNone, kNone},
    {47, 48, 45, 46, 49, kNone, kNone},
    {29, 33, 29, 33, 34, kNone, kNone},
    {48, 55, 56, 57, kNone, kNone, kNone},
    {34, 35, 36, 38, kNone, kNone, kNone},
    {35, 36, 37, 38, 37, kNone, kNone},
    {36, 37, 44, 36, 41, 45, 46},
}};

}  // namespace

// rns keeps the raw draw, while line is what gets played. Draws 3, 11 and 13 take a second number
// from the shared generator and are mostly redirected: 3 becomes 9 nine times in ten, 11 becomes
// 10 and 13 becomes 2 eight times in ten.
void DamageVoice() {
  rns = Draw(0, 14);
  int line = rns;
  if (rns == 3) {
    if (Draw(0, 10) != 5) line = 9;
  } else if (rns == 11) {
    if (Draw(0, 10) > 1) line = 10;
  } else if (rns == 13) {
    if (Draw(0, 10) > 1) line = 2;
  }
  PlayVoicet(VMDAMAGE, line, 20000);
}

void FukkatuVoice() {
  rns = Draw(0, 12);
  PlayVoicet(VMDAMAGE, 14 + rns, 20000);
}

void ZakoVoice(int ztype) {
  if (JikiDieFlag) return;
  if (zakovoicen <= 1) {
    int line;
    if (ztype != 0) {
      rns = Draw(0, 5);
      line = 146 + rns;
    } else {
      rns = Draw(0, 146);
      line = rns;
    }
    PlayVoicet(VZAKO, line, 0);
  }
  zakovoicen += 1;
}

void BossDieVoice(int bcolor) {
  const int song = presentstage10;
  const bool second = bcolor == 6 && song == 37;
  if (bcolor >= 0 && bcolor < int(kDeath.size())) {
    const DeathRow& row = (bcolor == 0 && song == 49) ? kDeath0Song49
                          : second                    ? kDeath6Song37
                                                      : kDeath[bcolor];
    if (bossdien >= 0 && bossdien < int(row.size()) && row[bossdien] != kNone)
      PlayVoicet(second ? VLOADB2 : VLOAD, row[bossdien], 10100);
  }
  // The second boss of song 37 follows the first one's count without advancing it.
  if (!second) bossdien += 1;
}

void LoadGameOverVoice() {
  rns = Draw(0, 44);
  LoadResultLine("sound/voice/gameover/gameover" + TwoDigits(rns));
}

void GameOverVoice() { PlayVoicet(VLOAD1, 0, 20000); }

// The switch must come before the ranges because it holds their exceptions: 13 falls through to
// the 4 to 22 range and gives 2, but 14 gives 0. Numbers from 100 up stand for game-over lines.
int ClearPortrait(int n) {
  switch (n) {
    case 1: case 2: case 3: case 12: case 14: case 17: case 18: case 19: return 0;
    case 35: return 5;
    case 36: case 37: case 39: case 40: case 41: return 4;
    case 38: return 3;
    case 43: return 14;
    case 44: return 16;
    case 45: return 19;
    case 46: return 13;
    case 47: return 12;
    case 48: return 18;
    case 50: return 17;
    case 51: return 15;
    default: break;
  }
  if (n >= 4 && n <= 22) return 2;
  if (n >= 23 && n <= 34) return 3;
  if (n >= 100 && n <= 106) return 30;
  if (n >= 107 && n <= 123) return 31;
  if (n >= 124 && n <= 137) return 32;
  if (n >= 138 && n <= 140) return 33;
  if (n >= 141 && n <= 143) return 34;
  return 0;
}

void LoadClearVoice() {
  const int song = presentstage10;
  cbossf = IsBossSong(song);
  cbossfc = IsFirstBossSong(song);

  if (cbossfc) {
    clearrankvoice = 1;
  } else if (rankbonus == 0) {
    // Level stays 0 when either pointer is outside the table, so the choice then falls to
    // difficulty and song.
    int level = 0;
    if (songpointer >= 0 && songpointer < int(songdata.size()) && difpointer >= 0 &&
        difpointer < int(songdata[0].size()))
      level = songdata[songpointer][difpointer][SDIF];
    if (level >= 12) clearrankvoice = 0;
    else if (difpointer == 2) clearrankvoice = 2;
    else if (song >= 2) clearrankvoice = 3;
    else clearrankvoice = 4;
  } else {
    clearrankvoice = rankbonus <= 4 ? 4 : 5;
  }

  static constexpr int kClass0[] = {31, 32, 41};
  static constexpr int kClass2[] = {13, 20, 21, 22, 30, 36, 37, 38, 39, 40, 23};
  static constexpr int kClass3[] = {4, 7, 13, 15, 16, 23, 26, 27, 28, 30, 33, 34, 35, 36, 38};
  static constexpr int kClass4[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15,
                                    16, 17, 18, 19, 24, 25, 26, 27, 28, 29, 33, 34, 35};
  int n = 0;
  switch (clearrankvoice) {
    case 0: n = kClass0[Draw(0, 3)]; break;
    case 1:
      switch (song) {
        case 5: n = 47; break;
        case 9: n = 46; break;
        case 13: n = 43; break;
        case 17: n = 51; break;
        case 21: n = 44; break;
        case 25: n = 50; break;
        case 29: n = 48; break;
        default: n = 45; break;  // song 33
      }
      break;
    case 2: n = kClass2[Draw(0, 11)]; break;
    case 3: n = kClass3[Draw(0, 15)]; break;
    case 4: n = kClass4[Draw(0, 27)]; break;
    default: {
      // 22 is swapped for 33, so gameover22 is not picked here and gameover33 has two chances in
      // 44. Adding 100 keeps these numbers apart from the clear lines.
      const int d = Draw(0, 44);
      n = (d == 22 ? 33 : d) + 100;
      break;
    }
  }
  rns = n;
  cgr = ClearPortrait(n);

  // The draw, rns and cgr are already settled here, so the clear00 branch changes the clip but not
  // the portrait.
  if (ReviewFlag) LoadResultLine("sound/voice/clear/clear00");
  else if (n < 100) LoadResultLine("sound/voice/clear/clear" + TwoDigits(n));
  else LoadResultLine("sound/voice/gameover/gameover" + TwoDigits(n - 100));
}

void ClearVoice() { PlayVoicet(VLOAD1, 0, 20000); }

void PlayVoiceRand() {
  const int d = Draw(0, 9);
  if (d <= 4) {
    PlayVoicet(VMRUN, Draw(8, 45));
  } else if (d <= 7) {
    PlayVoicet(VMDAMAGE, Draw(0, 25));
  } else {
    const int line = Draw(0, 17);
    PlayVoicet(VMITEM, line == 3 ? 17 : line);
  }
}

}  // namespace g
