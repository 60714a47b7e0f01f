/*
 * Runs the loading screen one tick at a time, driven by menutimemeter. Each tick first does the
 * loads and silent warm-up plays scheduled for exactly that number, then places the splash
 * sprites, whose positions and alphas are computed from the tick alone. A menu close started
 * meanwhile runs on its own counter, closemeter. Schedule entries match by equality, so the
 * counter has to pass through each value: a skipped tick would leave its resources unloaded.
 */
#include "core/loading.h"

#include "core/g.h"
#include "core/resource_tables.h"
#include "core/startup.h"
#include "objects/obje.h"
#include "objects/objects.h"
#include "platform/services.h"
#include "screens/screens.h"
#include "sound/sound.h"

namespace g {

namespace {

// --- Schedule -----------------------------------------------------------------------

void LoadSheetsOf(int tick) {
  // The whole table is scanned each tick, so its rows need no order by tick; if two rows name the
  // same group, the later load replaces the earlier.
  for (const res::SheetLoad& s : res::kSheets) {
    if (s.tick == tick) sprr[s.group] = platform::resources().LoadSheet(s.path);
  }
}

void LoadEffectsOf(int tick) {
  for (const res::EffectLoad& e : res::kEffects) {
    if (e.tick == tick) NSE[e.type][e.id] = platform::resources().LoadClip(e.path);
  }
}

void LoadVoicesOf(int tick) {
  for (const res::VoiceBatch& b : res::kVoiceBatches) {
    if (b.tick != tick) continue;
    // A batch stands for many indices of one voice type, and each path is built from type and
    // index instead of being listed.
    res::ForEachVoiceIndex(b, [&](int i) {
      Voice[b.type][i] = platform::resources().LoadClip(res::VoicePath(b.type, i));
    });
  }
}

void LoadTunesOf(int tick) {
  for (const res::TuneLoad& t : res::kTunes) {
    if (t.tick == tick) BGMLoaded[t.id] = platform::resources().LoadClip(t.path);
  }
}

// A silent warm-up of a range of effects or voices, every index of it, also empty ones.
struct Warm {
  int tick;
  bool voice;
  int type;
  int first;
  // Inclusive: VMITEM 0 to 15 plays sixteen voices, and the next row goes on at 16.
  int last;
};

// Long voice types are split over successive ticks to spread the work; VZAKO takes five, 156 to
// 160. Ranges of one type must meet without a gap, or the indices between are not warmed.
constexpr Warm kWarmUps[] = {
    {118, false, WBOMB, 0, WBOMBG},     {118, false, WITEM, 0, WPOWERUP},
    {118, false, WSHOT, 0, WKINN},      {119, false, WSYSTEM, 0, 14},
    {120, true, VMCOUNT, 0, 93},        {121, true, VMDAMAGE, 0, 25},
    {122, true, VMHOTO, 0, 23},         {123, true, VMHYOUKA, 0, 22},
    {134, true, VMITEM, 0, 15},         {135, true, VMITEM, 16, 32},
    {136, true, VMKAIWA, 0, 33},        {137, true, VMRUN, 0, 50},
    {138, true, VMSHOP, 0, 10},         {139, true, VMSTART, 0, 20},
    {140, true, VMSYSTEM, 0, 32},       {140, true, VNADRIAK, 0, 25},
    {141, true, VNADRIAK, 26, 52},      {141, true, VNADRIAS, 0, 21},
    {154, true, VQIVK, 0, 26},          {155, true, VQIVK, 27, 54},
    {156, true, VZAKO, 0, 33},          {157, true, VZAKO, 34, 66},
    {158, true, VZAKO, 67, 99},         {159, true, VZAKO, 100, 124},
    {160, true, VZAKO, 125, 150},       {163, false, WSYSTEM, 15, WLONGOUT},
};

void WarmUpsOf(int tick) {
  for (const Warm& w : kWarmUps) {
    if (w.tick != tick) continue;
    for (int i = w.first; i <= w.last; ++i) {
      if (w.voice) {
        PlayVoice0(w.type, i);
      } else {
        PlayNSE0(w.type, i);
      }
    }
  }
}

// The title is primed while the loading screen is up: its panel shown for this tick only,
// its start button clicked and pressed from code.
void PrimeTitle() {
  if (Menu3) Menu3->SetActive(true);
  if (buttonstart) {
    platform::ui().InvokeClick(*buttonstart);
    platform::ui().InvokePress(*buttonstart);
  }
  if (Menu3) Menu3->SetActive(false);
}

// The loads of a tick are those the catalogue lists for it, so the pack and the game read
// one schedule.
void ScheduledAction(int t) {
  if (t == res::kMaterialTick) {
    mat1 = platform::resources().LoadMaterial(res::kMaterialNormal);
    matadd = platform::resources().LoadMaterial(res::kMaterialAdditive);
  }
  // Loads run before the warm-ups below, so a clip loaded on this tick can already be played on
  // it.
  LoadSheetsOf(t);
  LoadVoicesOf(t);
  LoadEffectsOf(t);
  LoadTunesOf(t);
  // Copied before WarmUpsOf() runs, so it holds the value from before the first silent effects;
  // voicenumback does the same for voices on tick 120.
  if (t == 118) nseback = nsenum;
  if (t == 120) voicenumback = voicenum;
  WarmUpsOf(t);
  if (t == 138) PlayBGM0(res::kWarmedPreview, false);
  if (t == 142) MenuUI1f();
  if (t == 143) PrimeTitle();
  if (t == 161) {
    PlayBGMLoaded0(0, false);
    PlayBGMLoaded0(1, false);
  }
  if (t == 162) {
    PlayBGMLoaded0(2, false);
    PlayBGMLoaded0(3, false);
  }
}

// --- Splash -------------------------------------------------------------------------

int Slot(int windowSlot) { return SPR2D_WINDOW + windowSlot; }

void Place(int windowSlot, int gr, int frame, float x, float y, float sx, float sy) {
  SetObjeWindow(Slot(windowSlot), gr, frame, x, y);
  SetObjeScale(Slot(windowSlot), sx, sy);
}

// Alpha of the cover sprite. It fades out over ticks 0 to 15, stays clear to 19, fades in to 15/16
// at tick 35 and is fully opaque at 36, the tick on which DrawSplash() swaps the background, so
// the swap is hidden.
float CoverAlpha(int t) {
  if (t <= 15) return 1.0f - float(t) / 16.0f;
  if (t <= 19) return 0.0f;
  if (t <= 35) return float(t - 20) / 16.0f;
  if (t <= 51) return 1.0f - float(t - 36) / 16.0f;
  return 0.0f;
}

// The portraits and banner pages turn over every 20 ticks from tick 63: ten ticks of turning
// (d = 0..9 from content `from` to `from` + 1) and ten of standing on the new content.
struct Turn {
  enum Kind { Hold, Turning, Leaving } kind;
  int content;   // shown content (Hold, Leaving) or the outgoing one (Turning)
  int d;         // ticks into the turn or the leave
};

// Tick 63 gives Turning from content 0 with d = 0, tick 72 the same with d = 9, and tick 73 Hold
// on content 1. The last hold, on content 5, ends at tick 162, so `content` + 1 stays within the
// six contents.
Turn TurnAt(int t) {
  if (t < 63) return {Turn::Hold, 0, 0};
  if (t >= 163) return {Turn::Leaving, 5, t - 163};
  const int k = (t - 63) / 20, r = (t - 63) % 20;
  if (r < 10) return {Turn::Turning, k, r};
  return {Turn::Hold, k + 1, 0};
}

// Six segments fill one after another, each starting 20 ticks after the last and growing for ten.
// At tick 58 the first is 5 * 35.32 / 10 = 17.66 wide. Once its 20 ticks are over, a segment is
// not placed again and keeps its last full width.
void DrawProgressBar(int t) {
  for (int k = 0; k < 6; ++k) {
    const int s = 53 + 20 * k;
    if (t < s) {
      Place(13 + k, GOTOGE, 21 + k, 116, 652, 0, 1);
    } else if (t <= s + 19) {
      const float w = t - s > 10 ? 35.32f : float(t - s) * 35.32f / 10.0f;
      Place(13 + k, GOTOGE, 21 + k, 116, 652, w, 1);
    }
  }
}

// Slot 19 carries the outgoing portrait down while slot 20 brings the next one in from above. At d
// = 9 the new one is at y 689.5 with alpha 0.9; on the next tick Hold shows it in slot 19 at 690
// and alpha 1, so the change of slot is hardly seen.
void DrawPortraits(int t) {
  const Turn turn = TurnAt(t);
  const int f = 12 + turn.content;
  const float d = float(turn.d);
  int f19 = f, f20 = f;
  float y19 = 690, y20 = 690, a19 = 1, a20 = 0;
  if (turn.kind == Turn::Turning) {
    f20 = f + 1;
    y19 = 690.0f + d * d / 2.0f;
    y20 = 690.0f - (10.0f - d) * (10.0f - d) / 2.0f;
    a19 = 1.0f - d / 10.0f;
    a20 = d / 10.0f;
  } else if (turn.kind == Turn::Leaving) {
    y19 = 690.0f + d * d / 2.0f;
    y20 = 690.0f - (10.0f - d) * (10.0f - d) / 2.0f;
    a19 = 1.0f - d / 10.0f;
  }
  Place(19, GCHARABOSS, f19, 720, y19, 1.05f, 1.05f);
  SetWindowAlpha(19, a19);
  Place(20, GCHARABOSS, f20, 720, y20, 1.05f, 1.05f);
  SetWindowAlpha(20, a20);
}

// Each 20-tick lap starts at x = 100. In the first, tick 62 gives 1045, tick 63 gives 1150 and
// tick 67 gives 1270; tick 68 jumps to -50, and steps of 30 lead back to 100 at tick 73. From tick
// 163 it runs on to the right without coming back.
float RunnerX(int t) {
  if (t < 53) return 100;
  if (t >= 163) return 1150.0f + 30.0f * float(t - 163);
  if (t >= 153) return 100.0f + 105.0f * float(t - 153);
  const int s = 53 + 20 * ((t - 53) / 20);
  if (t <= s + 9) return 100.0f + 105.0f * float(t - s);
  if (t <= s + 14) return 1150.0f + 30.0f * float(t - s - 10);
  return 100.0f - 30.0f * float(s + 20 - t);
}

constexpr int kBannerContents[6][8] = {
    {0, 1, 2, 3, 4, 5, 6, 7},         {8, 9, 10, 11, 12, 13, 14, 15},
    {16, 17, 18, 19, 20, 21, 22, 23}, {24, 25, 26, 27, 28, 29, 30, 31},
    {32, 33, 34, 35, 36, 43, 44, 45}, {46, 47, 48, 49, 50, 51, 52, 53},
};

void DrawBannerPage(int bannerBase, int frameBase, int content, float dx, float alpha) {
  for (int i = 0; i < 8; ++i) {
    const float x = 310.0f + 215.0f * float(i % 4) + dx;
    const float y = i < 4 ? 110.0f : 325.0f;
    Place(bannerBase + i, GBANNER, kBannerContents[content][i], x, y, 0.75f, 0.75f);
    SetWindowAlpha(bannerBase + i, alpha);
    Place(frameBase + i, GLISTALL, 61, x, y, 3.21f, 3.21f);
    SetWindowAlpha(frameBase + i, alpha);
  }
}

// Two sets of slots cross-fade: the page from 30 slides left by 2 * d * d while the page from 46
// closes in from 200 to the right. While holding, the second set stays placed at alpha 0 and the
// first shows the new content.
void DrawBanners(int t) {
  const Turn turn = TurnAt(t);
  const float d = float(turn.d);
  if (turn.kind == Turn::Hold) {
    DrawBannerPage(30, 38, turn.content, 0, 1);
    DrawBannerPage(46, 54, turn.content, 0, 0);
  } else if (turn.kind == Turn::Turning) {
    DrawBannerPage(30, 38, turn.content, -2.0f * d * d, 1.0f - d / 10.0f);
    DrawBannerPage(46, 54, turn.content + 1, 2.0f * (10.0f - d) * (10.0f - d), d / 10.0f);
  } else {
    DrawBannerPage(30, 38, 5, -2.0f * d * d, 1.0f - d / 10.0f);
    DrawBannerPage(46, 54, 5, 2.0f * (10.0f - d) * (10.0f - d), 0);
  }
}

void DrawSplash(int t) {
  if (t <= 35) {
    Place(10, GOTOGE, 20, 640, 360, 41, 41);
    Place(11, GOTOGE, 27, 640, 340, 1.05f, 1.05f);
  } else {
    Place(10, GTITLEALL, 0, 640, 360, 1.3334f, 1.3334f);
    Place(11, GCHARABOSS, 18, 640, 613, 1.29f, 1.29f);
  }
  Place(12, GOTOGE, 19, 640, 360, 41, 41);
  SetWindowAlpha(12, CoverAlpha(t));
  if (t < 36) return;
  DrawProgressBar(t);
  DrawPortraits(t);
  Place(25, GCHARA, (t % 2) * 2 + 3, RunnerX(t), 560, 1.05f, 1.05f);
  DrawBanners(t);
}

// The close transition of the menu frame, for a close started while loading.
void CloseTransition() {
  // The local copy keeps this tick's value even when closemeter is changed below, so the panels
  // are still placed for tick 10 after the jump to 12.
  const int c = closemeter;
  if (c < 1) {
    obje[Slot(117)].Delete();
    obje[Slot(118)].Delete();
    return;
  }
  if (c == 2) {
    StopBGM();
    PlayNSE(WSYSTEM, WCLOSE);
    PlayNSE(WSYSTEM, WDECIDE);
  }
  if (c == 30) PlayNSE(WSYSTEM, WOPEN);
  if (closetype != 0) return;
  if (c == 10) {
    Menu11Off();
    Menu3On();
    closetype = 0;
    closemeter = 12;
  }
  PlaceClosePanels(c);
  // With the counter back at 0, the next call takes the first branch and deletes both panels.
  if (c >= 50) closemeter = 0;
}

}  // namespace

void MenuTitleLoad() {
  bgmtimemeter += 1;
  // Uses the tick as it stands on entry; this function does not advance menutimemeter itself.
  ScheduledAction(menutimemeter);
  if (menutimemeter == kLoadEndTick) gl::LoadEnd();
  DrawSplash(menutimemeter);
  CloseTransition();
}

}  // namespace g
