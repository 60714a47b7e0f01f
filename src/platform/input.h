#pragma once
// Pointer and key input as the game sees it: touches in display pixels (914 x 514,
// origin bottom left), the primary pointer button, and the back key.
#include <vector>

#include "platform/types.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // display pixels, origin bottom left
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Game side.
  int touchCount() const { return int(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_[i]; }
  const std::vector<Touch>& touches() const { return touches_; }
  bool multiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }
  bool primaryButtonHeld() const { return buttonHeld_; }
  Vec2 pointerPosition() const { return pointer_; }
  // True during exactly one fixed step per press of the back key (Escape).
  bool backKeyDown() const { return backThisStep_; }

  // Platform side (event polling, scripted input).
  void BeginFrame();                 // ages touches: ended ones drop, began/moved become stationary
  void TouchDown(int id, Vec2 p);
  void TouchMove(int id, Vec2 p);
  void TouchUp(int id, Vec2 p);
  void SetPrimaryButton(bool held, Vec2 p);
  void PressBack() { backPending_ += 1; }
  // Called by the engine before each fixed step: hands one pending press to that step.
  void BeginStep();
  void EndStep() { backThisStep_ = false; }

 private:
  std::vector<Touch> touches_;
  bool multiTouch_ = true;
  bool buttonHeld_ = false;
  Vec2 pointer_;
  int backPending_ = 0;
  bool backThisStep_ = false;
};

}  // namespace platform
