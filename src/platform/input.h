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
  static constexpr float kDisplayWidth = 914, kDisplayHeight = 514;

  // Game side.
  int touchCount() const { return int(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_[i]; }
  const std::vector<Touch>& touches() const { return touches_; }
  bool multiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }
  // Held now; inside a fixed step, a press that was already released again before any
  // step ran still counts as held for that one step, so the step sees the tap.
  bool primaryButtonHeld() const { return inStep_ ? stepHeld_ : buttonHeld_; }
  Vec2 pointerPosition() const { return pointer_; }
  // True during exactly one fixed step per press of the back key (Escape).
  bool backKeyDown() const { return backThisStep_; }

  // Platform side (event polling, scripted input).
  void BeginFrame();                 // ages touches: ended ones drop, began/moved become stationary
  void TouchDown(int id, Vec2 p);
  void TouchMove(int id, Vec2 p);
  void TouchUp(int id, Vec2 p);
  void SetPrimaryButton(bool held, Vec2 p);
  void SetPointerPosition(Vec2 p) { pointer_ = p; }
  void PressBack() { backPending_ += 1; }
  // Called by the engine around each fixed step: hands one pending back-key press and the
  // pointer state to that step.
  void BeginStep();
  void EndStep();

 private:
  std::vector<Touch> touches_;
  bool multiTouch_ = true;
  bool buttonHeld_ = false;
  bool pressUnseen_ = false;   // went down since the last step began
  bool stepHeld_ = false;
  bool inStep_ = false;
  Vec2 pointer_;
  int backPending_ = 0;
  bool backThisStep_ = false;
};

// Maps a window position (pixels from the top left of a w x h window) to display pixels
// (914 x 514, origin bottom left) through the letterbox that shows the 16:9 game screen
// centred at the largest size that fits. Positions in the bars are clamped to the edge.
Vec2 WindowToDisplay(float wx, float wy, int windowW, int windowH);

}  // namespace platform
