// Channel behaviour on the null backend and on the mixer's output buffer.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio.h"

namespace {

using platform::AudioChannel;
using platform::AudioClip;
using platform::AudioSystem;
using platform::ClipPtr;

constexpr int kRate = AudioSystem::kMixRate;

// A clip whose frame i holds left = f(i), right = -f(i) (or mono f(i)).
template <typename F>
ClipPtr MakeClip(std::size_t frames, int rate, int channels, F f) {
  auto c = std::make_shared<AudioClip>();
  c->path = "test";
  c->sampleRate = rate;
  c->channels = channels;
  for (std::size_t i = 0; i < frames; ++i) {
    c->samples.push_back(f(i));
    if (channels == 2) c->samples.push_back(-f(i));
  }
  return c;
}

ClipPtr Constant(float v, double seconds, int channels = 2) {
  return MakeClip(std::size_t(seconds * kRate), kRate, channels, [v](std::size_t) { return v; });
}

class AudioChannelTest : public ::testing::Test {
 protected:
  std::vector<float> Mix(int frames) {
    std::vector<float> out(2 * std::size_t(frames), 123.0f);   // the mixer must overwrite
    audio->Mix(out.data(), frames, kRate);
    return out;
  }
  std::unique_ptr<AudioSystem> audio = platform::CreateNullAudio();
  AudioChannel* a = audio->CreateChannel();
  AudioChannel* b = audio->CreateChannel();
};

TEST_F(AudioChannelTest, TwoClipsAreSummedWithTheirVolumes) {
  a->SetClip(Constant(0.5f, 1.0));        // stereo: +0.5 left, -0.5 right
  b->SetClip(Constant(0.25f, 1.0, 1));    // mono: same on both sides
  a->SetVolume(0.6f);
  b->SetVolume(0.4f);
  a->Play();
  b->Play();
  auto out = Mix(64);
  for (int i = 0; i < 64; ++i) {
    EXPECT_NEAR(out[2 * i], 0.5f * 0.6f + 0.25f * 0.4f, 1e-6);
    EXPECT_NEAR(out[2 * i + 1], -0.5f * 0.6f + 0.25f * 0.4f, 1e-6);
  }
  // Volume is live: the next buffer already has the new level.
  a->SetVolume(0.0f);
  out = Mix(8);
  EXPECT_NEAR(out[0], 0.1f, 1e-6);
}

TEST_F(AudioChannelTest, VolumeIsClampedToTheUnitRange) {
  a->SetVolume(3.0f);
  EXPECT_EQ(a->volume(), 1.0f);
  a->SetVolume(-1.0f);
  EXPECT_EQ(a->volume(), 0.0f);
  a->SetVolume(std::nanf(""));
  EXPECT_EQ(a->volume(), 0.0f);
}

TEST_F(AudioChannelTest, LoudMixIsBentBelowFullScaleAndQuietMixIsUntouched) {
  AudioChannel* c = audio->CreateChannel();
  const struct {
    float each;           // level of each of the three channels
    float lo, hi;         // where the left sample must land
  } cases[] = {{0.25f, 0.75f, 0.75f}, {0.4f, 0.9f, 0.999f}, {0.9f, 0.99f, 1.0f}};
  float previous = 0;
  for (const auto& k : cases) {
    for (AudioChannel* ch : {a, b, c}) {
      ch->SetClip(Constant(k.each, 0.1));
      ch->Play();
    }
    auto out = Mix(4);
    EXPECT_GE(out[0], k.lo - 1e-6f) << k.each;
    EXPECT_LE(out[0], k.hi + 1e-6f) << k.each;
    EXPECT_EQ(out[1], -out[0]);        // symmetric for negative samples
    EXPECT_GT(out[0], previous);       // louder stays louder
    previous = out[0];
  }
}

TEST_F(AudioChannelTest, LoopingClipWrapsAndOneShotEnds) {
  auto ramp = MakeClip(10, kRate, 1, [](std::size_t i) { return 0.05f * float(i + 1); });
  a->SetClip(ramp);
  a->SetLoop(true);
  a->Play();
  auto out = Mix(25);
  for (int i = 0; i < 25; ++i) EXPECT_NEAR(out[2 * i], 0.05f * float(i % 10 + 1), 1e-6) << i;
  EXPECT_TRUE(a->isPlaying());
  EXPECT_NEAR(a->time(), 5.0 / kRate, 1e-9);

  b->SetClip(ramp);
  a->Stop();
  b->Play();
  out = Mix(25);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(out[2 * i], 0.05f * float(i + 1), 1e-6) << i;
  for (int i = 10; i < 25; ++i) EXPECT_EQ(out[2 * i], 0.0f) << i;
  EXPECT_FALSE(b->isPlaying());
  EXPECT_EQ(b->time(), 0.0);
}

TEST_F(AudioChannelTest, ClipAtAnotherRateIsResampledAtMixTime) {
  // 22050 Hz ramp into the 44100 Hz mix: every second output frame is a midpoint.
  auto ramp = MakeClip(100, kRate / 2, 1, [](std::size_t i) { return 0.01f * float(i); });
  a->SetClip(ramp);
  a->Play();
  auto out = Mix(20);
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(out[2 * i], 0.005f * float(i), 1e-6) << i;
  EXPECT_NEAR(a->time(), 10.0 / (kRate / 2), 1e-9);
}

TEST_F(AudioChannelTest, PauseKeepsThePositionAndOnlyActsOnAPlayingChannel) {
  a->SetClip(Constant(0.1f, 4.0));
  a->Pause();                       // stopped: no effect
  EXPECT_FALSE(a->isPaused());
  a->UnPause();                     // not paused: does not start
  EXPECT_FALSE(a->isPlaying());

  a->Play();
  audio->AdvanceGameTime(0.5);
  a->Pause();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_TRUE(a->isPaused());
  audio->AdvanceGameTime(1.0);
  EXPECT_NEAR(a->time(), 0.5, 1e-4);
  EXPECT_EQ(Mix(4)[0], 0.0f);       // a paused channel is silent
  a->UnPause();
  EXPECT_TRUE(a->isPlaying());
  audio->AdvanceGameTime(0.25);
  EXPECT_NEAR(a->time(), 0.75, 1e-4);
}

TEST_F(AudioChannelTest, SeekBeforePlayWhilePlayingAndWhilePaused) {
  auto ramp = MakeClip(kRate, kRate, 1, [](std::size_t i) { return float(i) / kRate; });
  a->SetClip(ramp);
  a->SetTime(0.5);                  // taken by the next play
  EXPECT_NEAR(a->time(), 0.5, 1e-9);
  a->Play();
  EXPECT_NEAR(Mix(1)[0], 0.5f, 1e-4);
  a->SetTime(0.25);                 // jumps while playing
  EXPECT_NEAR(Mix(1)[0], 0.25f, 1e-4);
  a->Pause();
  a->SetTime(0.75);                 // kept for unpause
  a->UnPause();
  EXPECT_NEAR(Mix(1)[0], 0.75f, 1e-4);
  a->Play();                        // that seek is spent: play starts over
  EXPECT_NEAR(Mix(1)[0], 0.0f, 1e-4);
  a->SetTime(-3.0);                 // before the start means the start
  EXPECT_EQ(a->time(), 0.0);
}

TEST_F(AudioChannelTest, PlayRestartsAndStopRewindsButKeepsTheClip) {
  ClipPtr clip = Constant(0.2f, 2.0);
  a->SetClip(clip);
  a->Play();
  audio->AdvanceGameTime(1.0);
  a->Play();                        // restart from the beginning
  EXPECT_EQ(a->time(), 0.0);
  EXPECT_TRUE(a->isPlaying());
  audio->AdvanceGameTime(0.5);
  a->Stop();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(a->time(), 0.0);
  EXPECT_EQ(a->clip(), clip);
  a->Play();
  EXPECT_EQ(a->time(), 0.0);
  EXPECT_NEAR(Mix(1)[0], 0.2f, 1e-6);
}

TEST_F(AudioChannelTest, AnotherClipCutsAndRewinds) {
  a->SetClip(Constant(0.3f, 2.0));
  a->Play();
  audio->AdvanceGameTime(0.5);
  ClipPtr next = Constant(0.7f, 2.0);
  a->SetClip(next);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(a->time(), 0.0);
  EXPECT_EQ(Mix(1)[0], 0.0f);
  a->Play();
  EXPECT_NEAR(Mix(1)[0], 0.7f, 1e-6);
  // Giving the channel the clip it already has is not a change.
  audio->AdvanceGameTime(0.5);
  a->SetClip(next);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_GT(a->time(), 0.4);
}

TEST_F(AudioChannelTest, PastTheEndTheClipIsFinished) {
  a->SetClip(Constant(0.1f, 1.0));
  a->Play();
  audio->AdvanceGameTime(0.75);
  EXPECT_TRUE(a->isPlaying());
  audio->AdvanceGameTime(0.5);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(a->time(), 0.0);

  a->Play();
  a->SetTime(1.5);                  // seek past the end while playing
  EXPECT_FALSE(a->isPlaying());
  a->SetTime(2.0);                  // and before play
  a->Play();
  EXPECT_FALSE(a->isPlaying());

  a->SetLoop(true);                 // a looping clip wraps instead
  a->SetTime(1.25);
  a->Play();
  EXPECT_TRUE(a->isPlaying());
  EXPECT_NEAR(a->time(), 0.25, 1e-6);
  audio->AdvanceGameTime(1.0);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_NEAR(a->time(), 0.25, 1e-4);
}

TEST_F(AudioChannelTest, NullClipMakesEveryCallASilentNoOp) {
  a->Play();
  a->SetTime(1.0);
  a->Pause();
  a->UnPause();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(a->isPaused());
  EXPECT_EQ(a->time(), 0.0);
  audio->AdvanceGameTime(1.0);
  auto out = Mix(8);
  for (float v : out) EXPECT_EQ(v, 0.0f);

  b->SetClip(Constant(0.5f, 1.0));
  b->Play();
  b->SetClip(nullptr);              // dropping the clip cuts the sound
  EXPECT_FALSE(b->isPlaying());
  EXPECT_EQ(Mix(1)[0], 0.0f);
}

TEST_F(AudioChannelTest, ChannelKeepsItsClipWhenTheTableDropsIt) {
  ClipPtr table = Constant(0.4f, 1.0);
  a->SetClip(table);
  a->Play();
  table.reset();
  EXPECT_NEAR(Mix(1)[0], 0.4f, 1e-6);
  ASSERT_NE(a->clip(), nullptr);
}

TEST_F(AudioChannelTest, GameTimeAdvancesPositionsExactlyOverManyFrames) {
  a->SetClip(Constant(0.1f, 10.0));
  a->Play();
  for (int i = 0; i < 7 * 60; ++i) audio->AdvanceGameTime(1.0 / 60.0);
  EXPECT_NEAR(a->time(), 7.0, 1.0 / kRate);
  // Frames shorter than one sample still add up.
  for (int i = 0; i < 441; ++i) audio->AdvanceGameTime(1.0 / 44100.0 / 4.0);
  EXPECT_NEAR(a->time(), 7.0 + 441.0 / 4.0 / kRate, 2.0 / kRate);
}

TEST(AudioDevice, DeviceConsumesChannelsAndGameTimeDoesNotMoveThem) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);   // a silent device unless the caller chose one
  auto device = platform::CreateDeviceAudio();
  if (!device) GTEST_SKIP() << "no audio device on this machine";
  AudioChannel* ch = device->CreateChannel();
  ch->SetClip(Constant(0.0f, 30.0));
  {
    std::lock_guard<std::recursive_mutex> hold(device->mutex());   // the callback waits
    ch->Play();
    device->AdvanceGameTime(5.0);
    EXPECT_LT(ch->time(), 1.0);
  }
  // Released, the device's callback mixes and so moves the channel on by itself.
  for (int i = 0; i < 200 && ch->time() < 0.05; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(ch->time(), 0.05);
  EXPECT_TRUE(ch->isPlaying());
}

}  // namespace
