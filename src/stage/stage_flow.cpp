// Stage set-up, start and end: the per-stage reset, the records turned into pool objects,
// the stage music, the one silent stage step and the stage-end shutter.
#include "core/g.h"
#include "core/tick.h"
#include "objects/obje.h"
#include "objects/objects.h"
#include "platform/services.h"
#include "progression/progression.h"
#include "rhythm/rhythm.h"
#include "screens/screens.h"
#include "sound/sound.h"
#include "stage/stage.h"
#include "stage/stage_detail.h"

namespace g {

namespace {

using stage_detail::TruncInt;

constexpr int kStartMarker = GSTART + 2 * MAX_LIST + 21;
constexpr int kClosePanelA = SPR2D_WINDOW + 117;
constexpr int kClosePanelB = SPR2D_WINDOW + 118;

// Offset in ticks of the stage clocks by tempo, looked up by exact comparison.
int TempoOffset(float tempo) {
  struct Entry {
    float tempo;
    int offset;
  };
  static constexpr Entry kTable[] = {
      {63, 9},    {72, 4},    {81, 1},    {90, 0},    {99, -1},   {108, -4},  {117, -5},  {126, -6},
      {135, -8},  {144, -9},  {153, -9},  {162, -10}, {171, -10}, {180, -11}, {189, -11}, {198, -12},
      {207, -12}, {216, -12}, {225, -13}, {234, -13}, {252, -14}, {270, -14}};
  for (const Entry& e : kTable) {
    if (tempo == e.tempo) return e.offset;
  }
  return 0;
}

bool TempoRunsStage() { return bpm >= kMinStageTempo; }

// Half a beat in ticks; 0 for a tempo the formulas do not survive.
int HalfBeat() { return TempoRunsStage() ? TruncInt(1800.0f / bpm) : 0; }

void ResetPoolForStage() {
  for (Obje& o : obje) {
    o.onflag = 0;
    o.data = 0;
    o.scalexback = 0;
    o.spinwback = 0;
  }
}

void PlayerSide() {
  const int ship[] = {jikiobj, MAX_SPR2D_BUKI, MAX_SPR2D_JIKIFLASH, MAX_SPR2D_HANNTEI};
  for (int n : ship) {
    if (autoviewpointer == 1) {
      obje[n].Delete();
    } else {
      SetObjej(n);
    }
  }
  for (int n = MAX_SPR2D_BACK1; n <= MAX_SPR2D_BACK12; ++n) SetObjej(n);
  if (renderer[MAX_SPR2D_JIKIFLASH]) renderer[MAX_SPR2D_JIKIFLASH]->material = matadd;
  for (int n = MAX_SPR2D_SHOTFIRE1; n <= MAX_SPR2D_SHOTFIRE5; ++n) SetObjej(n);
  for (int n = MAX_SPR2D_SHOTFIREN1; n <= MAX_SPR2D_SHOTFIREN3; ++n) SetObjej(n);
}

}  // namespace

void StageInit() {
  sn = 130;
  presentstage10 = presentstage / 10;
  timesa = 0;
  SugesugevoFlag2 = false;
  if (StageMenu) StageMenu->SetActive(true);
  timecount = 0;
  countdown7meter = 0;
  CountDown7Flag = 0;
  BonusFlag = 0;
  bonusmeter = 0;
  BonusvFlag = 0;
  bonusvmeter = 0;
  for (int w = 125; w <= 128; ++w) obje[SPR2D_WINDOW + w].Delete();
  notecount.fill(0);
  notecountall.fill(0);
  songpointer = presentstage10;
  const int song = stage_detail::RunningSong(presentstage);
  bpm = song >= 0 ? float(songbpm[song]) : 0.0f;
  timesa = TempoOffset(bpm);
  timesa += 2;
  timesa += (systemdata::judgetiming - 8) / 2 - 2;
  HannteiFlag = 0;
  StageStopFlag = 0;
  combo = 0;
  combometerr = 100000000;
  subcamerameter = 0;
  subcameraonflag = 0;
  subcameraonflagback = 0;
  if (subcamera) subcamera->SetActive(false);
  timemeterstage = 0;
  stagetimemeter = stagetimemetero = timesa - allsa - HalfBeat();
  sscore = 0;
  scoin = 0;
  smaxdps = 0;
  sdps = 0;
  smaxlifebase = 3;
  smaxlife = smaxlifebase + 2 - difpointer + ht;
  slife = smaxlife;
  spower = 0;
  sshottype = SNORMAL;
  sshottypeback = SNORMAL;
  hypermeter = 0;
  oobjetime = TruncInt(bpm * float(sn) / 300.0f);
  dpf.fill(0);
  if (TempoRunsStage()) {
    tspeed = TruncInt(bpm * 1200.0f / 10800.0f);
    loop = TruncInt(bpm * 120.0f * 10.0f / (float(tspeed) * 1080.0f));
  } else {
    tspeed = 0;
    loop = 1;
  }
  if (loop < 1) loop = 1;
  gameclosemeter = 0;
}

// The stage front stands at 1024 game pixels at clock 0 and advances 128 per beat.
void SetStartMarker(const Monos& m) {
  if (!TempoRunsStage()) return;
  timemeterstage = TruncInt((m.px - 1024.0f) / (bpm * 128.0f / 3600.0f));
  AddOtogeTime();
  const long long clock = (long long)timemeterstage - allsa - HalfBeat() + timesa;
  stagetimemeter = TruncInt(double(clock));
  stagetimemetero = TruncInt(double(clock + alloth));
  audiostart = TruncInt(double((long long)timemeterstage + alloth));
}

void SetObjeAll() {
  ResetPoolForStage();
  for (int n = 0; n < MAX_SPR2D; ++n) {
    const Monos& m = mono[n];
    if (m.onflag == 0) continue;
    if (m.gr != kStartMarker) {
      SetObje(n);
      objepointer = n;
      ObjePointerAdd();
    } else if (m.inputtoggle[0] == 0) {
      SetStartMarker(m);
    }
  }
  PlayerSide();
  // A start marker never becomes a pool object, so it has no parent to join.
  for (int n = 0; n < MAX_SPR2D; ++n) {
    if (mono[n].onflag != 0 && mono[n].gr != kStartMarker) SetObjeChild(n);
  }
  SetTBukiAll();
}

void GlStageStartInit() {
  platform::app().SetMaxFrameDelta(1.0 / 60.0);
  presentstage = songpointer * 10 + difpointer;
  presentstage10 = presentstage / 10;
  StageInit();
  DelObjeAll();
  SetObjeAll();
  platform::app().SetMaxFrameDelta(3.0);
}

void GlStageStart() {
  StopBGM();
  PlayBGM(stage_detail::StageMusicPath(presentstage10), false);
}

void Stage1f() {
  platform::app().SetMaxFrameDelta(1.0 / 60.0);
  GlStageStartInit();
  platform::app().SetMaxFrameDelta(1.0 / 60.0);
  DrawOtoge();
  MoveObjeAll();
  DrawObjeAll();
  DrawWindow();
  platform::app().SetMaxFrameDelta(1.0 / 60.0);
}

void GameClose() {
  const int song = stage_detail::RunningSong(presentstage);
  if (song < 0) return;
  const long long e = (long long)endstage[song] + 170;
  if (gameclosemeter >= 1 && stagetimemetero >= e) {
    // The count is the shutter's own: a pause while it runs counts the shared counter on
    // (up to its wrap at 300), and the stage must still close.
    closemeter = gameclosemeter;
    const int c = closemeter;
    if (c == 1) {
      StopBGM();
      PlayNSE(WSYSTEM, WCLOSE);
    }
    PlaceClosePanels(c);  // the shutter only ever closes: its count ends at 10
    if (c >= 10) {
      EndScore();
      Menu2On();
    }
    closemeter += 1;
    gameclosemeter = closemeter;
  }
  // Armed once per stage; a stage started past its end (a start marker beyond it) arms at
  // its first step instead of never.
  if (gameclosemeter == 0 && stagetimemetero >= e) {
    closemeter = 1;
    gameclosemeter = 1;
    obje[kClosePanelA].Delete();
    obje[kClosePanelB].Delete();
    if (StageMenu) StageMenu->SetActive(false);
  }
}

bool StartStageFromCommandLine(int song, int dif) {
  if (!StageCanStart(song, dif)) return false;
  songpointer = song;
  difpointer = dif;
  Menu3Off();
  LoadFile();
  MenuOff();
  GlStageStartInit();
  GlStageStart();
  // Song select's start leaves its close type behind; the pause tick relies on it.
  closetype = 1;
  return true;
}

}  // namespace g
