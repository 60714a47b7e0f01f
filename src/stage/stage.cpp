/*
 * Loads songs and stage records, resets the state of a run, starts its music, and runs the closing
 * animation and camera shake. Loadas has to run first, because StageInit takes the tempo and
 * GameClose the end time from the tables it fills. LoadFile then turns songpointer and difpointer
 * into presentstage, which is song * 10 + difficulty, reads the records into mono and calls
 * StageInit. GlStageStartInit resets the run again and GlStageStart plays the song. GameClose
 * watches the stage clock and ends the run in the result menu.
 */
#include "stage/stage.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/g.h"
#include "objects/obje.h"
#include "objects/objects.h"
#include "platform/services.h"
#include "progression/progression.h"
#include "rhythm/rhythm.h"
#include "screens/screens.h"
#include "sound/sound.h"

namespace g {

namespace {

// Little-endian reader over a loaded asset; reading past the end gives 0.
struct LeReader {
  // Borrowed, so the asset must outlive the reader; a null pointer makes every read give 0.
  const platform::Bytes* bytes;
  std::size_t pos = 0;
  std::int32_t Int() {
    // A tail of one to three bytes counts as the end and is not read in part.
    if (!bytes || pos + 4 > bytes->size()) {
      pos += 4;
      return 0;
    }
    const std::uint8_t* p = bytes->data() + pos;
    pos += 4;
    // Bytes are widened to unsigned before shifting, so the top byte never shifts into a sign bit.
    // 2C 01 00 00 gives 300.
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                        std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
  }
};

// Clears just the flag; other fields keep their old values until LoadFile overwrites them.
void DelMonoAll() {
  for (Monos& m : mono) m.onflag = 0;
  sprpointer = -1;
}

void SetCamera() {
  if (!maincamera) return;
  // The remaining count sets both size and phase, so the swing shrinks as it runs down: at 17 the
  // sideways reach is 17 / 377, about 0.045. Menus and pause use 2.4 times the reach at 0.8 of the
  // rate.
  const float y = float(camerayure);
  float x, z;
  if (MenuFlag != 0 || PauseFlag != 0) {
    x = (y * 2.4f / 377.0f) * std::cos(y / 0.6f * 0.8f);
    z = 1.0f + (y * 2.4f / 557.0f) * std::sin(y / 0.7f * 0.8f);
  } else {
    x = (y / 377.0f) * std::cos(y / 0.6f);
    z = 1.0f + (y / 557.0f) * std::sin(y / 0.7f);
  }
  if (camerayure == 1) {
    x = 0;
    z = 1;
  }
  maincamera->transform.localPosition = {x, z, -10.0f};
}

}  // namespace

void Loadas() {
  for (int s = 0; s < maxsong; ++s) {
    stagedata = platform::resources().LoadBytes(std::string(pass) + "as" + std::to_string(s) + ".xlsm");
    // A song without a header keeps whatever its table entries held.
    if (!stagedata) continue;
    LeReader r{stagedata.get()};
    // The reads must follow the file's order, 163 integers in all. Fractional values are stored in
    // hundredths, so 150 becomes 1.5.
    songbpm[s] = r.Int();
    for (int d = 0; d < 3; ++d) songdata[s][d][SDIF] = r.Int();
    stagebacknum[s] = r.Int();
    endstage[s] = r.Int();
    tijousety[s] = r.Int();
    for (int d = 0; d < 3; ++d) {
      for (int b = 0; b < 2; ++b) scoreborder[s][d][b] = r.Int();
    }
    for (int i = 0; i < 18; ++i) stbys[s][i] = float(r.Int()) * 0.01f;
    for (int i = 0; i < 36; ++i) stbon[s][i] = r.Int();
    for (int k = 0; k < 32; ++k) {
      for (int c = 0; c < 3; ++c) stspd[s][k][c] = float(r.Int()) * 0.01f;
    }
  }
}

// presentstage must be set before the call, since songpointer and the tempo are derived from it
// here.
void StageInit() {
  sn = 130;
  presentstage10 = presentstage / 10;
  timesa = 0;
  SugesugevoFlag2 = false;
  if (StageMenu) StageMenu->SetActive(true);
  timecount = countdown7meter = CountDown7Flag = 0;
  BonusFlag = bonusmeter = BonusvFlag = bonusvmeter = 0;
  for (int w = 125; w <= 128; ++w) obje[SPR2D_WINDOW + w].Delete();
  notecount.fill(0);
  notecountall.fill(0);
  songpointer = presentstage10;
  bpm = songpointer >= 0 && songpointer < maxsong ? float(songbpm[songpointer]) : 0.0f;
  const int tempo = int(bpm);
  int offset = 0;
  if (bpm == float(tempo)) {
    switch (tempo) {
      case 63: offset = 9; break;
      case 72: offset = 4; break;
      case 81: offset = 1; break;
      case 99: offset = -1; break;
      case 108: offset = -4; break;
      case 117: offset = -5; break;
      case 126: offset = -6; break;
      case 135: offset = -8; break;
      case 144: case 153: offset = -9; break;
      case 162: case 171: offset = -10; break;
      case 180: case 189: offset = -11; break;
      case 198: case 207: case 216: offset = -12; break;
      case 225: case 234: offset = -13; break;
      case 252: case 270: offset = -14; break;
      default: break;
    }
  }
  // The two constants cancel, leaving offset + (judgetiming - 8) / 2: tempo 99 with judgetiming 10
  // gives -1 + 1 = 0.
  timesa = offset + 2;
  timesa += (systemdata::judgetiming - 8) / 2 - 2;
  HannteiFlag = StageStopFlag = combo = 0;
  combometerr = 100000000;
  subcamerameter = subcameraonflag = subcameraonflagback = 0;
  if (subcamera) subcamera->SetActive(false);
  timemeterstage = 0;
  // A song without a tempo has no beat: its clocks start as at tempo 0's limit.
  const int halfBeat = bpm > 0 ? int(1800.0f / bpm) : 0;
  stagetimemeter = stagetimemetero = timesa - allsa - halfBeat;
  sscore = scoin = smaxdps = sdps = 0;
  smaxlifebase = 3;
  // With ht at 0, difficulty 0 starts with 5 lives and difficulty 2 with 3.
  smaxlife = smaxlifebase + 2 - difpointer + ht;
  slife = smaxlife;
  spower = 0;
  sshottype = sshottypeback = SNORMAL;
  hypermeter = 0;
  oobjetime = int(bpm * float(sn) / 300.0f);
  dpf.fill(0);
  // Tempo 135 gives tspeed 15 and loop 10. Below tempo 9 tspeed truncates to 0, so the guard
  // avoids dividing by it.
  tspeed = int(bpm * 1200.0f / 10800.0f);
  loop = tspeed > 0 ? int(bpm * 120.0f * 10.0f / (float(tspeed) * 1080.0f)) : 1;
  if (loop < 1) loop = 1;
}

void LoadFile() {
  presentstage = songpointer * 10 + difpointer;
  presentstage10 = presentstage / 10;
  stagedata = platform::resources().LoadBytes(std::string(pass) + "stage" + std::to_string(presentstage));
  LeReader r{stagedata.get()};
  const int last = r.Int();
  DelMonoAll();
  DelObjeAll();
  // last is an index, not a count: 9 means ten records. Records beyond it stay off because
  // DelMonoAll cleared their flags.
  for (int i = 0; i <= last && i < MAX_SPR2D; ++i) {
    Monos& m = mono[i];
    m.onflag = r.Int();
    m.type = r.Int();
    m.movetype = r.Int();
    m.shottype = r.Int();
    m.gr = r.Int();
    m.color = r.Int();
    m.px = float(r.Int());
    m.py = float(r.Int());
    m.number = r.Int();
    m.parent = r.Int();
    for (int& v : m.inputdata) v = r.Int();
    for (int& v : m.inputtoggle) v = r.Int();
    sprpointer = i;
  }
  StageInit();
  LoadBGM("sound/bgm/song" + std::to_string(presentstage10));
  LoadOobje();
  LoadVoiceAll();
  judgemeter = float(240 - 30 * systemdata::judgeline);
  mspd = float(systemdata::movespeed) * 0.125f + 1.0f;
  platform::input().SetMultiTouchEnabled(true);
}

// Resets the run without rereading the stage file, so LoadFile must already have filled the
// records.
void GlStageStartInit() {
  platform::app().SetMaxFrameDelta(1.0 / 60.0);
  presentstage = songpointer * 10 + difpointer;
  presentstage10 = presentstage / 10;
  StageInit();
  DelObjeAll();
  for (int n = 0; n < MAX_OBJE; ++n) {
    obje[n].onflag = 0;
    obje[n].data = 0;
    obje[n].scalexback = 0;
    obje[n].spinwback = 0;
  }
  platform::app().SetMaxFrameDelta(3.0);
}

void GlStageStart() {
  StopBGM();
  PlayBGM("sound/bgm/song" + std::to_string(presentstage10), false);
}

void GameClose() {
  if (presentstage10 < 0 || presentstage10 >= maxsong) return;
  const int e = endstage[presentstage10] + 170;
  // The arming test at the bottom sets closemeter to 1 when the clock equals e, and a later call
  // starts the animation here.
  if (closemeter >= 1 && stagetimemetero >= e) {
    if (closemeter == 1) {
      StopBGM();
      PlayNSE(WSYSTEM, WCLOSE);
    }
    const int c = closemeter;
    // The two panels slide in from opposite corners for nine steps, at (874, -36) and (406, 756)
    // first, then both sit at the centre, (640, 360).
    const float ax = c <= 9 ? 900.0f - 26.0f * c : 640.0f, ay = c <= 9 ? 44.0f * c - 80.0f : 360.0f;
    const float bx = c <= 9 ? 380.0f + 26.0f * c : 640.0f, by = c <= 9 ? 800.0f - 44.0f * c : 360.0f;
    SetObjeWindow(SPR2D_WINDOW + 117, GWINDOWALL, 68, ax, ay);
    SetObjeScale(SPR2D_WINDOW + 117, 1.4f, 1.4f);
    SetObjeWindow(SPR2D_WINDOW + 118, GWINDOWALL, 68, bx, by);
    SetObjeScale(SPR2D_WINDOW + 118, -1.4f, -1.4f);
    if (c >= 10) {
      EndScore();
      Menu2On();
    }
    closemeter += 1;
  }
  if (stagetimemetero == e) {
    closemeter = 1;
    obje[SPR2D_WINDOW + 117].Delete();
    obje[SPR2D_WINDOW + 118].Delete();
    if (StageMenu) StageMenu->SetActive(false);
  }
}

void SetBack() {
  // The background layers come with the stage backgrounds; nothing scrolls yet.
}

void CloseCamera() { camerayure = 17; }

// Replaces the remaining count rather than adding to it, so a new shake cuts off the one in
// progress.
void BombCamera(int size) { camerayure = size != 0 ? 74 : 46; }

// The count drops before the camera is placed, so a shake of 17 draws 16 down to 0 and ends at
// rest. Once idle, the camera is left alone.
void SetCameraYure() {
  camerayure -= 1;
  if (camerayure >= 0) {
    SetCamera();
  } else {
    camerayure = 0;
  }
}

// The pointers come first because LoadFile builds the stage number from them, and the music starts
// last, after both resets.
void StartStageFromCommandLine(int song, int dif) {
  songpointer = song;
  difpointer = dif;
  Menu3Off();
  LoadFile();
  MenuOff();
  GlStageStartInit();
  GlStageStart();
}

}  // namespace g

void Obje::Back() {
  // Background tiles scroll with the stage backgrounds.
}
