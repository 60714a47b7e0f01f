// Background layers: speed keys, fades, the tiles' wrap and vertical loop, sheet loading.
#include <cmath>
#include <map>

#include "stage_fixture.h"

namespace stage_test {
namespace {

class BackTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    UseSong(3);
  }
  static void UseSong(int s) {
    song = s;
    g::presentstage = s * 10;
  }
  static float SpeedAt(int clock) {
    g::timemeterstage = clock;
    g::SetBack();
    return g::scrollspeed;
  }
  // Makes the twelve tiles as the stage set-up does.
  static void MakeTiles() {
    for (int n = g::MAX_SPR2D_BACK1; n <= g::MAX_SPR2D_BACK12; ++n) g::SetObjej(n);
  }
  static void MoveTiles(int times = 1) {
    for (int i = 0; i < times; ++i) {
      for (int n = g::MAX_SPR2D_BACK1; n <= g::MAX_SPR2D_BACK12; ++n) g::obje[n].Back();
    }
  }
  static Obje& Tile(int n) { return g::obje[g::MAX_SPR2D_BACK1 + n]; }

  static inline int song = 3;
};

TEST_F(BackTest, SpeedFollowsTheKeysAndHoldsPastTheLast) {
  g::stspd[3][0] = {0, 10, 0};
  g::stspd[3][1] = {600, 20, 0};
  EXPECT_FLOAT_EQ(SpeedAt(300), 15.0f);
  EXPECT_FLOAT_EQ(SpeedAt(599), 19.983334f);
  // At and past the last key no key lies ahead: the speed stays, and never becomes 20.
  EXPECT_FLOAT_EQ(SpeedAt(600), 19.983334f);
  EXPECT_FLOAT_EQ(SpeedAt(5000), 19.983334f);
  // Before the first key its speed holds.
  g::stspd[3][0] = {120, 8, 0};
  g::stspd[3][1] = {600, 20, 0};
  for (int c : {0, 60, 119}) EXPECT_EQ(SpeedAt(c), 8.0f) << c;
  // On a key's own time the interpolation starts from that key.
  g::stspd[3][2] = {900, 2, 0};
  EXPECT_NEAR(SpeedAt(600), 20.0f, 1e-5f);
}

TEST_F(BackTest, VerticalSpeedHasItsOwnSearchAndTheGroundCarriesBoth) {
  g::stspd[3][0] = {0, 4, 0};
  g::stspd[3][1] = {100, 4, 10};
  g::stbys[3][13] = 0.5f;  // ground layer factors
  g::stbys[3][14] = 2.0f;
  SpeedAt(50);
  EXPECT_EQ(g::scrollspeed, 4.0f);
  EXPECT_EQ(g::scrollspeedy, 5.0f);
  EXPECT_EQ(g::backvx, 2.0f);
  EXPECT_EQ(g::backvy, 10.0f);
}

TEST_F(BackTest, LayersFadeOutAndInOnTheirThresholds) {
  g::stbon[3] = {};
  const std::array<int, 6> t = {0, 0, 100, 400, 425, 1000};
  for (int k = 0; k < 6; ++k) g::stbon[3][6 + k] = t[k];  // layer 1
  for (int k = 0; k < 6; ++k) g::stbon[3][12 + k] = 100000;  // layer 2: beyond the song
  g::layeralpha = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
  std::map<int, float> seen;
  for (int c = 0; c <= 1200; ++c) {
    g::timemeterstage = c;
    g::SetBack();
    seen[c] = g::layeralpha[1];
    ASSERT_EQ(g::layeralpha[0], 0.0f) << c;  // all thresholds 0: out from clock 0
    ASSERT_EQ(g::layeralpha[2], 1.0f) << c;
  }
  EXPECT_FLOAT_EQ(seen[0], 0.04f);
  EXPECT_LT(seen[23], 1.0f);
  EXPECT_EQ(seen[24], 1.0f);
  EXPECT_EQ(seen[99], 1.0f);
  EXPECT_GT(seen[123], 0.0f);
  EXPECT_EQ(seen[124], 0.0f);
  EXPECT_EQ(seen[399], 0.0f);
  EXPECT_EQ(seen[424], 1.0f);
  EXPECT_LT(seen[425], 1.0f);
  EXPECT_EQ(seen[449], 0.0f);
  EXPECT_EQ(seen[1200], 0.0f);
}

TEST_F(BackTest, PartWayStartKeepsOpacityOutsideEveryWindow) {
  for (int k = 0; k < 6; ++k) g::stbon[3][k] = 100 * k;  // all at or below 500
  g::layeralpha[0] = 0.36f;
  g::timemeterstage = 500;
  g::SetBack();
  EXPECT_EQ(g::layeralpha[0], 0.36f);
}

