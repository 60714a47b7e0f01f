// Sound through the real start-up and loading schedule, with the generated resource pack.
#include <cmath>
#include <filesystem>
#include <vector>

#include "sound/sound.h"
#include "support/game_fixture.h"
#include "support/sound_recorder.h"

namespace testing_sound {
namespace {

class WithPack : public zt_test::GameFixture {
 protected:
  std::string ResourceRoot() const override { return ZT_TEST_RESOURCES; }
  void SetUp() override {
    if (!std::filesystem::exists(std::filesystem::path(ZT_TEST_RESOURCES) / "sound"))
      GTEST_SKIP() << "resource pack not generated (build the resources target)";
    GameFixture::SetUp();
  }
  // Loudest sample of the next `frames` frames the mixer produces.
  static float Peak(int frames) {
    std::vector<float> out(2 * std::size_t(frames));
    platform::audio().Mix(out.data(), frames, platform::AudioSystem::kMixRate);
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    return peak;
  }
};

TEST_F(WithPack, LoadingLeavesClipsWarmAndSilentThenTuneAndEffectsSound) {
  StartUpToTitle();
  ASSERT_TRUE(g::BGMLoaded[1]);
  EXPECT_EQ(g::BGMLoaded[1]->path, "sound/bgm/title2");
  ASSERT_TRUE(g::NSE[g::WSYSTEM][g::WDECIDE]);
  // The warm-ups stopped everything; the music channel holds the last tune warmed.
  EXPECT_FALSE(g::BGMsource->isPlaying());
  ASSERT_TRUE(g::BGMsource->clip());
  EXPECT_EQ(g::BGMsource->clip()->path, "sound/se/system/shop");
  EXPECT_EQ(g::backaudio, "loadedbgm");

  systemdata::bgmvol = 14;
  g::PlayBGMLoaded(1, true);
  EXPECT_TRUE(SoundRecorder::IsSounding("sound/bgm/title2"));
  EXPECT_GT(Peak(4096), 0.01f);

  g::StopBGM();
  EXPECT_EQ(Peak(1024), 0.0f);
  systemdata::sevol = 14;
  g::PlayNSE(g::WSYSTEM, g::WDECIDE);
  EXPECT_TRUE(SoundRecorder::IsSounding("sound/se/system/decide"));
  EXPECT_GT(Peak(2048), 0.01f);
}

TEST_F(WithPack, StageMusicAndPreviewComeFromThePack) {
  StartUpToTitle();
  g::PlayBGM("sound/bgm/song3s", true);
  ASSERT_TRUE(g::BGMsource->clip());
  EXPECT_EQ(g::BGMsource->clip()->path, "sound/bgm/song3s");
  EXPECT_TRUE(g::BGMsource->isPlaying());
  g::LoadBGM("sound/bgm/song3");
  ASSERT_TRUE(g::BGM);
  EXPECT_GT(g::BGM->length(), 10.0);
}

using InGame = zt_test::GameFixture;

// The lock counts stage ticks only: screens and the pause leave it standing.
TEST_F(InGame, VoiceLockStandsStillOnScreensAndInThePause) {
  StartUpToTitle();
  g::vt = 85;
  Tick(20);
  EXPECT_EQ(g::vt, 85);
  g::MenuFlag = 0;
  g::PauseFlag = 1;
  Tick(20);
  EXPECT_EQ(g::vt, 85);
  g::PauseFlag = 0;
  g::timemeterstage = 500;  // past the timeline lines
  Tick(5);
  EXPECT_EQ(g::vt, 80);
}

}  // namespace
}  // namespace testing_sound
