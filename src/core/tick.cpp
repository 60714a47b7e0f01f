/*
 * Advances the game by one tick for each call of upd. Shared work and the mouse state come first,
 * then a menu, the pause screen or a stage step. A stage step raises the clocks, handles input,
 * moves the objects of the shared pool `obje` and draws them after they have moved. The rhythm
 * notes are judged before the shooting objects move, and StageStopFlag can hold the latter still
 * while the notes go on. The random number helpers at the end all draw from the platform
 * generator.
 */
#include "core/tick.h"

#include "core/g.h"
#include "objects/obje.h"
#include "objects/objects.h"
#include "objects/sprite_access.h"
#include "platform/services.h"
#include "progression/progression.h"
#include "rhythm/rhythm.h"
#include "screens/screens.h"
#include "shooter/shooter.h"
#include "sound/sound.h"
#include "stage/stage.h"
#include "stage/stage_detail.h"

namespace g {

namespace {

using objects_detail::InPool;

// Means "no candidate". It lies far outside the timing windows of 6 and 8 and above the id limit
// 99999999, so an entry left at this value fails every test in MoveObjeAll.
constexpr int kNoNote = 100000000;

// The stage clocks, fire counters and hyper countdown of one stage step.
void StageCounters() {
  // Only this clock halts while StageStopFlag is set; the ones below keep running.
  if (StageStopFlag == 0) stagetimemeter += 1;
  if (stagetimemeter == 6) closemeter = 0;
  stagetimemetero += 1;
  shottimemeter += 1;
  shottimemeternot += 1;
  // Must precede the decrement: the saved shot type returns on the tick that takes hypermeter from
  // 1 to 0. Afterwards the counter rests at 0 and this does not repeat.
  if (hypermeter == 1) sshottype = sshottypeback;
  hypermeter -= 1;
  if (hypermeter < 0) hypermeter = 0;
}

}  // namespace

void upd() {
  Always();
  AlwaysInputs();
  timemeterall += 1;
  if (MenuFlag != 0 && timemeterall > 1) MenuAll();
  if (MenuFlag == 0 && PauseFlag == 1) MenuPause();
  // The flags are read again after the menu code has run, so a menu that clears them lets the
  // stage step run in the same tick.
  if (MenuFlag != 0 || PauseFlag != 0) return;
  MenuSerifu();
  StageCounters();
  Inputs();
  AlwaysGame();
  DrawOtoge();
  MoveObjeAll();
  DrawObjeAll();
  AlwaysGameEnd();
  DrawWindow();
}

void Always() {
  // Cleared each tick, so it has to be set again before AlwaysGameEnd for a long note to count as
  // still held.
  LongNoteFlag = false;
  // An overflowing sum wraps below 0: both ends are held at the cap.
  if (totalgetmb < 0 || totalgetmb > 999999999) totalgetmb = 999999999;
  CountNSEMeters();
  QuitGame();
  previewmeter -= 1;
  if (previewmeter == 1) platform::app().SetMaxFrameDelta(3.0);
  if (previewmeter < 0) previewmeter = 0;
  osp = float(systemdata::notesspeed) * 0.25f + 1.5f;
  // With notesspeed 1 and gtiming 1, osp is 1.75 and this is -2250 - 26.25, cut to -2276.
  scysao = int(-2250.0f - osp * float(gtiming * 15));
  SetCameraYure();
  EveryTrophy();
}

void AlwaysInputs() {
  // The old state must be copied before the new one is read. For held states off, on, on, the edge
  // is true on the second tick only.
  MouseButtonONBack = MouseButtonON;
  MouseButtonON = platform::input().primaryButtonHeld();
  MouseButtonEdge = MouseButtonON && !MouseButtonONBack;
}

void AlwaysGame() {
  zakovoicen = 0;
  StageVoice();
  presentstage10 = presentstage / 10;
  const int song = stage_detail::RunningSong(presentstage);
  if (song >= 0) {
    const int end = endstage[song];
    // An exact match is enough because stagetimemetero rises by one per stage step, so each of
    // these two events fires on a single tick.
    if (stagetimemetero == end) {
      Endbaku();
      closemeter = 0;
    }
    if (stagetimemetero == end + 20 && !JikiDieFlag && song != 28) {
      rns = RandomNoSeedint(0, 22);
      // Rolls 1 and 16 are replaced, so clips 2 and 10 each answer to two rolls.
      if (rns == 1) rns = 2;
      if (rns == 16) rns = 10;
      PlayVoicet(VMHYOUKA, rns, 50);
    }
  }
  GameClose();
}

void MoveObjeAll() {
  if (StageStopFlag == 0) {
    SetBack();
    timemeterstage += 1;
  }
  for (int n = 0; n < MAX_OBJE; ++n) obje[n].onflagback = obje[n].onflag;
  // The candidate tables are emptied before the MoveOto pass and read right after it, so a note
  // from an earlier tick cannot be judged again.
  kselect.fill(kNoNote);
  kselectid.fill(kNoNote);
  kstl.fill(kNoNote);
  ksths.fill(kNoNote);
  kstcount = 0;
  for (int lane = 0; lane < 7; ++lane) {
    if (!kinput[lane]) continue;
    kstid[kstcount] = lane;
    // Maps lanes 0 to 6 to x positions 256 to 1024 in steps of 128.
    kstx[kstcount] = 256 + 128 * lane;
    kstcount += 1;
  }
  for (int n = 0; n < MAX_SPR2D_LOOP; ++n) {
    if (obje[n].onflag != 0 && obje[n].type == TOTOGE) obje[n].MoveOto();
  }
  if (autoviewpointer == 1) {
    for (int lane = 0; lane < 7; ++lane) {
      // Auto play needs no pressed lane and accepts 8 either side; real presses below get 6.
      if (kselect[lane] >= -8 && kselect[lane] <= 8 && kselectid[lane] <= 99999999 &&
          InPool(kselectid[lane])) {
        obje[kselectid[lane]].OtoHann(lane);
      }
    }
  } else {
    for (int n = 0; n < kstcount && n < int(kstid.size()); ++n) {
      // kstid starts as a lane number but is used here as a pool index. ksths stays at kNoNote for
      // a press no note has claimed, which keeps lanes 0 to 6 from being taken for objects 0 to 6.
      if (ksths[n] >= -6 && ksths[n] <= 6 && kstid[n] <= 99999999 && InPool(kstid[n]) &&
          obje[kstid[n]].onflag != 0) {
        obje[kstid[n]].OtoHanntap(ksths[n]);
      }
    }
  }
  // A note can start a rhythm section: the shooting world then stands still.
  if (StageStopFlag != 0) return;
  for (int n = 0; n < MAX_SPR2D_LOOP; ++n) {
    Obje& o = obje[n];
    if (o.onflag == 2) {
      o.MoveAll2();
    } else if (o.onflag != 0 && o.onflag != 3) {
      o.MoveAll();
    }
  }
  // A separate pass, so each parent has made its own move before its children follow, whatever
  // their slot order.
  for (int n = 0; n < MAX_SPR2D_LOOP; ++n) {
    Obje& o = obje[n];
    if (o.onflag == 0 || o.onflag == 2 || o.onflag == 3) continue;
    if (o.parent == -1 || !InPool(o.parent) || o.oyaiti != 1 || o.data != 0) continue;
    const Obje& p = obje[o.parent];
    if (p.data == 0 && p.onflag != 0 && p.onflag != 2) o.MoveChild();
  }
  obje[jikiobj].MoveJ();
  for (int n = MAX_SPR2D_SHOT; n < MAX_SPR2D_SHOT + MAX_JSHOT; ++n) {
    if (obje[n].onflag != 0 && obje[n].onflag != 3) obje[n].JShotMove();
  }
  for (int n = MAX_SPR2D_TBUKI; n < MAX_SPR2D_TBUKI + MAX_TBUKI; ++n) {
    if (obje[n].onflag != 0 && obje[n].onflag != 3) obje[n].TBukiMove();
  }
  // dpf is a ring of 60 slots: tick 125 clears slot 5, last used by tick 65. The guard matters
  // because a negative remainder would index before the start.
  if (stagetimemeter >= 0) dpf[stagetimemeter % 60] = 0;
  // rdam is zeroed, left to the shot checks, then evaluated in a last loop, so RDamCheck runs once
  // per object however many shots there are.
  for (int n = 0; n < MAX_SPR2D; ++n) {
    if (obje[n].onflag == 1 && obje[n].data == 0) obje[n].rdam = 0;
  }
  for (int n = MAX_SPR2D_SHOT; n < MAX_SPR2D_SHOT + MAX_JSHOT; ++n) {
    if (obje[n].onflag != 0 && obje[n].onflag != 3) obje[n].HitCheckShot();
  }
  for (int n = 0; n < MAX_SPR2D; ++n) {
    if (obje[n].onflag == 1 && obje[n].data == 0 && obje[n].rdam != 0) obje[n].RDamCheck();
  }
}

void AlwaysGameEnd() {
  if (autoviewpointer == 1) {
    sscore = 0;
    sdps = 0;
    smaxdps = 0;
    scoin = 0;
  }
  // Comparing with the previous stage step starts the loop sound once when the flag rises and
  // stops it once when it falls. The stop is repeated on every 600th tick without a long note.
  if (LongNoteFlag && !LongNoteFlagBack) PlayNSELOOP();
  if (!LongNoteFlag && LongNoteFlagBack) StopNSELOOP();
  if (!LongNoteFlag && timemeterall % 600 == 0) StopNSELOOP();
  LongNoteFlagBack = LongNoteFlag;
}

int RandomNoSeedint(int min, int max) { return platform::random().Range(min, max); }

float RandomNoSeed(float min, float max) { return platform::random().Range(min, max); }

// Reseeds the shared generator, so equal arguments give equal results, and later unseeded draws
// continue from this seed. RandomSeedint does the same.
float RandomSeed(float min, float max, int seed) {
  platform::random().Seed(seed);
  return RandomNoSeed(min, max);
}

int RandomSeedint(int min, int max, int seed) {
  platform::random().Seed(seed);
  return RandomNoSeedint(min, max);
}

}  // namespace g
