// Voices: the priority lock, the ring of 12, boss voice sets, mouth counters and the stage
// voice timeline.
#include "objects/obje.h"
#include "sound_fixture.h"

namespace testing_sound {
namespace {

using Voices = SoundTest;

bool Sounding(int type, int index) { return SoundRecorder::IsSounding(VoiceName(type, index)); }

// One call of PlayVoicet: svt is the lock argument passed in and vtBefore the lock already
// running. The rest is the expected outcome: whether the line plays, the lock afterwards, and
// whether the line already sounding is cut.
struct LockCase {
  int svt, vtBefore;
  bool plays;
  int vtAfter;
  bool stopsOthers;
};

class PriorityLock : public SoundTest, public ::testing::WithParamInterface<LockCase> {};

// Starts one line, sets the lock by hand, then asks for a second line and checks both lines and
// the lock.
TEST_P(PriorityLock, DecidesAndSetsTheLock) {
  const LockCase c = GetParam();
  g::PlayVoicet(g::VMSYSTEM, 1);  // a line already sounding
  g::vt = c.vtBefore;
  g::PlayVoicet(g::VMHOTO, 2, c.svt);
  EXPECT_EQ(Sounding(g::VMHOTO, 2), c.plays);
  EXPECT_EQ(g::vt, c.vtAfter);
  EXPECT_EQ(Sounding(g::VMSYSTEM, 1), !c.stopsOthers);
}

// Below 10000 the call is polite: it plays only when the lock is 0 or less, and then sets the lock
// to svt. From 10000 it ignores the lock and leaves svt minus 10000, so 10100 leaves 100. From
// 20000 it also stops the other voices, so 20085 leaves 85. A refused call leaves the lock as it
// was.
INSTANTIATE_TEST_SUITE_P(Table, PriorityLock,
                         ::testing::Values(LockCase{0, 0, true, 0, false},
                                           LockCase{0, 5, false, 5, false},
                                           LockCase{85, 0, true, 85, false},
                                           LockCase{85, -40, true, 85, false},
                                           LockCase{85, 1, false, 1, false},
                                           LockCase{10000, 50, true, 0, false},
                                           LockCase{10100, 50, true, 100, false},
                                           LockCase{20000, 50, true, 0, true},
                                           LockCase{20085, 0, true, 85, true}));

TEST_F(Voices, PoliteLinesInOneTick) {
  g::PlayVoicet(g::VZAKO, 1, 0);
  g::PlayVoicet(g::VZAKO, 2, 0);  // lock 0 leaves none: both cry
  // Accepted because the lock is still 0, and it sets 20. No tick passes before the next call, so
  // that one is refused.
  g::PlayVoicet(g::VMITEM, 3, 20);
  g::PlayVoicet(g::VMITEM, 4, 20);
  EXPECT_TRUE(Sounding(g::VZAKO, 1));
  EXPECT_TRUE(Sounding(g::VZAKO, 2));
  EXPECT_TRUE(Sounding(g::VMITEM, 3));
  EXPECT_FALSE(Sounding(g::VMITEM, 4));
}

// The cut applies even to a line started in the same tick, so the order of calls within a tick
// decides which of the two is heard.
TEST_F(Voices, InterruptingStopsTheLineJustStarted) {
  g::PlayVoicet(g::VMSTART, 0, 10000);
  g::PlayVoicet(g::VMDAMAGE, 3, 20000);
  const auto left = SoundRecorder::Sounding();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].clip, VoiceName(g::VMDAMAGE, 3));
  EXPECT_FLOAT_EQ(left[0].volume, 1.0f);  // voicevol 16 / 16
}

TEST_F(Voices, LockRunsOutOnlyByStageTicks) {
  g::timemeterstage = 500;  // past the timeline lines
  // An ordinary song without a speaking boss, so only the lock matters here.
  g::presentstage10 = 3;
  g::PlayVoicet(g::VLOAD, 40, 85);
  for (int t = 0; t < 200; ++t) {  // screen and pause ticks: the lock stands still
    g::CountNSEMeters();
    g::AlwaysVoice();
  }
  EXPECT_EQ(g::vt, 85);
  // 84 ticks bring the lock from 85 down to 1, which still refuses a polite line. The single tick
  // after this reaches 0 and lets the same request through.
  for (int t = 0; t < 84; ++t) g::StageVoice();
  g::PlayVoicet(g::VMHOTO, 1, 30);
  EXPECT_FALSE(Sounding(g::VMHOTO, 1));
  g::StageVoice();
  g::PlayVoicet(g::VMHOTO, 1, 30);
  EXPECT_TRUE(Sounding(g::VMHOTO, 1));
  EXPECT_EQ(g::vt, 30);
}

