#include "rhythm/rhythm.h"

#include <string>
#include <utility>

#include "core/g.h"
#include "platform/services.h"
#include "stage/stage_detail.h"

namespace g {

namespace {

// Tap regions (lower bound included, upper excluded) and press bands of the seven lanes.
constexpr float kTapLow[7] = {-1e30f, 119, 274, 432, 587, 744, 904};
constexpr float kTapHigh[7] = {374, 532, 687, 844, 1004, 1161, 1e30f};
constexpr float kPressLow[7] = {-1e30f, 245, 403, 560, 714, 874, 1034};
constexpr float kPressHigh[7] = {245, 403, 560, 714, 874, 1034, 1e30f};

// Ascending; equal steps keep their order.
void BubbleSort(int* a, int n) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j + 1 < n - i; ++j) {
      if (a[j] > a[j + 1]) std::swap(a[j], a[j + 1]);
    }
  }
}

}  // namespace

void LoadOobje() {
  for (auto& row : oobje) row = {0, 0, 0};
  oobjecount = 0;
  stagedata = platform::resources().LoadBytes(std::string(pass) + "fumenn" + std::to_string(presentstage));
  if (!stagedata) return;
  stage_detail::LeReader r(stagedata.get());
  const int count = r.Int();
  // The chart holds at most MAX_OOBJE rows; a larger count keeps only those, and a row cut
  // short by the end of the file is left out.
  const int rows = count < 0 ? 0 : (count > MAX_OOBJE ? MAX_OOBJE : count);
  int read = 0;
  for (; read < rows && r.IntsLeft() >= 3; ++read) {
    const int kind = r.Int(), lane = r.Int(), step = r.Int();
    oobje[read] = {kind, lane, step};
  }
  oobjecount = read;
}

void AddOtogeTime() {
  maxoth = 0;
  alloth = 0;
  gtimecount.fill(0);
  ytimecount.fill(0);
  // The tables hold 128 countdown beats and 16 sections; rows beyond them are left out.
  int beats = 0, ends = 0;
  for (int i = 0; i < oobjecount && i < MAX_OOBJE; ++i) {
    if (oobje[i][0] == 4 && beats < int(gtimecount.size())) gtimecount[beats++] = oobje[i][2];
    if (oobje[i][0] == 5 && ends < int(ytimecount.size())) ytimecount[ends++] = oobje[i][2];
  }
  maxoth = ends;
  BubbleSort(gtimecount.data(), beats);
  BubbleSort(ytimecount.data(), ends);
  for (int k = 0; k < maxoth; ++k) {
    gselect[k] = 8 * k + 7 < int(gtimecount.size()) ? gtimecount[8 * k + 7] : 0;
    yselect[k] = ytimecount[k];
  }
  if (bpm <= 0) return;
  for (int k = 0; k < maxoth; ++k) {
    const int startStep = gselect[k] - 36;
    if (float(startStep) * 300.0f / bpm < float(timemeterstage + alloth)) {
      oth[k] = int(float(yselect[k] - startStep) * 300.0f / bpm);
      alloth += oth[k];
    }
  }
}

void UpdateInputs() {
  if (subcameraonflag != 1 || autoviewpointer != 0) return;
  const platform::Input& in = platform::input();
  const int n = in.touchCount() < MAX_TOUCH ? in.touchCount() : MAX_TOUCH;
  for (int i = 0; i < n; ++i) {
    const platform::Touch& t = in.GetTouch(i);
    if (t.phase == platform::TouchPhase::Began) {
      tpx[i] = t.position.x * sizerate;
      tpy[i] = t.position.y * sizerate;
      tedge[i] = true;
    } else {
      tlpx[i] = t.position.x * sizerate;
      tlpy[i] = t.position.y * sizerate;
      tlong[i] = true;
    }
  }
}

void Inputs() {
  nowlong.fill(false);
  if (subcameraonflag == 1) {
    for (int i = 0; i < MAX_TOUCH; ++i) {
      if (!tlong[i]) continue;
      if (tlpy[i] < 360) {
        for (int k = 0; k < 7; ++k) nowlong[k] = nowlong[k] || (tlpx[i] >= kTapLow[k] && tlpx[i] < kTapHigh[k]);
      }
      tlong[i] = false;
    }
  }
  nowtap.fill(false);
  kinput.fill(false);
  if (subcameraonflag == 1) {
    for (int i = 0; i < MAX_TOUCH; ++i) {
      if (!tedge[i]) continue;
      if (tpy[i] < 360) {
        for (int k = 0; k < 7; ++k) {
          nowtap[k] = nowtap[k] || (tpx[i] >= kTapLow[k] && tpx[i] < kTapHigh[k]);
          if (tpx[i] >= kPressLow[k] && tpx[i] < kPressHigh[k]) kinput[k] = true;
        }
      }
      tedge[i] = false;
    }
  }
}

void DrawOtoge() {
  // The lane view and note spawning come with the rhythm sections; the look-ahead is kept.
  sn = bgmtiming + 130;
}

}  // namespace g
