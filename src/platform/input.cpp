/*
 * Keeps touches, the primary button and the back key between the platform, which reports once per
 * frame, and the game, which reads in fixed steps. BeginFrame must run before a frame's events,
 * since it drops ended touches and resets the phase of the others; BeginStep then latches button
 * and back key for one step.
 */
#include "platform/input.h"

#include <algorithm>

namespace platform {

namespace {

// Still on the screen: neither lifted nor cancelled.
bool Live(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }

}  // namespace

void Input::BeginFrame() {
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const Touch& t) { return !Live(t); }),
                 touches_.end());
  for (auto& t : touches_) t.phase = TouchPhase::Stationary;
}

void Input::TouchDown(int id, Vec2 p) {
  for (const auto& t : touches_) {
    if (Live(t) && (t.fingerId == id || !multiTouch_)) return;  // one touch only, or a repeat
  }
  touches_.push_back({id, p, TouchPhase::Began});
}

void Input::TouchMove(int id, Vec2 p) {
  for (auto& t : touches_) {
    if (t.fingerId == id && Live(t)) {
      t.position = p;
      // A touch that begins and moves in one frame stays Began, so its start is not missed.
      if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    }
  }
}

void Input::TouchUp(int id, Vec2 p) {
  for (auto& t : touches_) {
    if (t.fingerId == id && Live(t)) {
      t.position = p;
      t.phase = TouchPhase::Ended;  // kept for this frame
    }
  }
}

void Input::SetPrimaryButton(bool held, Vec2 p) {
  if (held && !buttonHeld_) pressUnseen_ = true;
  buttonHeld_ = held;
  pointer_ = p;
}

void Input::BeginStep() {
  inStep_ = true;
  stepHeld_ = buttonHeld_ || pressUnseen_;
  pressUnseen_ = false;
  backThisStep_ = false;
  // Presses queue up: two before one step show up in two successive steps.
  if (backPending_ > 0) {
    --backPending_;
    backThisStep_ = true;
  }
}

void Input::EndStep() {
  inStep_ = false;
  backThisStep_ = false;
}

Vec2 WindowToDisplay(float wx, float wy, int windowW, int windowH) {
  if (windowW <= 0 || windowH <= 0) return {};
  // The game screen is 1280 x 720; the display's 914 x 514 is that screen divided by 1.4.
  const float scale = std::min(windowW / 1280.0f, windowH / 720.0f);
  const float vw = 1280.0f * scale, vh = 720.0f * scale;
  // In a 1000 x 720 window the scale is 0.78125, the picture 1000 x 562.5 and each bar 78.75 high,
  // so wy = 50 clamps to the top edge, 514.
  const float ox = (windowW - vw) * 0.5f, oy = (windowH - vh) * 0.5f;
  const float u = std::clamp((wx - ox) / vw, 0.0f, 1.0f);
  const float v = std::clamp((wy - oy) / vh, 0.0f, 1.0f);
  return {u * Input::kDisplayWidth, (1.0f - v) * Input::kDisplayHeight};
}

}  // namespace platform
