// The input model: touch phases across frames, the multi-touch switch, the pointer seen by
// fixed steps, and window-to-display mapping through the letterbox.
#include <gtest/gtest.h>

#include "platform/input.h"

namespace platform {
namespace {

TEST(Input, TouchPhasesAgeOncePerFrameAndEndedTouchesLastOneFrame) {
  Input in;
  in.TouchDown(0, {10, 20});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  in.TouchMove(0, {11, 20});
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);  // still its first frame
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  in.TouchMove(0, {15, 25});
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(in.GetTouch(0).position.x, 15);
  in.BeginFrame();
  in.TouchUp(0, {16, 26});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_FLOAT_EQ(in.GetTouch(0).position.y, 26);
  in.TouchMove(0, {99, 99});  // an ended touch does not move
  EXPECT_FLOAT_EQ(in.GetTouch(0).position.x, 16);
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, MultiTouchSwitch) {
  Input in;
  in.TouchDown(0, {1, 1});
  in.TouchDown(1, {2, 2});
  in.TouchDown(1, {3, 3});  // a repeated id is not a new touch
  EXPECT_EQ(in.touchCount(), 2);
  Input single;
  single.SetMultiTouchEnabled(false);
  single.TouchDown(0, {1, 1});
  single.TouchDown(1, {2, 2});
  EXPECT_EQ(single.touchCount(), 1);
  single.TouchUp(0, {1, 1});
  single.TouchDown(1, {2, 2});  // the first has ended: a new one may begin
  EXPECT_EQ(single.touchCount(), 2);
}

TEST(Input, StepsSeeAPressEvenWhenReleasedBeforeAnyStepRan) {
  Input in;
  in.SetPrimaryButton(true, {5, 5});
  in.SetPrimaryButton(false, {5, 5});
  EXPECT_FALSE(in.primaryButtonHeld());
  in.BeginStep();
  EXPECT_TRUE(in.primaryButtonHeld());
  in.EndStep();
  EXPECT_FALSE(in.primaryButtonHeld());
  in.BeginStep();
  EXPECT_FALSE(in.primaryButtonHeld());  // only the one step
  in.EndStep();
  // A held button is held in every step; a release is seen by the next step.
  in.SetPrimaryButton(true, {6, 6});
  for (int i = 0; i < 3; ++i) {
    in.BeginStep();
    EXPECT_TRUE(in.primaryButtonHeld());
    in.EndStep();
  }
  in.SetPrimaryButton(false, {7, 8});
  in.BeginStep();
  EXPECT_FALSE(in.primaryButtonHeld());
  in.EndStep();
  EXPECT_FLOAT_EQ(in.pointerPosition().y, 8);
}

TEST(Input, WindowPositionsMapThroughTheLetterbox) {
  struct Case {
    float wx, wy;
    int w, h;
    float dx, dy;
  } cases[] = {
      {0, 0, 914, 514, 0, 514},            // top left of an exact window
      {914, 514, 914, 514, 914, 0},
      {457, 257, 914, 514, 457, 257},
      {640, 360, 1280, 720, 457, 257},     // bigger window, same aspect
      {200 + 640, 360, 1680, 720, 457, 257},  // bars left and right
      {100, 360, 1680, 720, 0, 257},          // in the left bar: clamped
      {640, 180 + 360, 1280, 1080, 457, 257}, // bars above and below
      {640, 50, 1280, 1080, 457, 514},
  };
  for (const Case& c : cases) {
    const Vec2 p = WindowToDisplay(c.wx, c.wy, c.w, c.h);
    EXPECT_NEAR(p.x, c.dx, 0.01) << c.wx << "," << c.wy << " in " << c.w << "x" << c.h;
    EXPECT_NEAR(p.y, c.dy, 0.01) << c.wx << "," << c.wy << " in " << c.w << "x" << c.h;
  }
  const Vec2 none = WindowToDisplay(10, 10, 0, 0);
  EXPECT_EQ(none.x, 0);
}

}  // namespace
}  // namespace platform
