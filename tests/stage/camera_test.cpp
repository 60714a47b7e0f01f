// Camera shake: the countdown, the two formulas and the rest position.
#include <cmath>

#include "stage_fixture.h"

namespace stage_test {
namespace {

class CameraTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    camera = platform::scene().Create("Main Camera");
    camera->transform.localPosition = {0, 1, -10};
    g::maincamera = camera;
    g::MenuFlag = 0;
    g::PauseFlag = 0;
  }
  platform::Vec3 At() const { return camera->transform.localPosition; }
  platform::SceneObject* camera = nullptr;
};

TEST_F(CameraTest, PositionsOfPlayScreenAndPause) {
  struct Case {
    int counter, menu, pause;
    float x, y;
  } cases[] = {
      {45, 0, 0, 0.110f, 1.080f},
      {16, 3, 0, -0.081f, 0.963f},
      {16, 0, 1, -0.081f, 0.963f},
      {0, 0, 0, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    g::MenuFlag = c.menu;
    g::PauseFlag = c.pause;
    g::camerayure = c.counter + 1;  // the step counts down first
    g::SetCameraYure();
    EXPECT_EQ(g::camerayure, c.counter);
    EXPECT_NEAR(At().x, c.x, 5e-4f) << c.counter;
    EXPECT_NEAR(At().y, c.y, 5e-4f) << c.counter;
    EXPECT_EQ(At().z, -10.0f);
  }
}

TEST_F(CameraTest, CounterOneIsExactlyAtRest) {
  g::camerayure = 2;
  g::SetCameraYure();
  EXPECT_EQ(At(), (platform::Vec3{0, 1, -10}));
}

TEST_F(CameraTest, AShakeRunsItsTicksAndEndsAtRestThenLeavesTheCameraAlone) {
  g::BombCamera(1);
  EXPECT_EQ(g::camerayure, 74);
  int moved = 0;
  for (int i = 0; i < 74; ++i) {
    g::SetCameraYure();
    moved += At() == platform::Vec3{0, 1, -10} ? 0 : 1;
  }
  EXPECT_EQ(g::camerayure, 0);
  EXPECT_EQ(moved, 72);  // the counters 1 and 0 stand at rest
  EXPECT_EQ(At(), (platform::Vec3{0, 1, -10}));
  camera->transform.localPosition = {5, 5, 5};
  g::SetCameraYure();
  EXPECT_EQ(g::camerayure, 0);
  EXPECT_EQ(At(), (platform::Vec3{5, 5, 5}));
}

TEST_F(CameraTest, StartsReplaceTheCounter) {
  g::BombCamera(1);
  g::SetCameraYure();
  g::CloseCamera();
  EXPECT_EQ(g::camerayure, 17);  // cut short, not added
  g::BombCamera(0);
  EXPECT_EQ(g::camerayure, 46);
  g::CameraReset();
  EXPECT_EQ(g::camerayure, 0);
  EXPECT_EQ(At(), (platform::Vec3{0, 1, -10}));
}

// A bomb shake from play that runs on into the pause takes the screen formula there.
TEST_F(CameraTest, PauseSwitchesTheFormulaMidShake) {
  g::BombCamera(0);
  g::SetCameraYure();
  const platform::Vec3 play = At();
  g::PauseFlag = 1;
  g::camerayure += 1;  // the same counter again, now paused
  g::SetCameraYure();
  const float y = 45;
  EXPECT_FLOAT_EQ(play.x, y / 377.0f * std::cos(y / 0.6f));
  EXPECT_FLOAT_EQ(At().x, y * 2.4f / 377.0f * std::cos(y / 0.6f * 0.8f));
}

}  // namespace
}  // namespace stage_test
