// Effects: retrigger guards, the ring of 63 channels, volume classes and the hold sound.
#include <climits>

#include "sound_fixture.h"

namespace testing_sound {
namespace {

using Effects = SoundTest;

// One game tick for the guards: each effect's counter in nsemeter goes up by one.
void Tick() { g::CountNSEMeters(); }

struct GuardCase {
  // threshold is the number of ticks that must lie between two plays of the same effect.
  int type, id, threshold;
};

class RetriggerGuard : public SoundTest, public ::testing::WithParamInterface<GuardCase> {};

// Asked for on every tick of a run, an effect plays on ticks 0, T, 2T, ... of the run; a
// second request in the same tick never plays, and a refused request leaves the ring alone.
TEST_P(RetriggerGuard, PlaysEveryThresholdTicks) {
  const GuardCase c = GetParam();
  // Counters start too low for a play, so the first request at tick 0 would be refused without
  // this wait.
  for (int i = 0; i < c.threshold; ++i) Tick();  // idle long enough to be ready
  std::vector<int> played;
  SoundRecorder rec;
  rec.Capture();
  // The end is included, so the run holds exactly four plays: with a threshold of 8 it covers
  // ticks 0 to 24 and plays on 0, 8, 16 and 24.
  for (int t = 0; t <= 3 * c.threshold; ++t) {
    const int before = g::nsenum;
    g::PlayNSE(c.type, c.id);
    // nsenum is the ring position and moves only when a request is accepted, so a change in it
    // marks a play.
    if (g::nsenum != before) played.push_back(t);
    const int after = g::nsenum;
    g::PlayNSE(c.type, c.id);
    EXPECT_EQ(g::nsenum, after) << "second request in tick " << t;
    rec.Capture();
    Tick();
  }
  EXPECT_EQ(played, (std::vector<int>{0, c.threshold, 2 * c.threshold, 3 * c.threshold}));
  ASSERT_EQ(rec.Plays().size(), 4u);
  for (const ChannelState& p : rec.Plays()) {
    EXPECT_EQ(p.clip, SEName(c.type, c.id));
    EXPECT_EQ(p.bus, Bus::Effect);
  }
  // Successive plays take neighbouring channels; four plays are too few for the ring to wrap.
  EXPECT_EQ(rec.Plays()[1].index, rec.Plays()[0].index + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RetriggerGuard,
    ::testing::Values(GuardCase{g::WSHOT, g::WSHOTD3, 8}, GuardCase{g::WSHOT, g::WKINN, 6},
                      GuardCase{g::WSHOT, g::WHIT1, 6}, GuardCase{g::WITEM, g::WGETCOIN, 6},
                      GuardCase{g::WSYSTEM, g::WLAZER, 20}, GuardCase{g::WSYSTEM, g::WDECIDE, 3},
                      GuardCase{g::WSHOT, g::WHIT0, 3},
                      // Same ids under another type keep the ordinary threshold.
                      GuardCase{g::WITEM, g::WHIT1, 3}, GuardCase{g::WSYSTEM, g::WSHOTD3, 3},
                      GuardCase{g::WBOMB, g::WGETCOIN, 3}));

// The ordinary threshold is 3 and counters start at zero. The refused requests must not reset the
// counter, or the third tick would not be enough.
TEST_F(Effects, NothingPlaysBeforeTheThirdTick) {
  g::PlayNSE(g::WSYSTEM, g::WDECIDE);
  Tick();
  g::PlayNSE(g::WSYSTEM, g::WDECIDE);
  Tick();
  g::PlayNSE(g::WSYSTEM, g::WDECIDE);
  EXPECT_EQ(g::nsenum, 0);
  Tick();
  g::PlayNSE(g::WSYSTEM, g::WDECIDE);
  EXPECT_EQ(g::nsenum, 1);
  EXPECT_TRUE(SoundRecorder::IsSounding(SEName(g::WSYSTEM, g::WDECIDE)));
}

TEST_F(Effects, SixtyFourthEffectCutsTheFirstAndChannel63StaysUnused) {
  // 100 is above the largest threshold in the table, 20, so no guard holds an effect back.
  g::nsemeter.fill(100);
  std::vector<std::pair<int, int>> order;
  // Each pair is used once, so the guard cannot refuse a repeat: 3 types of 19 ids make 57, and 7
  // ids of the fourth bring it to 64.
  for (int t = 0; t < 4 && order.size() < 64; ++t)
    for (int i = 0; i < 19 && order.size() < 64; ++i) order.emplace_back(t, i);
  for (auto [t, i] : order) g::PlayNSE(t, i);

  const std::vector<std::string> clips = SoundRecorder::Clips(Bus::Effect);
  // The first effect went to channel 1 (the ring starts after channel 0) and the 64th cut it.
  EXPECT_EQ(clips[1], SEName(order[63].first, order[63].second));
  EXPECT_EQ(clips[2], SEName(order[1].first, order[1].second));
  // The 63rd effect wraps round to channel 0, because after channel 62 the ring goes back to the
  // start.
  EXPECT_EQ(clips[0], SEName(order[62].first, order[62].second));
  EXPECT_EQ(clips[63], "");
  EXPECT_FALSE(SoundRecorder::Channel(Bus::Effect, 63).playing);
  EXPECT_EQ(SoundRecorder::Sounding().size(), 63u);
}

struct VolumeCase {
  int type, id;
  int bgm, se, tap;
  float expected;
};

class VolumeClass : public SoundTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeClass, EffectVolumeFollowsItsClass) {
  const VolumeCase c = GetParam();
  systemdata::bgmvol = c.bgm;
  systemdata::sevol = c.se;
  systemdata::tapvol = c.tap;
  g::nsemeter.fill(100);
  g::PlayNSE(c.type, c.id);
  // After the call nsenum is the channel the effect was given.
  const ChannelState s = SoundRecorder::Channel(Bus::Effect, g::nsenum);
  EXPECT_TRUE(s.playing);
  EXPECT_EQ(s.clip, SEName(c.type, c.id));
  EXPECT_FLOAT_EQ(s.volume, c.expected);
}

// The settings differ within a row so that a wrong class shows up. The WITEM row expects 1.2 x 10
// / 48 = 0.25, while the tap rule would give 0.8 x 16 / 48 = 0.267. A volume of zero still counts
// as playing.
INSTANTIATE_TEST_SUITE_P(
    Table, VolumeClass,
    ::testing::Values(
        // ordinary: 1.2 x sevol / 48
        VolumeCase{g::WSYSTEM, g::WDECIDE, 14, 14, 14, 1.2f * 14 / 48},
        VolumeCase{g::WBOMB, g::WBOMBA, 0, 16, 0, 1.2f * 16 / 48},
        VolumeCase{g::WITEM, g::WOTOHIT0, 0, 10, 16, 1.2f * 10 / 48},  // tap id, other type
        // tap: 0.8 x tapvol / 48
        VolumeCase{g::WSYSTEM, g::WOTOHIT0, 14, 14, 16, 0.8f * 16 / 48},
        VolumeCase{g::WSYSTEM, g::WOTOHIT4, 14, 0, 8, 0.8f * 8 / 48},
        VolumeCase{g::WSYSTEM, g::WLONGOUT, 14, 14, 14, 0.8f * 14 / 48},
        // jingles at the music volume
        VolumeCase{g::WSYSTEM, g::WTITLE1, 12, 16, 16, 12.0f / 48},
        VolumeCase{g::WSYSTEM, g::WGAMEOVER, 0, 16, 16, 0.0f},
        VolumeCase{g::WSYSTEM, g::WCLEAR1, 16, 2, 2, 16.0f / 48}));

TEST_F(Effects, OutOfRangeIdsPlayNothing) {
  g::nsemeter.fill(100);
  const auto meters = g::nsemeter;
  // Counters lie at type x MAX_SE + id, so an unchecked {0, MAX_SE} would land on type 1, id 0,
  // and INT_MAX as type would overflow the product.
  for (auto [t, i] : std::vector<std::pair<int, int>>{
           {-1, 0}, {g::MAX_SETYPE, 0}, {0, -1}, {0, g::MAX_SE}, {3, 1000}, {INT_MAX, 5}}) {
    g::PlayNSE(t, i);
    g::PlayNSE0(t, i);
  }
  EXPECT_EQ(g::nsenum, 0);
  // A refused id must not reset the counter of some other effect.
  EXPECT_EQ(g::nsemeter, meters);
  EXPECT_TRUE(SoundRecorder::Sounding().empty());
}

TEST_F(Effects, EmptyClipCutsItsChannelAndPlaysNothing) {
  g::nsemeter.fill(100);
  // Setting the position to 62 makes the next request wrap to channel 0, so both requests meet on
  // one channel.
  g::nsenum = 62;
  g::PlayNSE(g::WSYSTEM, g::WDECIDE);  // lands on 0
  g::nsenum = 62;
  g::PlayNSE(g::WSYSTEM, 20);          // no clip, same channel
  EXPECT_EQ(g::nsenum, 0);
  EXPECT_TRUE(SoundRecorder::Sounding().empty());
}

TEST_F(Effects, GuardCountersSaturate) {
  const int i = g::WSYSTEM * g::MAX_SE + g::WDECIDE;
  // One step below the limit: without a stop, the second of the three ticks would overflow the
  // counter.
  g::nsemeter[i] = INT_MAX - 1;
  for (int t = 0; t < 3; ++t) Tick();
  EXPECT_EQ(g::nsemeter[i], INT_MAX);
  g::PlayNSE(g::WSYSTEM, g::WDECIDE);
  EXPECT_TRUE(SoundRecorder::IsSounding(SEName(g::WSYSTEM, g::WDECIDE)));
  // An accepted play starts the wait again from zero.
  EXPECT_EQ(g::nsemeter[i], 0);
}

TEST_F(Effects, HoldSoundLoopsAtTapVolumeWithoutRestart) {
  systemdata::tapvol = 12;
  g::PlayNSELOOP();
  ChannelState s = SoundRecorder::Channel(Bus::Loop);
  EXPECT_TRUE(s.playing);
  EXPECT_TRUE(s.loop);
  EXPECT_EQ(s.clip, SEName(g::WSYSTEM, g::WLONG));
  EXPECT_FLOAT_EQ(s.volume, 0.8f * 12 / 48);
  AdvanceTicks(30);
  g::PlayNSELOOP();  // already playing: keeps its position
  // 30 ticks are half a second at 60 ticks a second; a restart would have put the time back to 0.
  EXPECT_NEAR(SoundRecorder::Channel(Bus::Loop).time, 0.5, 1e-6);
  g::StopNSELOOP();
  EXPECT_FALSE(SoundRecorder::Channel(Bus::Loop).playing);
}

TEST_F(Effects, StopAllEffectsLeavesVoicesAndMusic) {
  g::nsemeter.fill(100);
  g::PlayNSE(g::WSYSTEM, g::WDECIDE);
  g::PlayNSELOOP();
  g::PlayVoicet(g::VMSYSTEM, 3);
  g::PlayBGMLoaded(0, true);
  // The first effect sits on channel 1; this sends the next to channel 0, so the stop is tested at
  // the wrap as well.
  g::nsenum = 62;
  g::PlayNSE(g::WBOMB, g::WBOMBA);
  // Channel 63 is outside the ring; the stop-alls still reach it.
  g::NSEsources[63]->SetClip(MakeClip("pushed"));
  g::NSEsources[63]->Play();
  g::StopNSEAll();
  const auto left = SoundRecorder::Sounding();
  // The hold sound on the loop bus has to stop with the effects, which leaves two sounds, music
  // listed before voice.
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].bus, Bus::Music);
  EXPECT_EQ(left[1].bus, Bus::Voice);
}

}  // namespace
}  // namespace testing_sound
