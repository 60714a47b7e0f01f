// The voice ring, the priority lock, boss voice sets, the stage voice timeline and the
// speakers' mouth counters.
#include <algorithm>
#include <initializer_list>

#include "core/constants.h"
#include "core/systemdata.h"
#include "screens/screens_state.h"
#include "sound/companions.h"
#include "sound/sound.h"
#include "sound/sound_detail.h"
#include "stage/stage_state.h"

namespace g {

using sound_detail::ValidVoice;

namespace {

bool In(int v, std::initializer_list<int> list) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Entries of a set slot that a new set clears first (no set is longer than 70 lines).
constexpr int kSetSlots = 70;

void LoadSetInto(int voicetype, int vdata) {
  auto& row = Voice[voicetype];
  std::fill(row.begin(), row.begin() + kSetSlots, nullptr);
  Unload();
  const std::string stem = VoiceSetStem(vdata);
  const int last = VoiceSetLast(vdata);
  for (int n = 0; n <= last && n < MAX_VOICE; ++n)
    row[n] = platform::resources().LoadClip("sound/voice/" + stem + "/" + stem + TwoDigits(n));
}

// Mouth length of a boss line, by the set its song speaks.
int BossLineLength(int set, int n) {
  // Lengths are in calls of AlwaysVoice(); lines not listed get the short 20.
  switch (set) {
    case VSYNTH:
      if (In(n, {0, 1, 4, 30})) return 100;
      if (In(n, {2, 3, 27, 28})) return 50;
      return 20;
    case VCLA:
      if (In(n, {0, 1, 4})) return 100;
      if (In(n, {2, 3, 5, 14, 22}) || InRange(n, 24, 33)) return 50;
      return 20;
    case VGARAGE:
      if (In(n, {0, 1, 2, 4, 6, 7, 27})) return 100;
      if (In(n, {3, 5, 8, 21, 22, 25, 26})) return 50;
      return 20;
    case VSEMAKU:
      if (In(n, {0, 1})) return 270;
      if (In(n, {2, 3, 4})) return 100;
      if (In(n, {19, 20})) return 50;
      return 20;
    case VOMBER:
      if (In(n, {0, 1, 3, 5, 7, 9, 28, 29, 34, 38})) return 100;
      if (In(n, {2, 4, 6, 8, 12, 26, 27, 32, 33, 36, 40, 41, 56})) return 50;
      return 20;
    case VFOLK:
      if (InRange(n, 0, 6)) return 100;
      if (In(n, {7, 8, 9, 25, 26, 27, 37})) return 50;
      return 20;
    case VELEC:
      if (InRange(n, 0, 9)) return 100;
      if (InRange(n, 20, 25) || In(n, {34, 35, 36})) return 50;
      return 20;
    case VPLOV:
      if (n == 12) return 350;
      if (In(n, {0, 1, 7})) return 250;
      if (In(n, {3, 4, 8, 9, 10, 11, 27})) return 100;
      if (In(n, {2, 5, 6, 20, 24, 25, 26, 28, 29, 30}) || InRange(n, 40, 43)) return 50;
      return 20;
    default:
      return 20;
  }
}

// The set whose boss speaks on a song; song 6 shares "cla" with 9 but has no speaking boss.
int SpeakingBossSet(int song) {
  // Songs 0 and 1 have voice sets too, but VoiceAnimSet() gives their lines to the companions
  // instead of a boss.
  if (song == 6 || song == 0 || song == 1) return -1;
  return VoiceSetOfSong(song);
}

// Companion line of the stage's first companion talk, by the draw and who is on screen.
int CompanionLine(bool first, bool both, int r) {
  // The tables for both and alone differ in one entry: draw 5 picks 23 or 21 for the first
  // speaker, draw 6 picks 22 or 20 for the second. Keep them in step when editing.
  static constexpr int kFirstBoth[8] = {1, 5, 6, 7, 8, 23, 26, 4};
  static constexpr int kFirstAlone[8] = {1, 5, 6, 7, 8, 21, 26, 4};
  static constexpr int kSecondBoth[8] = {1, 2, 4, 5, 6, 9, 22, 25};
  static constexpr int kSecondAlone[8] = {1, 2, 4, 5, 6, 9, 20, 25};
  if (r < 0 || r > 7) return 1;
  if (first) return both ? kFirstBoth[r] : kFirstAlone[r];
  return both ? kSecondBoth[r] : kSecondAlone[r];
}

}  // namespace

bool IsBossSong(int song) { return In(song, {5, 9, 13, 17, 21, 25, 29, 33, 37, 43, 48, 49}); }
bool IsFirstBossSong(int song) { return In(song, {5, 9, 13, 17, 21, 25, 29, 33}); }

std::string TwoDigits(int n) {
  std::string s = std::to_string(n);
  return (n >= 0 && n < 10) ? "0" + s : s;
}

int VoiceSetOfSong(int song) {
  switch (song) {
    case 0: return VTUTA;
    case 1: return VTUTB;
    case 5: case 49: return VSYNTH;
    case 6: case 9: return VCLA;
    case 13: case 37: case 43: return VGARAGE;
    case 17: case 48: return VSEMAKU;
    case 21: return VOMBER;
    case 25: return VFOLK;
    case 29: return VELEC;
    case 33: return VPLOV;
    default: return -1;
  }
}

std::string VoiceSetStem(int vdata) {
  switch (vdata) {
    case VTUTA: return "tuta";
    case VTUTB: return "tutb";
    case VSYNTH: return "synth";
    case VCLA: return "cla";
    case VGARAGE: return "garage";
    case VSEMAKU: return "semaku";
    case VOMBER: return "omber";
    case VFOLK: return "folk";
    case VELEC: return "elec";
    case VPLOV: return "plov";
    default: return "bug";
  }
}

// The index is inclusive, so 60 means 61 clips. A set whose last index is 70 or more would also
// need a larger kSetSlots, or its tail would survive the next load.
int VoiceSetLast(int vdata) {
  switch (vdata) {
    case VTUTA: return 19;
    case VTUTB: return 9;
    case VSYNTH: return 46;
    case VCLA: return 60;
    case VGARAGE: return 49;
    case VSEMAKU: return 34;
    case VOMBER: return 57;
    case VFOLK: return 38;
    case VELEC: return 38;
    case VPLOV: return 46;
    default: return 0;
  }
}

void PlayVoicet(int index1, int index2, int svt) {
  if (!ValidVoice(index1, index2)) return;
  // 20085 stops all voices and leaves a lock of 85; 10085 sets the same lock without stopping
  // anything; 85 is dropped while vt is above 0. A value of 10000 ignores the lock and leaves it
  // at 0, so a polite line may follow at once.
  if (svt >= 20000) {
    vt = svt % 10000;
    StopVoice();
  } else if (svt >= 10000) {
    vt = svt % 10000;
  } else {
    if (vt > 0) return;
    vt = svt;
  }
  VoiceAnimSet(index1, index2);
  PlayVoice(index1, index2);
}

void PlayVoicet(int index1, int index2) { PlayVoice(index1, index2); }

void PlayVoice(int index1, int index2) {
  if (!ValidVoice(index1, index2)) return;
  // Each voice takes the next channel, so lines can overlap; once the ring has gone round, the
  // oldest channel is reused.
  voicenum = (voicenum + 1) % MAX_VOICE_SOURCES;
  platform::AudioChannel* ch = VoiceSources[voicenum];
  if (!ch) return;
  ch->SetClip(Voice[index1][index2]);
  ch->SetVolume(VoiceVolume());
  ch->Play();
}

void StopVoice() {
  for (auto* ch : VoiceSources)
    if (ch) ch->Stop();
}

void StopAllVoice() { StopVoice(); }

void VoiceAnimSet(int index1, int index2) {
  const int song = presentstage10;
  // Cleared for each new line, so it stays 1 only while the latest line came from the second boss
  // slot on song 37.
  vabossc = 0;
  if (index1 == VLOAD) {
    const int set = SpeakingBossSet(song);
    if (set >= 0) {
      // Mouth counters start at 1 because 0 means silent and AlwaysVoice() advances only positive
      // ones.
      vaboss = 1;
      vabossl = BossLineLength(set, index2);
    }
  } else if (index1 == VLOADB2 && song == 37) {
    vabossc = 1;
    vaboss = 1;
    vabossl = BossLineLength(VELEC, index2);
  }
  if (index1 == VNADRIAK) {
    vanadria = 1;
    vanadrial = In(index2, {2, 3, 6, 7, 8, 21, 22, 23, 27, 36, 46, 47}) ? 100 : 70;
  }
  if (index1 == VQIVK) {
    vaqiv = 1;
    vaqivl = In(index2, {0, 1, 4, 5, 6, 7, 8, 9, 15, 22, 50, 53}) ? 100 : 70;
  }
  // The tutorial songs speak their caption lines through the companions' portraits.
  if (index1 == VLOAD && song == 0) {
    if (InRange(index2, 2, 14)) vanadria = 1;
    if (index2 >= 15) vaqiv = 1;
  } else if (index1 == VLOAD && song == 1) {
    if (InRange(index2, 2, 7)) vanadria = 1;
    if (index2 >= 8) vaqiv = 1;
  }
}

void AlwaysVoice() {
  if (vaqiv > 0) ++vaqiv;
  if (vanadria > 0) ++vanadria;
  if (vaboss > 0) ++vaboss;
  // In ordinary songs a mouth stops when its counter reaches the line's length: with 100 it goes
  // from 1 to 100 in 99 calls and is then cleared. Songs 0 and 1 ignore the lengths and wait for
  // vas, which is used up here.
  if (presentstage10 > 1) {
    if (vaqiv >= vaqivl) vaqiv = 0;
    if (vanadria >= vanadrial) vanadria = 0;
    if (vaboss >= vabossl) vaboss = 0;
  } else if (vas == 1) {
    // Tutorial: a companion talks until its caption line ends.
    vas = 0;
    vanadria = 0;
    vaqiv = 0;
  }
}

void StageVoice() {
  const int song = presentstage10;
  // Counts the lock down by one per call. It may run below 0, which is harmless because
  // PlayVoicet() only tests for a value above 0.
  vt -= 1;
  // Must be set before the test below, and Obje::MoveAll2() also reads it to route a boss's entry
  // line.
  cbossf = IsBossSong(song);
  cbossfc = IsFirstBossSong(song);

  if (timemeterstage == 2 && !cbossf && song != 6) {
    int r = platform::random().Range(0, 23);
    // The draw covers 0 to 22, but 10, 12, 21 and 22 are swapped for other lines, so 11, 5, 4 and
    // 14 come up twice as often as the rest.
    if (r == 10) r = 11;
    else if (r == 12) r = 5;
    else if (r == 21) r = 4;
    else if (r == 22) r = 14;
    PlayVoicet(VMSTART, r, 10000);
  }

  if (timemeterstage == 70 && song >= 2 && song != 6) {
    FindCompanions();
    // This song has fixed lines, one chance in three each, spoken whether or not the scan found a
    // companion.
    if (song == 24) {
      const int r = platform::random().Range(0, 3);
      if (r == 0) PlayVoicet(VQIVK, 17, 10000);
      else if (r == 1) PlayVoicet(VQIVK, 18, 10000);
      else PlayVoicet(VNADRIAK, 11, 10000);
      return;
    }
    const bool both = nadrflag && qivflag;
    bool first;
    // With both present either one speaks with equal chance; with neither, the stage stays silent
    // here.
    if (both) first = platform::random().Range(0, 2) == 0;
    else if (nadrflag) first = true;
    else if (qivflag) first = false;
    else return;
    const int r = platform::random().Range(0, 8);
    PlayVoicet(first ? VNADRIAK : VQIVK, CompanionLine(first, both, r), 10000);
  }
}

void LoadVoiceAll() {
  // Cleared first because LoadVoice() sets it again, so it ends up false exactly when the song has
  // no set.
  BossVoiceLoadFlag = false;
  const int set = VoiceSetOfSong(presentstage10);
  if (set >= 0) LoadVoice(set);
}

void LoadVoice(int vdata) {
  BossVoiceLoadFlag = true;
  // Songs that share a set, such as 13 and 43, skip the reload. Anything that empties the voice
  // table must also put vloaded back to -1, or the lines stay missing.
  if (vdata != vloaded) {
    vloaded = vdata;
    LoadSetInto(VLOAD, vdata);
  }
  // Has its own marker, so the second set is loaded even when the main set was already in place.
  if (presentstage10 == 37 && vloadedb2 != VELEC) {
    vloadedb2 = VELEC;
    LoadSetInto(VLOADB2, VELEC);
  }
}

}  // namespace g