TEST_F(Voices, ThirteenthVoiceCutsTheFirst) {
  systemdata::voicevol = 8;
  // The ring moves on before it plays, so voice i lands on channel (i + 1) % 12: voice 11 on
  // channel 0, and voice 12 on channel 1, where it replaces voice 0. No lock is passed, so none of
  // the 13 is refused.
  for (int i = 0; i < 13; ++i) g::PlayVoicet(g::VZAKO, i);
  const auto clips = SoundRecorder::Clips(Bus::Voice);
  EXPECT_EQ(clips[1], VoiceName(g::VZAKO, 12));  // the first went to channel 1
  EXPECT_EQ(clips[2], VoiceName(g::VZAKO, 1));
  EXPECT_EQ(clips[0], VoiceName(g::VZAKO, 11));
  EXPECT_FALSE(Sounding(g::VZAKO, 0));
  EXPECT_EQ(SoundRecorder::Sounding().size(), 12u);
  // Voice volume 8 out of 16.
  EXPECT_FLOAT_EQ(SoundRecorder::Channel(Bus::Voice, 1).volume, 0.5f);
}

TEST_F(Voices, OutOfRangeIdsPlayNothingAndLockNothing) {
  g::PlayVoicet(g::VMSYSTEM, 1);
  const int ring = g::voicenum;
  // A small running lock that the forced calls below would replace if they got as far as setting
  // it.
  g::vt = 7;
  // Types just outside both ends of the table, indices just outside both ends of a valid type, and
  // one type far beyond.
  for (auto [t, i] : std::vector<std::pair<int, int>>{
           {-1, 0}, {g::MAX_VOICETYPE, 0}, {g::VLOAD, -1}, {g::VLOAD, g::MAX_VOICE}, {140, 5}}) {
    // The interrupting form is the strictest check: the range test has to come before the stop, or
    // the line already sounding would be lost.
    g::PlayVoicet(t, i, 20000);
    g::PlayVoicet(t, i, 10100);
    g::PlayVoicet(t, i);
    g::PlayVoice0(t, i);
  }
  EXPECT_EQ(g::vt, 7);
  // An unchanged ring position shows that no channel was used up by a call that plays nothing.
  EXPECT_EQ(g::voicenum, ring);
  EXPECT_TRUE(Sounding(g::VMSYSTEM, 1));
  EXPECT_EQ(g::vaboss, 0);
}

// Adds a scratch folder for each of four boss voice sets, with differing lengths so that leftovers
// of a longer set can be noticed after a shorter one is loaded.
class BossSets : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // The number is the last file of the set, not the count: cla runs from 00 to 60, which makes
    // 61 files.
    for (auto [stem, last] : std::vector<std::pair<std::string, int>>{
             {"cla", 60}, {"omber", 57}, {"garage", 49}, {"elec", 38}})
      for (int n = 0; n <= last; ++n) WriteWav(root(), Path(stem, n), 0.1);
  }
  // Numbers below 10 get a leading zero, so 5 in cla becomes cla05.
  static std::string Path(const std::string& stem, int n) {
    return "sound/voice/" + stem + "/" + stem + (n < 10 ? "0" : "") + std::to_string(n);
  }
  // Deletes a set from disk. Clips that are still there after a later Load were therefore kept in
  // memory, since reading them again would find nothing.
  void Remove(const std::string& stem) { std::filesystem::remove_all(root() / "sound/voice" / stem); }
  static void Load(int song) {
    g::presentstage10 = song;
    g::LoadVoiceAll();
  }
  // Path of the clip held in a slot, or an empty string when the slot holds none, so that both
  // cases can be compared as text.
  static std::string At(int type, int n) {
    const auto& c = g::Voice[type][n];
    return c ? c->path : "";
  }
};

