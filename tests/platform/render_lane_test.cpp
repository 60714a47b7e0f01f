// The lane view: the perspective SubCamera over the main picture.
#include <limits>

#include "render_fixture.h"

namespace zt_test {
namespace {

using platform::Vec3;

class LaneViewTest : public RenderTest {
 protected:
  // A lane sprite as the game places one: tilted like the notes, -47 degrees about x.
  platform::SceneObject* AddLaneSprite(platform::SpritePtr s, float worldX, float worldY, int order = 0) {
    platform::SceneObject* o = AddSprite(std::move(s), {worldX, worldY, 0}, order);
    o->transform.localEulerAngles = {-47, 0, 0};
    return o;
  }
};

TEST_F(LaneViewTest, LaneCentresOnTheJudgeLineLandWhereThePlayerTaps) {
  const double expectedX[7] = {173, 329, 484, 640, 796, 951, 1107};
  for (int k = 0; k < 7; ++k) {
    NewScene();
    AddSubCamera();
    AddLaneSprite(SolidSprite(kRed, 20, 20), LaneWorldX(k), kJudgeWorldY);
    Draw();
    const Box b = Find(IsRed);
    SCOPED_TRACE(testing::Message() << "lane " << k);
    ASSERT_FALSE(b.empty());
    EXPECT_NEAR(b.cx, expectedX[k], 2.5);
    EXPECT_NEAR(b.cy, 720 - 144, 2.5);
    // 20 sheet pixels at depth 5.13 with a focal length of 623.5 pixels.
    EXPECT_NEAR(b.width(), 24, 1.5);
  }
}

TEST_F(LaneViewTest, FartherUpTheLaneIsSmallerAndHigher) {
  AddSubCamera();
  AddLaneSprite(SolidSprite(kRed), 60, kJudgeWorldY);
  AddLaneSprite(SolidSprite(kGreen), 60, 30);
  Draw();
  const Box nearBox = Find(IsRed), farBox = Find(IsGreen);
  ASSERT_FALSE(nearBox.empty());
  ASSERT_FALSE(farBox.empty());
  // At world y 30 the sprite is 12.12 units ahead of the camera: 0.64 units span 33 pixels
  // and its centre sits 244 pixels above the frame centre.
  EXPECT_NEAR(farBox.width(), 33, 1.5);
  EXPECT_NEAR(farBox.cy, 116, 2.5);
  EXPECT_NEAR(farBox.cx, 639.5, 1);
  EXPECT_NEAR(nearBox.width(), 78, 1.5);
}

TEST_F(LaneViewTest, UprightSpriteIsTexturedInPerspective) {
  // An untilted tall sprite spans depths 5.4 to 10.1: its middle row must land where the
  // projection of its centre falls (y 307.6), not halfway between its ends (y 361).
  AddSubCamera();
  auto img = PaintedImage(64, 640, [](int, int y) { return y < 320 ? kRed : kGreen; });
  AddSprite(WholeImageSprite(img), {60, 24, 0});
  Draw();
  const Box red = Find(IsRed), green = Find(IsGreen);
  ASSERT_FALSE(red.empty());
  ASSERT_FALSE(green.empty());
  EXPECT_NEAR(red.y0, 184.7, 2);
  EXPECT_NEAR(red.y1 + 1, 307.6, 2);
  EXPECT_NEAR(green.y0, 307.6, 2);
  EXPECT_NEAR(green.y1 + 1, 537.2, 2);
}

TEST_F(LaneViewTest, DrawsOverTheMainPictureOnlyWhileSwitchedOn) {
  // The main view's cover has the higher order, yet the lane view is drawn after it.
  platform::SceneObject* sub = AddSubCamera();
  platform::SceneObject* cover = AddSprite(SolidSprite(kBlue, 64, 64), {0, 1, 0}, 100);
  cover->transform.localScale = {30, 30, 1};
  AddLaneSprite(SolidSprite(kRed, 20, 20), LaneWorldX(3), kJudgeWorldY, -100);

  struct Case {
    const char* what;
    bool cameraEnabled, objectActive;
    bool laneShown;
  } cases[] = {
      {"on", true, true, true},
      {"camera switched off", false, true, false},
      {"camera object hidden", true, false, false},
  };
  for (const Case& c : cases) {
    sub->camera->enabled = c.cameraEnabled;
    sub->SetActive(c.objectActive);
    Draw();
    SCOPED_TRACE(c.what);
    EXPECT_EQ(!Find(IsRed).empty(), c.laneShown);
    EXPECT_TRUE(IsBlue(At(20, 20)));
    if (c.laneShown) {
      EXPECT_TRUE(IsRed(At(640, 576)));
    }
  }
}

TEST_F(LaneViewTest, MainCameraDoesNotSeeTheLanesNorTheLaneCameraTheField) {
  AddSubCamera();
  AddLaneSprite(SolidSprite(kRed, 20, 20), LaneWorldX(0), kJudgeWorldY);
  AddSprite(SolidSprite(kGreen, 20, 20), {0, 1, 0});
  Draw();
  const Box red = Find(IsRed), green = Find(IsGreen);
  EXPECT_NEAR(green.count, 400, 40);   // once, through the main camera
  EXPECT_NEAR(green.cx, 639.5, 1);
  EXPECT_NEAR(red.cx, 173, 2.5);
}

TEST_F(LaneViewTest, PartsBehindTheCameraAreCutAway) {
  // A ceiling 2 units above the camera, running from behind it (z -10) to ahead (z 2):
  // only its part ahead may show, as a trapezoid narrowing towards the top.
  AddSubCamera();
  platform::SceneObject* ceiling = AddSprite(SolidSprite(kRed, 100, 100), {60, 19.9f, -4});
  ceiling->transform.localEulerAngles = {90, 0, 0};
  ceiling->transform.localScale = {2, 12, 1};
  Draw();
  struct Probe {
    int x, y;
    bool red;
  } probes[] = {
      {640, 382, true},  {430, 382, true},  {850, 382, true},    // 2 units ahead: x 420..860
      {400, 382, false}, {880, 382, false},
      {640, 592, true},  {500, 592, true},  {470, 592, false},   // 4 units ahead: x 491..789
      {60, 60, false},   {1220, 660, false},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(IsRed(At(p.x, p.y)), p.red) << p.x << "," << p.y;
  }
}

TEST_F(LaneViewTest, BrokenTransformsAndClipPlanesSpareTheRestOfTheFrame) {
  // Whatever a computation leaves in a transform or the scene file in a camera, the frame
  // still comes out whole (and no division by a zero depth happens).
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  const Vec3 lanePos{60, 17.9f, -4.8f}, lookingAhead{0, 0, 0};
  const struct {
    const char* what;
    Vec3 camPos, camEuler;
    float nearClip;
    Vec3 pos, euler, scale;
  } cases[] = {
      {"position not a number", lanePos, {-47, 0, 0}, 0.3f, {nan, kJudgeWorldY, 0}, {-47, 0, 0}, {1, 1, 1}},
      {"infinite scale", lanePos, {-47, 0, 0}, 0.3f, {60, kJudgeWorldY, 0}, {-47, 0, 0}, {inf, 1, 1}},
      // Edge-on, one edge exactly at the eye's depth: a zero near plane would divide by 0.
      {"edge at the eye, no near plane", {100, 0, 0}, lookingAhead, 0.0f, {100, 0, 0.32f}, {0, 90, 0}, {1, 1, 1}},
      {"negative near plane", {100, 0, 0}, lookingAhead, -1.0f, {100, 0, 0.32f}, {0, 90, 0}, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    NewScene();
    platform::SceneObject* sub = AddSubCamera();
    sub->transform.localPosition = c.camPos;
    sub->transform.localEulerAngles = c.camEuler;
    sub->camera->nearClip = c.nearClip;
    platform::SceneObject* broken = AddSprite(SolidSprite(kRed, 64, 64), c.pos, 1);
    broken->transform.localEulerAngles = c.euler;
    broken->transform.localScale = c.scale;
    AddSprite(SolidSprite(kGreen, 20, 20), {0, 1, 0}, 0);
    Draw();
    SCOPED_TRACE(c.what);
    const Box green = Find(IsGreen);
    EXPECT_NEAR(green.cx, 639.5, 1);
    EXPECT_NEAR(green.cy, 359.5, 1);
    EXPECT_NEAR(green.count, 400, 40);
  }
}

}  // namespace
}  // namespace zt_test
