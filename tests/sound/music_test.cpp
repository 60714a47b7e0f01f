// The music channel: the path cache, pause and resume, the loaded tunes and the start offset.
#include "sound_fixture.h"

namespace testing_sound {
namespace {

class Music : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    WriteWav(root(), kSong, 10.0);
    WriteWav(root(), kPreview, 4.0);
  }
  void RemoveSong() { std::filesystem::remove(root() / (std::string(kSong) + ".wav")); }
  static ChannelState M() { return SoundRecorder::Channel(Bus::Music); }
  static constexpr const char* kSong = "sound/bgm/song3";
  static constexpr const char* kPreview = "sound/bgm/song3s";
};

TEST_F(Music, SamePathWhilePlayingNeitherReloadsNorRestarts) {
  g::PlayBGM(kSong, false);
  ASSERT_TRUE(M().playing);
  EXPECT_EQ(M().clip, kSong);
  EXPECT_FLOAT_EQ(M().volume, 14.0f / 48);
  AdvanceTicks(60);
  RemoveSong();  // a reload would now come back empty

  systemdata::bgmvol = 8;
  g::PlayBGM(kSong, true);
  EXPECT_TRUE(M().playing);
  EXPECT_EQ(M().clip, kSong);
  EXPECT_NEAR(M().time, 1.0, 1e-6);
  EXPECT_FALSE(M().loop);  // the loop setting stays as the first start left it
  EXPECT_FLOAT_EQ(M().volume, 8.0f / 48);

  g::audiostart = 150;  // set by a stage start marker: jumps there
  g::PlayBGM(kSong, false);
  EXPECT_TRUE(M().playing);
  EXPECT_NEAR(M().time, 2.5, 1e-6);
}

TEST_F(Music, LoadingTheSamePathStopsAndRewinds) {
  g::PlayBGM(kSong, false);
  AdvanceTicks(45);
  RemoveSong();
  g::LoadBGM(kSong);
  EXPECT_FALSE(M().playing);
  EXPECT_EQ(M().clip, kSong);
  EXPECT_DOUBLE_EQ(M().time, 0.0);
  g::PlayBGM(kSong, false);
  EXPECT_TRUE(M().playing);
}

TEST_F(Music, LoadPreparesWithoutStarting) {
  g::LoadBGM(kSong);
  EXPECT_FALSE(M().playing);
  EXPECT_EQ(M().clip, kSong);
  EXPECT_EQ(g::backaudio, kSong);
  ASSERT_TRUE(g::BGM);
  EXPECT_EQ(g::BGM->path, kSong);
  EXPECT_FALSE(M().loop);
}

TEST_F(Music, AfterALoadedTuneThePathIsLoadedAgain) {
  for (bool viaLoad : {false, true}) {
    WriteWav(root(), kSong, 10.0);
    g::PlayBGM(kSong, false);
    g::PlayBGMLoaded(0, true);
    EXPECT_EQ(g::backaudio, "loadedbgm");
    EXPECT_EQ(M().clip, "bgm:0");
    EXPECT_TRUE(M().loop);
    WriteWav(root(), kSong, 5.0);  // a new load sees the new length
    if (viaLoad) g::LoadBGM(kSong);
    else g::PlayBGM(kSong, false);
    ASSERT_TRUE(g::BGMsource->clip());
    EXPECT_DOUBLE_EQ(g::BGMsource->clip()->length(), 5.0) << "via LoadBGM " << viaLoad;
    EXPECT_EQ(M().playing, !viaLoad);
  }
}

TEST_F(Music, PauseAndResumeKeepThePosition) {
  g::nsemeter.fill(100);
  g::PlayBGM(kSong, false);
  AdvanceTicks(30);
  g::PlayNSE(g::WSYSTEM, g::WDASH);
  g::PlayVoicet(g::VMSYSTEM, 1);
  g::ResumeBGM();
  EXPECT_TRUE(M().paused);
  EXPECT_FALSE(M().playing);
  AdvanceTicks(30);
  EXPECT_NEAR(M().time, 0.5, 1e-6);
  // Effects and voices were not paused.
  EXPECT_NEAR(SoundRecorder::Channel(Bus::Effect, g::nsenum).time, 0.5, 1e-6);
  EXPECT_NEAR(SoundRecorder::Channel(Bus::Voice, g::voicenum).time, 0.5, 1e-6);

  systemdata::bgmvol = 4;
  g::RestartBGM();
  EXPECT_TRUE(M().playing);
  EXPECT_NEAR(M().time, 0.5, 1e-6);
  EXPECT_FLOAT_EQ(M().volume, 4.0f / 48);
}

TEST_F(Music, StopDropsTheClipButKeepsTheCache) {
  g::PlayBGM(kSong, false);
  AdvanceTicks(20);
  g::StopBGM2();
  EXPECT_FALSE(M().playing);
  EXPECT_TRUE(g::BGM);
  g::StopBGM();
  EXPECT_FALSE(g::BGM);
  EXPECT_EQ(g::backaudio, kSong);
  EXPECT_EQ(M().clip, kSong);  // still reachable for the state dump
  RemoveSong();
  g::PlayBGM(kSong, false);    // starts the same clip again without loading
  EXPECT_TRUE(M().playing);
  EXPECT_DOUBLE_EQ(M().time, 0.0);
}

TEST_F(Music, SilentAtMusicVolumeZeroAndNothingForAMissingClip) {
  systemdata::bgmvol = 0;
  g::PlayBGM(kSong, false);
  EXPECT_TRUE(M().playing);
  EXPECT_FLOAT_EQ(M().volume, 0.0f);
  g::PlayBGM("sound/bgm/song99", false);
  EXPECT_FALSE(M().playing);
  EXPECT_EQ(M().clip, "");
  EXPECT_EQ(g::backaudio, "sound/bgm/song99");
}

// The start offset of a stage's marker is taken by that stage's music start only.
TEST_F(Music, StartOffsetDoesNotCarryIntoLaterMusic) {
  // Stage with a counting start marker: the set-up wrote the offset.
  g::audiostart = 90;
  g::LoadBGM(kSong);
  g::StopBGM();
  g::PlayBGM(kSong, false);
  EXPECT_NEAR(M().time, 1.5, 1e-6);

  // Retry of a stage without such a marker: nothing writes the offset again.
  g::StopBGM();
  g::PlayBGM(kSong, false);
  EXPECT_TRUE(M().playing);
  EXPECT_DOUBLE_EQ(M().time, 0.0);

  // Song preview after a marker stage.
  g::audiostart = 90;
  g::StopBGM();
  g::PlayBGM(kSong, false);
  g::PlayBGM(kPreview, true);
  EXPECT_EQ(M().clip, kPreview);
  EXPECT_DOUBLE_EQ(M().time, 0.0);

  // Menu tunes never take a stage's offset.
  g::audiostart = 90;
  g::PlayBGMLoaded(1, true);
  EXPECT_TRUE(M().playing);
  EXPECT_DOUBLE_EQ(M().time, 0.0);
}

}  // namespace
}  // namespace testing_sound