TEST_F(BossSets, LoadedPerSongAndKeptAcrossSongsOfTheSameSet) {
  Load(6);
  EXPECT_TRUE(g::BossVoiceLoadFlag);
  EXPECT_EQ(g::vloaded, g::VCLA);
  EXPECT_EQ(At(g::VLOAD, 5), "sound/voice/cla/cla05");
  EXPECT_EQ(At(g::VLOAD, 60), "sound/voice/cla/cla60");
  EXPECT_EQ(At(g::VLOAD, 61), "");                       // cleared with the slot
  EXPECT_EQ(At(g::VLOAD, 70), VoiceName(g::VLOAD, 70));  // beyond the cleared entries

  Remove("cla");
  Load(9);  // same set: nothing is loaded again
  EXPECT_EQ(At(g::VLOAD, 60), "sound/voice/cla/cla60");

  Load(21);
  EXPECT_EQ(At(g::VLOAD, 57), "sound/voice/omber/omber57");
  EXPECT_EQ(At(g::VLOAD, 60), "");  // the longer set's tail was emptied

  Load(2);  // no set: the last one stays
  // The flag tells whether the current song has a set of its own, while g::vloaded keeps naming
  // the set still held in the slot.
  EXPECT_FALSE(g::BossVoiceLoadFlag);
  EXPECT_EQ(At(g::VLOAD, 0), "sound/voice/omber/omber00");
  EXPECT_EQ(g::vloaded, g::VOMBER);
}

TEST_F(BossSets, Song37LoadsItsSecondSet) {
  // Song 37 has two bosses: garage goes into VLOAD and elec into VLOADB2. Each slot remembers its
  // own loaded set.
  Load(37);
  EXPECT_EQ(At(g::VLOAD, 49), "sound/voice/garage/garage49");
  EXPECT_EQ(At(g::VLOADB2, 38), "sound/voice/elec/elec38");
  EXPECT_EQ(At(g::VLOADB2, 39), "");
  EXPECT_EQ(g::vloadedb2, g::VELEC);

  Load(29);  // "elec" into the first slot; the second stays
  EXPECT_EQ(At(g::VLOAD, 0), "sound/voice/elec/elec00");
  EXPECT_EQ(At(g::VLOADB2, 0), "sound/voice/elec/elec00");

  // garage must be read again, because song 29 replaced it in the first slot, and its files are
  // still on disk. elec is already recorded for the second slot, so the missing folder does no
  // harm.
  Remove("elec");
  Load(37);  // the first slot changes back, the second set is still held
  EXPECT_EQ(At(g::VLOAD, 0), "sound/voice/garage/garage00");
  EXPECT_EQ(At(g::VLOADB2, 38), "sound/voice/elec/elec38");
}

TEST_F(BossSets, UnknownSetLoadsTheFallbackStem) {
  EXPECT_EQ(g::VoiceSetStem(99), "bug");
  g::LoadVoice(99);
  EXPECT_TRUE(g::BossVoiceLoadFlag);
  // The requested number is recorded although no file was found, and the clips the slot held
  // before are gone.
  EXPECT_EQ(g::vloaded, 99);
  EXPECT_EQ(At(g::VLOAD, 0), "");  // no such resource
}

// One spoken line and the state expected of the three mouth counters: a boss and two companions,
// each with a length. A counter of 1 means it has just started, 0 that it is idle.
struct AnimCase {
  int song, type, index;
  int vaboss, vabossl, vabossc, vanadria, vanadrial, vaqiv, vaqivl;
};

class MouthCounters : public SoundTest, public ::testing::WithParamInterface<AnimCase> {};

