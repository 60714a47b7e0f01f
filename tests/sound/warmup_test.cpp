// Silent warm-up: the channels it lands on, the ones it spares, what it leaves behind.
#include "sound_fixture.h"

namespace testing_sound {
namespace {

// Checks which channels the silent warm-up passes through, which sounds survive it, and the state
// it leaves in the music channel and the channel counters. The ring tests set nsenum or voicenum
// one short of the channel they want, because starting a sound moves the counter on first. That
// sound's channel then becomes the one to spare. After the warm-up the channels are read back
// through SoundRecorder, and the expected clips follow from counting warm-ups round the ring.
class WarmUp : public SoundTest {
 protected:
  static void PlayOnEffect(int channel, const std::string& name) {
    g::NSEsources[channel]->SetClip(MakeClip(name));
    g::NSEsources[channel]->SetVolume(0.4f);
    g::NSEsources[channel]->Play();
  }
};

TEST_F(WarmUp, EffectsStepAroundTheLastEffect) {
  g::nsemeter.fill(100);
  g::nsenum = 9;
  g::PlayNSE(g::WSYSTEM, g::WDECIDE);  // the effect started last, on channel 10
  ASSERT_EQ(g::nsenum, 10);
  // Copied after PlayNSE, so the comparison at the end covers the warm-up alone and not the effect
  // started before it.
  const auto meters = g::nsemeter;
  // Channels 9 and 11 are next to the spared channel and must keep sounding. Channel 30 lies on
  // the warm-up's path, so its clip is replaced and its volume ends at 0.
  PlayOnEffect(9, "left");
  PlayOnEffect(11, "right");
  PlayOnEffect(30, "cut");
  g::SoundAllPreview();

  // 67 warm-ups: 14..62, 0..8, then 12..20 (the ring jumps 3 ahead near the spared channel).
  EXPECT_EQ(g::nseback, 10);
  EXPECT_EQ(g::nsenum, 20);
  const auto clips = SoundRecorder::Clips(Bus::Effect);
  // Counting warm-ups from 0 at channel 14, channel 30 takes number 16, channel 0 takes 49 and
  // channel 12 takes 58.
  EXPECT_EQ(clips[30], SEName(g::WSHOT, 5));
  EXPECT_EQ(clips[0], SEName(g::WSYSTEM, 19));
  EXPECT_EQ(clips[8], SEName(g::WSYSTEM, 27));
  EXPECT_EQ(clips[12], SEName(g::WSYSTEM, 28));
  // The second lap reaches channel 14 with warm-up 60 and overwrites what warm-up 0 put there. The
  // lap ends at 20, so channel 21 still holds its clip from the first lap.
  EXPECT_EQ(clips[14], "");  // WSYSTEM 30 has no clip
  EXPECT_EQ(clips[20], SEName(g::WSYSTEM, 36));
  EXPECT_EQ(clips[21], SEName(g::WITEM, 0));
  EXPECT_EQ(clips[63], "");

  std::vector<std::string> sounding;
  for (const auto& s : SoundRecorder::Sounding()) sounding.push_back(s.clip);
  EXPECT_EQ(sounding, (std::vector<std::string>{"left", SEName(g::WSYSTEM, g::WDECIDE), "right"}));
  EXPECT_FLOAT_EQ(SoundRecorder::Channel(Bus::Effect, 30).volume, 0.0f);
  EXPECT_EQ(g::nsemeter, meters);  // no guard touched
}

// Kept as the game does it: the wrap from 62 is compared before it wraps, so a spared
// channel 0 is hit.
TEST_F(WarmUp, SparedEffectOnChannelZeroIsCutByTheWrap) {
  g::nsemeter.fill(100);
  g::nsenum = 62;
  g::PlayNSE(g::WSYSTEM, g::WDECIDE);
  ASSERT_EQ(g::nsenum, 0);
  g::SoundAllPreview();
  // 4..62, then 0 (cut), then 4 on: channels 1..3 are stepped over.
  EXPECT_FALSE(SoundRecorder::Channel(Bus::Effect, 0).playing);
  // Channels 4 to 62 take warm-ups 0 to 58, so channel 0 gets number 59. Numbers 60 to 66 go to
  // channels 4 to 10, which is where nsenum stops.
  EXPECT_EQ(SoundRecorder::Channel(Bus::Effect, 0).clip, SEName(g::WSYSTEM, 29));
  EXPECT_EQ(SoundRecorder::Channel(Bus::Effect, 1).clip, "");
  EXPECT_EQ(SoundRecorder::Channel(Bus::Effect, 5).clip, SEName(g::WSYSTEM, 31));
  EXPECT_EQ(g::nsenum, 10);
}

TEST_F(WarmUp, VoicesSpareTheLastVoice) {
  // Channel 0 is tried as well because the voice ring, unlike the effect ring, must spare it
  // across the wrap.
  for (int spared : {5, 0}) {
    SCOPED_TRACE(spared);
    g::StopAllVoice();
    g::vt = 40;
    // Adding 11 modulo 12 steps back one channel without going negative: 5 gives 4, and 0 gives
    // 11.
    g::voicenum = (spared + 11) % 12;
    g::PlayVoicet(g::VMSYSTEM, 7);  // the last voice, on the spared channel
    ASSERT_EQ(g::voicenum, spared);
    g::VoiceSources[(spared + 3) % 12]->SetClip(MakeClip("older"));  // still sounding
    g::VoiceSources[(spared + 3) % 12]->Play();
    g::SoundAllPreview();

    EXPECT_EQ(g::voicenumback, spared);
    const auto left = SoundRecorder::Sounding();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].bus, Bus::Voice);
    EXPECT_EQ(left[0].index, spared);
    EXPECT_EQ(left[0].clip, VoiceName(g::VMSYSTEM, 7));
    EXPECT_EQ(g::vt, 40);
    EXPECT_EQ(g::vaboss + g::vanadria + g::vaqiv, 0);
  }
}

