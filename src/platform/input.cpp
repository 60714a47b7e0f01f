#include "platform/input.h"

#include <algorithm>

namespace platform {

void Input::BeginFrame() {
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                }),
                 touches_.end());
  for (auto& t : touches_) t.phase = TouchPhase::Stationary;
}

void Input::TouchDown(int id, Vec2 p) {
  if (!multiTouch_) {
    for (const auto& t : touches_) {
      if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return;  // one touch only
    }
  }
  touches_.push_back({id, p, TouchPhase::Began});
}

void Input::TouchMove(int id, Vec2 p) {
  for (auto& t : touches_) {
    if (t.fingerId == id && t.phase != TouchPhase::Ended) {
      t.position = p;
      if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    }
  }
}

void Input::TouchUp(int id, Vec2 p) {
  for (auto& t : touches_) {
    if (t.fingerId == id && t.phase != TouchPhase::Ended) {
      t.position = p;
      t.phase = TouchPhase::Ended;  // kept for this frame
    }
  }
}

void Input::SetPrimaryButton(bool held, Vec2 p) {
  buttonHeld_ = held;
  pointer_ = p;
}

void Input::BeginStep() {
  backThisStep_ = false;
  if (backPending_ > 0) {
    --backPending_;
    backThisStep_ = true;
  }
}

}  // namespace platform