TEST_P(MouthCounters, StartForTheSpeaker) {
  const AnimCase c = GetParam();
  g::presentstage10 = c.song;
  // A leftover from the second boss. Every row except that boss's own must bring it back to 0,
  // even when nobody on screen is speaking.
  g::vabossc = 1;
  // The forced form plays whatever the lock holds, so a row cannot fail because of a refusal.
  g::PlayVoicet(c.type, c.index, 10000);
  EXPECT_EQ(g::vaboss, c.vaboss);
  EXPECT_EQ(g::vabossl, c.vabossl);
  EXPECT_EQ(g::vabossc, c.vabossc);
  EXPECT_EQ(g::vanadria, c.vanadria);
  EXPECT_EQ(g::vanadrial, c.vanadrial);
  EXPECT_EQ(g::vaqiv, c.vaqiv);
  EXPECT_EQ(g::vaqivl, c.vaqivl);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MouthCounters,
    ::testing::Values(
        // song, type, index -> vaboss, vabossl, vabossc, vanadria, l, vaqiv, l
        AnimCase{37, g::VLOAD, 0, 1, 100, 0, 0, 70, 0, 70},     // garage
        AnimCase{37, g::VLOADB2, 24, 1, 50, 1, 0, 70, 0, 70},   // second boss, elec
        AnimCase{29, g::VLOADB2, 0, 0, 10, 0, 0, 70, 0, 70},    // only song 37 has one
        AnimCase{17, g::VLOAD, 1, 1, 270, 0, 0, 70, 0, 70},
        AnimCase{33, g::VLOAD, 12, 1, 350, 0, 0, 70, 0, 70},
        AnimCase{33, g::VLOAD, 7, 1, 250, 0, 0, 70, 0, 70},
        AnimCase{33, g::VLOAD, 41, 1, 50, 0, 0, 70, 0, 70},
        AnimCase{33, g::VLOAD, 13, 1, 20, 0, 0, 70, 0, 70},
        AnimCase{9, g::VLOAD, 30, 1, 50, 0, 0, 70, 0, 70},
        AnimCase{6, g::VLOAD, 0, 0, 10, 0, 0, 70, 0, 70},       // no speaking boss
        AnimCase{49, g::VLOAD, 30, 1, 100, 0, 0, 70, 0, 70},    // synth
        AnimCase{21, g::VLOAD, 56, 1, 50, 0, 0, 70, 0, 70},
        AnimCase{25, g::VLOAD, 6, 1, 100, 0, 0, 70, 0, 70},
        AnimCase{5, g::VNADRIAK, 46, 0, 10, 0, 1, 100, 0, 70},
        AnimCase{5, g::VNADRIAK, 45, 0, 10, 0, 1, 70, 0, 70},
        AnimCase{5, g::VQIVK, 53, 0, 10, 0, 0, 70, 1, 100},
        AnimCase{5, g::VQIVK, 2, 0, 10, 0, 0, 70, 1, 70},
        // tutorial captions speak through the companions
        AnimCase{0, g::VLOAD, 14, 0, 10, 0, 1, 70, 0, 70},
        AnimCase{0, g::VLOAD, 15, 0, 10, 0, 0, 70, 1, 70},
        AnimCase{0, g::VLOAD, 1, 0, 10, 0, 0, 70, 0, 70},
        AnimCase{1, g::VLOAD, 7, 0, 10, 0, 1, 70, 0, 70},
        AnimCase{1, g::VLOAD, 8, 0, 10, 0, 0, 70, 1, 70},
        AnimCase{3, g::VMHOTO, 0, 0, 10, 0, 0, 70, 0, 70}));

TEST_F(Voices, CountersEndAtTheirLengthExceptInTheTutorials) {
  g::presentstage10 = 5;
  g::PlayVoicet(g::VLOAD, 2, 10000);  // synth 2: 50 ticks
  // The counter starts at 1, so 48 ticks bring it to 49. The next tick reaches the length of 50
  // and puts it back to 0.
  for (int t = 0; t < 48; ++t) g::AlwaysVoice();
  EXPECT_EQ(g::vaboss, 49);
  g::AlwaysVoice();
  EXPECT_EQ(g::vaboss, 0);

  g::presentstage10 = 0;
  g::PlayVoicet(g::VLOAD, 3, 10000);  // a first-companion caption line
  // Far more ticks than the companion's usual length of 70: on a tutorial song the counter runs
  // on, from 1 to 151, until it is told to stop.
  for (int t = 0; t < 150; ++t) g::AlwaysVoice();
  EXPECT_EQ(g::vanadria, 151);
  // This flag ends the caption's mouth movement and is itself cleared in the same tick, so it
  // works once for each time it is set.
  g::vas = 1;
  g::AlwaysVoice();
  EXPECT_EQ(g::vanadria, 0);
  EXPECT_EQ(g::vas, 0);
}

// The song, the stage clock at the moment of the call, the scripted draws and the expected line.
struct StartLineCase {
  int song, clock;
  std::vector<int> draws;
  int line;  // -1: nothing said
};

class StartLine : public SoundTest, public ::testing::WithParamInterface<StartLineCase> {};

TEST_P(StartLine, SaidAtScrollTickTwoOnOrdinarySongs) {
  const StartLineCase c = GetParam();
  g::presentstage10 = c.song;
  g::timemeterstage = c.clock;
  g::vt = 60;  // the start line overrides a running lock
  rnd().Script(c.draws);
  g::StageVoice();
  EXPECT_TRUE(rnd().Exhausted());
  if (c.line < 0) {
    EXPECT_TRUE(SoundRecorder::Sounding().empty());
    // The ordinary countdown of one tick, from 60 to 59: a tick without a start line leaves the
    // lock otherwise alone.
    EXPECT_EQ(g::vt, 59);
  } else {
    EXPECT_EQ(LastVoice(), VoiceName(g::VMSTART, c.line));
    EXPECT_EQ(rnd().ranges.front(), std::make_pair(0, 23));
    // The forced line replaces the lock of 60 with 0, so other voices may follow at once.
    EXPECT_EQ(g::vt, 0);
  }
}