TEST_F(WarmUp, VoiceRingPositionsAfterTheWarmUp) {
  g::voicenum = 4;
  g::PlayVoicet(g::VMSYSTEM, 7);
  g::SoundAllPreview();
  // 631 voice warm-ups over the 11 channels other than 5: 6..11, 0..4, ...
  EXPECT_EQ(g::voicenum, 9);
  const auto clips = SoundRecorder::Clips(Bus::Voice);
  // 631 is 57 laps of 11 plus 4, so the last four voices land on 6, 7, 8 and 9. Channel 10 was
  // last reached ten warm-ups before the end, hence 140 against 150.
  EXPECT_EQ(clips[9], VoiceName(g::VZAKO, 150));
  EXPECT_EQ(clips[10], VoiceName(g::VZAKO, 140));
  EXPECT_EQ(clips[6], VoiceName(g::VZAKO, 147));
  EXPECT_EQ(clips[5], VoiceName(g::VMSYSTEM, 7));
  for (int ch = 0; ch < 12; ++ch)
    if (ch != 5) {
      EXPECT_FLOAT_EQ(SoundRecorder::Channel(Bus::Voice, ch).volume, 0.0f);
    }
}

TEST_F(WarmUp, StageStartLeavesTheStageMusicReadyWithoutAnotherLoad) {
  const std::string song = "sound/bgm/song12";
  WriteWav(root(), song, 8.0);
  g::LoadBGM(song);  // the stage loading
  g::SoundAllPreview();
  ChannelState m = SoundRecorder::Channel(Bus::Music);
  EXPECT_EQ(m.clip, "bgm:3");
  EXPECT_FALSE(m.playing);
  EXPECT_EQ(g::backaudio, "loadedbgm");

  g::PlayBGM0(song, false);
  m = SoundRecorder::Channel(Bus::Music);
  EXPECT_EQ(m.clip, song);
  EXPECT_FALSE(m.playing);
  EXPECT_FLOAT_EQ(m.volume, 0.0f);
  EXPECT_EQ(g::backaudio, song);

  // With the file gone, PlayBGM can only succeed from the clip that is already loaded.
  std::filesystem::remove(root() / (song + ".wav"));
  g::StopBGM();  // the stage start
  g::PlayBGM(song, false);
  m = SoundRecorder::Channel(Bus::Music);
  EXPECT_EQ(m.clip, song);
  EXPECT_TRUE(m.playing);
  EXPECT_DOUBLE_EQ(m.time, 0.0);
  EXPECT_FLOAT_EQ(m.volume, 14.0f / 48);
}

TEST_F(WarmUp, LoadedTunesAreWarmedInTurn) {
  g::PlayBGMLoaded(1, true);
  g::PlayBGMLoaded0(2, true);
  ChannelState m = SoundRecorder::Channel(Bus::Music);
  EXPECT_EQ(m.clip, "bgm:2");
  EXPECT_FALSE(m.playing);
  EXPECT_TRUE(m.loop);
  // The loop flag set by the call before must not carry over to the last tune warmed.
  g::BGMLoadedPreview();
  m = SoundRecorder::Channel(Bus::Music);
  EXPECT_EQ(m.clip, "bgm:3");
  EXPECT_FALSE(m.loop);
  EXPECT_FALSE(m.playing);
}

TEST_F(WarmUp, BossSetOfSong37WarmsBothSlots) {
  for (auto [song, ring, last] : std::vector<std::tuple<int, int, std::string>>{
           {5, 1, VoiceName(g::VLOAD, 60)}, {37, 2, VoiceName(g::VLOADB2, 60)}}) {
    g::presentstage10 = song;
    g::voicenum = 0;
    // No channel has the number -1, so the ring advances by one per warm-up: song 5 ends on
    // channel 1 after one, song 37 on channel 2 after two.
    g::voicenumback = -1;  // nothing to spare
    g::BossVoicePreview();
    EXPECT_EQ(g::voicenum, ring) << song;
    EXPECT_EQ(SoundRecorder::Channel(Bus::Voice, ring).clip, last) << song;
  }
  EXPECT_TRUE(SoundRecorder::Sounding().empty());
}

}  // namespace
}  // namespace testing_sound
