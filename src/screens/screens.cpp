/*
 * Runs the menu and pause screens as tick counters that place sprites in numbered slots of obje.
 * The On functions set MenuFlag and zero menutimemeter, which makes the next MenuAll call InitMenu
 * before it runs the screen. MenuPause does the same kind of work from pausemeter and can hand
 * over to the menu. closemeter drives the two closing panels across that change of screen, so the
 * kill routines of the screens leave their slots alone. Button events arrive through small
 * behaviours that forward object names to GlFunc.
 */
#include "screens/screens.h"

#include <cmath>

#include "core/g.h"
#include "core/loading.h"
#include "objects/obje.h"
#include "objects/objects.h"
#include "platform/services.h"
#include "sound/sound.h"
#include "stage/stage.h"

namespace g {

namespace {

// Accepts a null panel, so the toggles below still change flags and slots when a scene object is
// absent.
void Show(platform::SceneObject* panel, bool on) {
  if (panel) panel->SetActive(on);
}

constexpr int kClosePanelA = SPR2D_WINDOW + 117;
constexpr int kClosePanelB = SPR2D_WINDOW + 118;
constexpr int kDeathFade = SPR2D_WINDOW + 139;

// The close panels outlive the screens' kills, and so does the death fade on game over.
bool SparedByKills(int n) {
  // Reads MenuFlag at the moment of the kill, so the On functions must set the new flag before
  // they call KillAllc. Leaving screen 5 for another one then removes the death fade too.
  return n == kClosePanelA || n == kClosePanelB || (n == kDeathFade && MenuFlag == 5);
}

void KillWindowSlots() {
  // Makes no exceptions, unlike KillAllc: the closing panels and the death fade go as well.
  for (int n = SPR2D_WINDOW; n < MAX_WINDOW; ++n) obje[n].Kill();
}

// The click bomb of the pause: a short burst at the last tap.
void ClickBomb() {
  if (MouseButtonEdge) {
    const platform::Vec2 p = platform::input().pointerPosition();
    clickbombmeter = 0;
    clickbombx = p.x * sizerate;
    // The pointer's y grows upwards while window slots count down from the top of a 720 high
    // picture. With sizerate 0.5, a pointer y of 200 becomes 620.
    clickbomby = 720.0f - p.y * sizerate;
  }
  constexpr int slot = SPR2D_WINDOW + 112;
  // Plays frames 160 to 191, one per tick. Setting the meter to 1110, as PauseOn and EndPause do,
  // is far past the end and keeps the burst hidden.
  if (clickbombmeter < 32) {
    SetObjeWindow(slot, GBOMB, 160 + clickbombmeter, clickbombx, clickbomby);
    SetObjeScale(slot, 1.6f, 1.6f);
  } else {
    obje[slot].Delete();
  }
}

void EndPause() {
  for (int w : {112, 121, 122, 123, 124}) obje[SPR2D_WINDOW + w].Kill();
  const platform::Vec2 p = platform::input().pointerPosition();
  // Stored without the vertical flip that ClickBomb applies to the same pointer position.
  obje[jikiobj].bpx = p.x * sizerate;
  obje[jikiobj].bpy = p.y * sizerate;
  PauseFlag = 0;
  clickbombmeter = 1110;
  Show(PauseMenu, false);
}

}  // namespace

// --- Menu tick -------------------------------------------------------------------------

void SetWindowAlpha(int windowSlot, float alpha) {
  // Takes an offset from SPR2D_WINDOW, while SetObjeWindow takes the full slot number. The tint is
  // also reset to white.
  platform::SpriteRenderer* r = renderer[SPR2D_WINDOW + windowSlot];
  if (r) r->color = platform::Color{1, 1, 1, alpha};
}

void PlaceClosePanels(int c) {
  float ax, ay, bx, by;
  // The panels mirror each other around (640, 360). At c = 9 they stand at (666, 316) and (614,
  // 404), from 10 to 29 both rest in the centre, and at 40 they have parted to (770, 140) and
  // (510, 580).
  if (c < 10) {
    ax = 900.0f - 26.0f * c;
    ay = 44.0f * c - 80.0f;
    bx = 380.0f + 26.0f * c;
    by = 800.0f - 44.0f * c;
  } else if (c < 30) {
    ax = bx = 640;
    ay = by = 360;
  } else {
    ax = 640.0f + 13.0f * (c - 30);
    ay = 360.0f - 22.0f * (c - 30);
    bx = 640.0f - 13.0f * (c - 30);
    by = 360.0f + 22.0f * (c - 30);
  }
  SetObjeWindow(kClosePanelA, GWINDOWALL, 68, ax, ay);
  SetObjeScale(kClosePanelA, 1.4f, 1.4f);
  SetObjeWindow(kClosePanelB, GWINDOWALL, 68, bx, by);
  // A negative scale on both axes turns the same picture by half a turn, so the two panels face
  // each other.
  SetObjeScale(kClosePanelB, -1.4f, -1.4f);
}

void MenuAll() {
  alwaysmenumeter += 1;
  if (alwaysmenumeter % 600 == 500) GetTime();
  // Must come before the increment below: 0 marks a freshly opened screen, and InitMenu may choose
  // a later starting tick.
  if (menutimemeter == 0) InitMenu();
  // Keeps the previous tick's flags, after InitMenu's kills but before the screen routines change
  // any slot.
  for (int n = 0; n < MAX_OBJE; ++n) obje[n].onflagback = obje[n].onflag;
  menutimemeter += 1;
  songtimemeter += 1;
  clickbombmeter += 1;
  if (difpointermeter >= 1) difpointermeter += 1;
  if (difpointermeter >= 26) difpointermeter = 0;
  // 0 means no closing is under way. Once started, the counter runs up to 300 and then falls back
  // to 0.
  if (closemeter >= 1) closemeter += 1;
  if (closemeter >= 301) closemeter = 0;
  if (closemeter == 9 || (closemeter == endtime + 9 && MenuFlag == 1)) CloseCamera();
  // Screens in rising order: a switch to a higher screen runs it in this same tick.
  if (MenuFlag == 2) MenuClear();
  if (MenuFlag == 5) MenuGameOver();
  if (MenuFlag == 11) MenuTitleLoad();
  MenuDraw();
  // The start of a stage waits 50 ticks past endtime, 41 after the second CloseCamera. MenuOff
  // then clears the window slots and turns multi-touch back on.
  if (MenuFlag == 1 && closetype == 1 && closemeter == endtime + 50) {
    GlStageStartInit();
    GlStageStart();
    MenuOff();
    MenuFlag = 0;
  }
}

void InitMenu() {
  for (int n = MAX_SPR2D_LOOP; n < MAX_OBJE; ++n) {
    // The panels may be in the middle of closing when the new screen opens, so they have to
    // survive this sweep.
    if (n == kClosePanelA || n == kClosePanelB) continue;
    obje[n].Kill();
  }
  slvy = 0;
  GetTime();
  switch (MenuFlag) {
    case 2:
      closemeter = 11;
      // MenuAll adds 1 right after this, so MenuClear sees 11 in the same tick and loads its
      // voice. Starting at 11 or later would skip that load.
      menutimemeter = 10;
      break;
    case 3:
      // Arriving at 12 starts this screen at tick 2500 with its music; any other value starts it
      // from the beginning with no closing panels.
      if (closemeter == 12) {
        menutimemeter = 2500;
        PlayBGMLoaded(1, true);
        VelnoaVoiceFlag = true;
      } else {
        closemeter = 0;
      }
      break;
    case 1:
      closemeter = closetype == 0 ? 11 : 0;
      break;
    case 4:
    case 5:
      closemeter = 0;
      break;
    default:
      break;
  }
  if (ScrollRect) {
    ScrollRect->velocity = 0;
  }
  // sizerate converts screen pixels to picture units, so dividing goes the other way: at 0.5, 74
  // units are 148 pixels.
  kha74 = int(74 / sizerate);
  kha74f = 74 / sizerate;
  if (crect) crect->transform.localPosition = {710.0f, 567.0f * kha74f, 0.0f};
  SCRDFlag = 0;
  songtimemeter = 0;
  // Slot 112 is the one ClickBomb draws into.
  if (renderer[SPR2D_WINDOW + 112]) renderer[SPR2D_WINDOW + 112]->material = matadd;
  backx = 0;
}

void GetTime() {
  const platform::DateTime d = platform::clock().Now();
  DTYear = d.year;
  DTMonth = d.month;
  // Day of the year, not of the month.
  DTDay = d.dayOfYear;
  DTHour = d.hour;
  DTMinute = d.minute;
  DTSecond = d.second;
  DTMillisecond = d.millisecond;
  DTWeek = d.weekday;
  // One number per calendar day that keeps rising over the new year: day 60 of 2024 gives 2024060.
  // The factor 1000 leaves room for day 366.
  DTShop = DTYear * 1000 + DTDay;
}

// --- Screen routines ----------------------------------------------------------------------

void MenuClear() {
  // Both steps test for an exact tick, so each happens once per visit. A non-zero autoviewpointer
  // keeps the screen silent.
  if (menutimemeter == 11 && autoviewpointer == 0) LoadClearVoice();
  if (menutimemeter == 270 && autoviewpointer == 0) ClearVoice();
}

void MenuGameOver() {
  // InitMenu leaves the counter at 0 for this screen, so the load comes in the third tick, 47
  // ticks before the voice is played.
  if (menutimemeter == 3) LoadGameOverVoice();
  if (menutimemeter == 50) GameOverVoice();
}

void MenuUI1f() {
  // The song-select picture comes with song select; the backdrop still scrolls.
  backx -= 2;
}

// --- Panel toggles ----------------------------------------------------------------------

void KillAllc() {
  for (int n = 0; n < MAX_OBJE; ++n) {
    if (!SparedByKills(n)) obje[n].Kill();
  }
}

void KillTrophy() {
  for (int w = 31; w <= 245; ++w) {
    const int n = SPR2D_WINDOW + w;
    // The range covers offsets 117, 118 and 139, so the exception check is needed here too.
    if (!SparedByKills(n)) obje[n].Kill();
  }
  for (int w : {6, 7, 8, 18}) obje[SPR2D_WINDOW + w].Kill();
}

void MenuOn() {
  Show(Menu, true);
  MenuFlag = 1;
  // Zero is what makes the next MenuAll run InitMenu; without it the screen would go on from the
  // old screen's tick.
  menutimemeter = 0;
  platform::input().SetMultiTouchEnabled(false);
}

void MenuOff() {
  Show(Menu, false);
  MenuFlag = 0;
  // The stage needs several fingers at once: UpdateInputs reads up to MAX_TOUCH touches.
  platform::input().SetMultiTouchEnabled(true);
  KillWindowSlots();
}

void Menu2On() {
  Show(Menu2, true);
  MenuFlag = 2;
  menutimemeter = 0;
  KillAllc();
}

void Menu2Off() {
  Show(Menu2, false);
  MenuFlag = 0;
  KillWindowSlots();
}

void Menu3On() {
  Show(Menu3, true);
  MenuFlag = 3;
  menutimemeter = 0;
  KillAllc();
}

// This and the similar functions below leave MenuFlag as it is, unlike MenuOff and Menu2Off, so
// the caller has to choose the next screen.
void Menu3Off() { Show(Menu3, false); KillAllc(); }
void Menu4Off() { Show(Menu4, false); KillAllc(); }
void Menu5Off() { Show(Menu5, false); KillAllc(); }
void Menu6Off() { Show(Menu6, false); KillAllc(); }
void Menu8Off() { Show(Menu8, false); KillAllc(); }
void Menu12Off() { Show(Menu12, false); KillAllc(); }

void Menu7Off() {
  Show(Menu7, false);
  Show(Menu7b, false);
  Show(Menu7c, false);
  KillAllc();
}

void Menu10Off() {
  Show(Menu10, false);
  Show(Menu10b, false);
  Show(Menu10c, false);
  KillAllc();
}

void Menu11On() {
  Show(Menu11, true);
  MenuFlag = 11;
  menutimemeter = 0;
  KillAllc();
}

void Menu11Off() { Show(Menu11, false); KillAllc(); }

// --- Pause and back key -------------------------------------------------------------------

void PauseOn() {
  ResumeBGM();
  PauseFlag = 1;
  pausemeter = 0;
  clickbombmeter = 1110;
  Show(PauseMenu, true);
  PlayNSE(WSYSTEM, WDASH);
}

void PauseOff() { EndPause(); }
void PauseOff2() { EndPause(); }

void PauseOff3() {
  EndPause();
  Show(StageMenu, false);
  KillAllc();
}

void MenuPause() {
  // Below 16 the pause fades in, up to pbignum it holds, and the 16 ticks from pbignum on fade it
  // out. Setting the counter to pbignum therefore starts the way out.
  pausemeter += 1;
  clickbombmeter += 1;
  const int p = pausemeter;
  if (PauseFlag != 0 && subcameraonflag == 1 && subcamera) {
    float y;
    // Lowers the sub-camera by 9 units in 16 steps of 0.5625 and raises it the same way, ending
    // exactly at scyd.
    if (p < 16) y = scyd - 0.5625f * p;
    else if (p < pbignum) y = scyd - 9.0f;
    else if (p < pbignum + 16) y = scyd - 9.0f + 0.5625f * float(p - pbignum);
    else y = scyd;
    subcamera->transform.localPosition = {scxd, y, sczd};
  }
  if (closemeter >= 1) closemeter += 1;
  if (closemeter >= 301) closemeter = 0;
  if (closemeter == 9) CloseCamera();
  ClickBomb();

  constexpr int band = SPR2D_WINDOW + 121;
  if (p < pbignum + 16) {
    SetObjeWindow(band, GWINDOWALL, 5, 640, 360);
    SetObjeScale(band, 50, 7);
    float a;
    // Rises to 0.6 over 16 ticks, passing 0.3 at tick 8.
    if (p < 16) a = 0.6f * float(p) / 16.0f;
    else if (p < pbignum) a = 0.6f;
    else a = 0.6f - 0.6f * float(p - pbignum) / 16.0f;
    SetWindowAlpha(121, a);
  } else {
    obje[band].Delete();
  }

  const int plates[3] = {122, 123, 124};
  const int frames[3] = {22 + Genngo, 92 - Genngo, 94 - Genngo};
  const int groups[3] = {GTITLEALL, GWINDOWALL, GWINDOWALL};
  const float xs[3] = {230, 535, 960};
  if (p < pbignum) {
    for (int k = 0; k < 3; ++k) {
      // Plate k slides up 40 units a tick and lands on 360 without a jump at tick 10 * (k + 1);
      // for k = 1, 1160 - 40 * 20 is 360.
      const float base = p < 10 * (k + 1) ? float(760 + 400 * k - 40 * p) : 360.0f;
      // The swing shrinks by 2 a tick and reaches 0 just as its condition ends: for k = 0, 80 - 2
      // * 40 at tick 40.
      const float wobble = p < 40 + 10 * k
                               ? std::cos(0.5f * float(p - 10 * k)) * float(80 + 20 * k - 2 * p)
                               : 0.0f;
      SetObjeWindow(SPR2D_WINDOW + plates[k], groups[k], frames[k], xs[k], base + wobble);
      SetObjeScale(SPR2D_WINDOW + plates[k], 1.15f, 1.15f);
    }
  } else if (p < pbignum + 16) {
    const int d = p - pbignum;
    const float x[3] = {230.0f - 30.0f * d, 535.0f, 960.0f + 30.0f * d};
    for (int k = 0; k < 3; ++k) {
      // At the last step, d = 15, the plates are at y 960, below the 720 high picture, while the
      // outer two have spread by 450.
      SetObjeWindow(SPR2D_WINDOW + plates[k], groups[k], frames[k], x[k], 360.0f + 40.0f * d);
      SetObjeScale(SPR2D_WINDOW + plates[k], 1.15f, 1.15f);
    }
  } else {
    for (int w : plates) obje[SPR2D_WINDOW + w].Delete();
  }
  // Comes one tick before PauseOff; the counter moves by one, so the exact test matches once.
  if (p == pbignum + 15) RestartBGM();
  if (p >= pbignum + 16) PauseOff();

  if (closemeter < 1) {
    obje[kClosePanelA].Delete();
    obje[kClosePanelB].Delete();
  } else {
    if (closemeter == 2) {
      StopBGM();
      // Stops the sounds before the two new ones start, or it would cut those off as well.
      StopNSEAll();
      PlayNSE(WSYSTEM, WCLOSE);
      PlayNSE(WSYSTEM, WDECIDE);
    }
    if (closetype == 0) PlaceClosePanels(closemeter);
    // At this count both panels stand in the centre. PauseOff3 spares their slots, and MenuOn
    // makes the next MenuAll set up screen 1 behind them.
    if (closemeter == 11 && closetype == 0) {
      PauseOff3();
      MenuOn();
      closetype = 0;
      closemeter = 11;
      StopBGM();
      StopAllVoice();
    }
  }
  MenuDraw();
}

void QuitGame() {
  if (platform::app().platform() != platform::PlatformKind::Android) return;
  if (!platform::input().backKeyDown()) return;
  // During a running stage the first press opens the pause, and a second one while it is open
  // quits.
  if (MenuFlag != 0 || PauseFlag == 1) {
    platform::app().SetRunInBackground(false);
    platform::app().Quit();
  } else {
    PauseOn();
  }
}

// --- In-stage -------------------------------------------------------------------------------

void MenuSerifu() {
  // Dialogue captions come with the caption tables of the songs.
}

void DrawWindow() {
  AlwaysVoice();
  // Guards against division by zero; the cap below keeps the bar at 1 when life exceeds its
  // maximum.
  slifemeter = smaxlife > 0 ? float(slife) / float(smaxlife) : 0.0f;
  if (slifemeter > 1) slifemeter = 1;
  // 500 gives a quarter of the bar, and 2000 or more fills it.
  sdpsmeter = float(sdps) / 2000.0f;
  if (sdpsmeter > 1) sdpsmeter = 1;
  JikiDieFlag = obje[jikiobj].frametimemeter >= BIGNUM;
  if (BonusFlag != 0) {
    bonusmeter += 1;
    // The bonus display clears itself after 120 ticks, with the counter back at 0 for the next
    // one.
    if (bonusmeter >= 120) {
      BonusFlag = 0;
      bonusmeter = 0;
    }
  }
}

// --- UI events ------------------------------------------------------------------------------

void GlFunc(const std::string& name) {
  // The stage editor's events act on every screen and in the stage.
  if (name == "Save") return;
  // Names must match exactly, including case; an unknown name falls through without effect.
  if (name == "Load") {
    LoadFile();
    return;
  }
  if (name == "ScrollView") {
    sprpointer = -1;
    return;
  }
  if (name == "Test") {
    GlStageStartInit();
    GlStageStart();
    return;
  }
  if (name == "Off") {
    DelObjeAll();
    return;
  }
  if (name == "EditLink") {
    ShowSelectMask();
    return;
  }
}

namespace {

class Drug : public platform::Behaviour {
 public:
  void OnPress(platform::SceneObject& o, const platform::PointerEvent&) override { GlFunc(o.name() + "down"); }
};

// Reports both ends of a touch: an object named X sends "Xdown" when pressed and "Xup" when
// released.
class DrugScroll : public platform::Behaviour {
 public:
  void OnPress(platform::SceneObject& o, const platform::PointerEvent&) override { GlFunc(o.name() + "down"); }
  void OnRelease(platform::SceneObject& o, const platform::PointerEvent&) override { GlFunc(o.name() + "up"); }
};

class SvOther : public platform::Behaviour {
 public:
  void OnClick(platform::SceneObject& o) override { GlFunc(o.name()); }
};

}  // namespace

void RegisterRoutingBehaviours(platform::UI& ui) {
  // Each factory call makes a new behaviour object. They hold no state of their own and take the
  // event name from the object they are given.
  ui.RegisterBehaviour("drug", [] { return std::make_unique<Drug>(); });
  ui.RegisterBehaviour("drugscroll", [] { return std::make_unique<DrugScroll>(); });
  ui.RegisterBehaviour("svother", [] { return std::make_unique<SvOther>(); });
}

}  // namespace g