// The draw is not the line: 10 gives 11, 12 gives 5, 21 gives 4 and 22, the top of [0, 23), gives
// 14. The last row is one tick late and stays silent.
INSTANTIATE_TEST_SUITE_P(Table, StartLine,
                         ::testing::Values(StartLineCase{3, 2, {0}, 0},
                                           StartLineCase{3, 2, {10}, 11},
                                           StartLineCase{3, 2, {12}, 5},
                                           StartLineCase{3, 2, {21}, 4},
                                           StartLineCase{3, 2, {22}, 14},
                                           StartLineCase{0, 2, {9}, 9},
                                           StartLineCase{5, 2, {}, -1},   // boss song
                                           StartLineCase{6, 2, {}, -1},
                                           StartLineCase{3, 3, {}, -1}));

// Who is on screen, first for GZAKO45 and second for GZAKO46, with the draws and the voice type
// and line expected from them.
struct CompanionCase {
  int song;
  bool first, second;
  std::vector<int> draws;
  int type, line;  // type -1: nothing said
};

class CompanionLine : public SoundTest, public ::testing::WithParamInterface<CompanionCase> {};

TEST_P(CompanionLine, ChosenByWhoIsOnScreen) {
  const CompanionCase c = GetParam();
  g::presentstage10 = c.song;
  g::timemeterstage = 70;
  // A chosen line must override this lock and leave 0. In silent rows it plays no part in the
  // result, as there is nothing to refuse.
  g::vt = 30;
  // Writes the two fields directly into a pool slot, without spawning, so that no other object
  // behaviour takes part.
  auto place = [](int slot, int gr, int onflag) {
    g::obje[slot].gr = gr;
    g::obje[slot].onflag = onflag;
  };
  place(5, g::GZAKO46, 2);  // waiting objects do not count
  place(9, g::GZAKO45, 2);
  // The companions sit in widely separated slots, 640 and 12, so a search over just the start of
  // the pool would miss the first one.
  if (c.first) place(640, g::GZAKO45, 1);
  if (c.second) place(12, g::GZAKO46, 1);
  rnd().Script(c.draws);
  g::StageVoice();
  EXPECT_TRUE(rnd().Exhausted());
  // Songs 0, 1 and 6 are left out: their rows expect silence, and the presence flags are not
  // checked there.
  if (c.song >= 2 && c.song != 6) {
    EXPECT_EQ(g::nadrflag, c.first);
    EXPECT_EQ(g::qivflag, c.second);
  }
  if (c.type < 0) {
    EXPECT_TRUE(SoundRecorder::Sounding().empty());
  } else {
    EXPECT_EQ(LastVoice(), VoiceName(c.type, c.line));
    EXPECT_EQ(g::vt, 0);
  }
}

// With both on screen the first draw picks the speaker, 0 or 1, and the second the line. The same
// draw means another line when one is alone: 5 gives 23 together but 21 for the first by itself.
// Song 24 takes a single draw for speaker and line, and speaks even with nobody on screen.
INSTANTIATE_TEST_SUITE_P(
    Table, CompanionLine,
    ::testing::Values(CompanionCase{3, true, true, {0, 5}, g::VNADRIAK, 23},
                      CompanionCase{3, true, true, {1, 6}, g::VQIVK, 22},
                      CompanionCase{3, true, false, {5}, g::VNADRIAK, 21},
                      CompanionCase{3, true, false, {7}, g::VNADRIAK, 4},
                      CompanionCase{3, false, true, {6}, g::VQIVK, 20},
                      CompanionCase{3, false, true, {0}, g::VQIVK, 1},
                      CompanionCase{3, false, false, {}, -1, 0},
                      CompanionCase{24, false, false, {2}, g::VNADRIAK, 11},
                      CompanionCase{24, true, true, {0}, g::VQIVK, 17},
                      CompanionCase{24, true, true, {1}, g::VQIVK, 18},
                      CompanionCase{6, true, true, {}, -1, 0},
                      CompanionCase{1, true, true, {}, -1, 0}));

}  // namespace
}  // namespace testing_sound