TEST_F(BackTest, TilesWrapByTheirPeriod) {
  g::scrollspeed = 4;
  g::stbys[3][1] = 1.0f;  // layer 0 horizontal factor
  g::layeralpha[0] = 1;
  MakeTiles();
  MoveTiles();
  EXPECT_EQ(Tile(0).px, 716.0f);
  EXPECT_EQ(Tile(1).px, 2156.0f);
  EXPECT_EQ(Tile(0).onflag, 1);
  EXPECT_EQ(Tile(0).animp, 0);
  EXPECT_EQ(Tile(5).animp, 2);
  EXPECT_EQ(Tile(0).type, g::TBACK);
  EXPECT_EQ(Tile(0).gr, g::GBACK);
  EXPECT_EQ(Tile(2).onflag, 0);  // layer 1 is at opacity 0
  MoveTiles(359);
  EXPECT_EQ(Tile(0).px, -720.0f);
  EXPECT_EQ(Tile(1).px, 720.0f);
  MoveTiles();
  EXPECT_EQ(Tile(0).px, 716.0f);
}

TEST_F(BackTest, BaseYFirstThenTheVerticalFactor) {
  g::scrollspeedy = 2;
  g::stbys[3][3] = 300.0f;  // layer 1 base y
  g::stbys[3][5] = 0.5f;    // layer 1 vertical factor
  MakeTiles();
  MoveTiles();
  EXPECT_EQ(Tile(2).py, 300.0f);
  MoveTiles();
  EXPECT_EQ(Tile(2).py, 301.0f);
  EXPECT_EQ(Tile(3).py, 301.0f);
}

// A slow layer moves although its accumulator stands at 1440000.
TEST_F(BackTest, SlowLayersStillMove) {
  g::scrollspeed = 1;
  g::stbys[3][4] = 0.01f;  // layer 1 horizontal factor
  MakeTiles();
  MoveTiles();
  const float start = Tile(2).px;
  MoveTiles(1000);
  EXPECT_NEAR(start - Tile(2).px, 10.0f, 1e-3f);
}

TEST_F(BackTest, VerticalLoopSongWrapsLayersFourAndFiveTogether) {
  UseSong(10);
  g::scrollspeed = 4;
  g::scrollspeedy = 7;  // not used by the looping backdrop
  g::stbys[10][13] = 1.0f;  // layer 4 horizontal factor
  g::stbys[10][14] = 0.5f;  // layer 4 vertical factor
  g::stbys[10][16] = 3.0f;  // layer 5 horizontal factor, replaced by layer 4's
  g::stbys[10][12] = 360.0f;
  MakeTiles();
  MoveTiles();
  for (int step = 1; step <= 200; ++step) {
    MoveTiles();
    const float r = std::fmod(5.0f * float(step), 720.0f);
    ASSERT_FLOAT_EQ(Tile(8).py, r + 360.0f) << step;
    ASSERT_FLOAT_EQ(Tile(10).py, r - 360.0f) << step;
    ASSERT_EQ(Tile(10).px, Tile(8).px) << step;
    ASSERT_EQ(Tile(11).px, Tile(9).px) << step;
  }
  EXPECT_GE(Tile(8).py, 360.0f);
  EXPECT_LT(Tile(8).py, 1080.0f);
  // The ground motion is still the vertical speed times layer 4's factor.
  g::timemeterstage = 10;
  g::stspd[10][0] = {100, 4, 7};
  g::SetBack();
  EXPECT_EQ(g::backvy, 3.5f);
}

TEST_F(BackTest, TheSheetLoadsOnlyWhenItsNumberChanges) {
  auto writeSheet = [&](int n) {
    std::filesystem::create_directories(dir.path() / "png/stage/back");
    const auto img = platform::MakeImage(8, 2, std::vector<std::uint8_t>(8 * 2 * 4, 200));
    platform::EncodePng(*img, dir.path() / ("png/stage/back/back" + std::to_string(n) + ".png"));
    std::ofstream(dir.path() / ("png/stage/back/back" + std::to_string(n) + ".json"))
        << R"([{"x":0,"y":0,"w":1,"h":1},{"x":1,"y":0,"w":1,"h":1},{"x":2,"y":0,"w":1,"h":1},)"
           R"({"x":3,"y":0,"w":1,"h":1},{"x":4,"y":0,"w":1,"h":1},{"x":5,"y":0,"w":1,"h":1}])";
  };
  writeSheet(4);
  writeSheet(5);
  g::stagebacknum[3] = 4;
  g::stagebacknum[6] = 4;
  g::stagebacknum[7] = 5;
  g::LoadBack();
  ASSERT_EQ(g::sprr[g::GBACK].size(), 6u);
  const platform::SpritePtr first = g::sprr[g::GBACK][0];
  UseSong(6);
  g::LoadBack();
  EXPECT_EQ(g::sprr[g::GBACK][0], first);
  UseSong(7);
  g::LoadBack();
  EXPECT_NE(g::sprr[g::GBACK][0], first);
  EXPECT_EQ(g::loadbackmeter, 5);
  // A missing sheet leaves the entry empty but remembers the number.
  g::stagebacknum[8] = 9;
  UseSong(8);
  g::LoadBack();
  EXPECT_TRUE(g::sprr[g::GBACK].empty());
  EXPECT_EQ(g::loadbackmeter, 9);
}

}  // namespace
}  // namespace stage_test
