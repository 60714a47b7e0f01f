// Situational voice pickers with scripted draws.
#include "objects/obje.h"
#include "sound_fixture.h"

namespace testing_sound {
namespace {

using Pickers = SoundTest;
using Draws = std::vector<int>;
using Ranges = std::vector<std::pair<int, int>>;

// One row: the scripted draws handed to the generator and the damage line that must come out of
// them.
struct DrawCase {
  Draws draws;
  int line;
};

class DamageLine : public SoundTest, public ::testing::WithParamInterface<DrawCase> {};

// The first draw comes from [0, 14). Some values, 3, 11 and 13 in the table, lead to a second draw
// from [0, 10) that either keeps the line or swaps it for another.
TEST_P(DamageLine, RareLinesNeedASecondDraw) {
  g::PlayVoicet(g::VMSYSTEM, 2);
  // The running lock would refuse a polite line, so hearing the damage line shows that it
  // overrides the lock, and the later check for 0 shows that it leaves none behind.
  g::vt = 50;
  rnd().Script(GetParam().draws);
  g::DamageVoice();
  // Exhausted catches a picker that skips the second draw. One draw too many already fails inside
  // ScriptedRandom.
  EXPECT_TRUE(rnd().Exhausted());
  EXPECT_EQ(rnd().ranges.front(), std::make_pair(0, 14));
  if (rnd().ranges.size() > 1) {
    EXPECT_EQ(rnd().ranges[1], std::make_pair(0, 10));
  }
  const auto left = SoundRecorder::Sounding();  // interrupting: the other line stopped
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].clip, VoiceName(g::VMDAMAGE, GetParam().line));
  EXPECT_EQ(g::vt, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, DamageLine,
                         ::testing::Values(DrawCase{{0}, 0}, DrawCase{{2}, 2}, DrawCase{{12}, 12},
                                           DrawCase{{3, 5}, 3}, DrawCase{{3, 4}, 9},
                                           DrawCase{{11, 0}, 11}, DrawCase{{11, 1}, 11},
                                           DrawCase{{11, 2}, 10}, DrawCase{{13, 1}, 13},
                                           DrawCase{{13, 9}, 2}));

TEST_F(Pickers, ReviveLines) {
  // The two draws are the ends of the half-open range [0, 12), and the line is the draw plus 14: 0
  // gives 14 and 11 gives 25.
  for (auto [draw, line] : std::vector<std::pair<int, int>>{{0, 14}, {11, 25}}) {
    rnd().Script({draw});
    g::vt = 70;
    g::FukkatuVoice();
    EXPECT_EQ(LastVoice(), VoiceName(g::VMDAMAGE, line));
    EXPECT_EQ(g::vt, 0);
  }
  // Script replaces the pending draws but leaves the recorded ranges, so both passes show up here.
  EXPECT_EQ(rnd().ranges, (Ranges{{0, 12}, {0, 12}}));
}

TEST_F(Pickers, AtMostTwoEnemyCriesPerStageTick) {
  rnd().Script({7, 3});
  g::ZakoVoice(0);
  g::ZakoVoice(1);
  g::ZakoVoice(0);  // third: no draw, no cry, still counted
  EXPECT_TRUE(rnd().Exhausted());
  EXPECT_EQ(rnd().ranges, (Ranges{{0, 146}, {0, 5}}));
  EXPECT_EQ(g::zakovoicen, 3);
  EXPECT_TRUE(SoundRecorder::IsSounding(VoiceName(g::VZAKO, 7)));
  EXPECT_TRUE(SoundRecorder::IsSounding(VoiceName(g::VZAKO, 149)));
  EXPECT_EQ(SoundRecorder::Sounding().size(), 2u);

  // Under a running lock the cries are drawn and counted but refused.
  g::StopAllVoice();
  // The count is cleared by hand because no stage tick runs here. Left at 3, it would block the
  // cries before the lock was even consulted.
  g::zakovoicen = 0;
  g::vt = 20;
  rnd().Script({1, 2});
  g::ZakoVoice(0);
  g::ZakoVoice(0);
  EXPECT_TRUE(SoundRecorder::Sounding().empty());
  EXPECT_EQ(g::zakovoicen, 2);

  // While the ship is dying nothing is drawn or counted.
  g::vt = 0;
  g::zakovoicen = 0;
  // No draw is scripted at this point, so a draw made while this flag is set would be reported by
  // the generator as a failure.
  g::JikiDieFlag = true;
  g::ZakoVoice(0);
  EXPECT_EQ(g::zakovoicen, 0);
  EXPECT_TRUE(rnd().Exhausted());
}

// Reports one boss death per entry of colours and returns the clip each one started, or "-" for
// silence. Voices are stopped before each death so that only the new line is seen. The death count
// g::bossdien carries over between calls, so callers reset it when they want to start from the
// first line.
std::vector<std::string> DeathLines(int song, std::vector<int> colours) {
  g::presentstage10 = song;
  std::vector<std::string> said;
  for (int c : colours) {
    g::StopAllVoice();
    g::BossDieVoice(c);
    const auto s = SoundRecorder::Sounding();
    said.push_back(s.empty() ? "-" : s[0].clip);
  }
  return said;
}

TEST_F(Pickers, BossDeathLinesFollowTheDeathCount) {
  const auto V = [](int n) { return VoiceName(g::VLOAD, n); };
  const auto B = [](int n) { return VoiceName(g::VLOADB2, n); };
  // The line depends on how many deaths came before: the fifth death has no line left. Song 49
  // below uses the same colour but runs through its lines in another order.
  EXPECT_EQ(DeathLines(3, {0, 0, 0, 0, 0}), (std::vector<std::string>{V(43), V(44), V(46), V(43), "-"}));
  g::bossdien = 0;
  EXPECT_EQ(DeathLines(49, {0, 0, 0, 0}), (std::vector<std::string>{V(43), V(44), V(43), V(46)}));
  g::bossdien = 0;
  EXPECT_EQ(DeathLines(13, {7, 7, 7, 7, 7, 7, 7, 7}),
            (std::vector<std::string>{V(36), V(37), V(44), V(36), V(41), V(45), V(46), "-"}));
  // Eight deaths were reported and the last one was silent, so silence still advances the count.
  EXPECT_EQ(g::bossdien, 8);
  // A colour outside 0..7 says nothing but is counted.
  g::bossdien = 0;
  // The two invalid colours use up the first two places, so colour 1 answers here as the third
  // death.
  EXPECT_EQ(DeathLines(13, {8, -1, 1}), (std::vector<std::string>{"-", "-", V(57)}));
  // Song 37: the second boss speaks from its own set and does not advance the count.
  g::bossdien = 0;
  // Colour 6 reads the count without raising it, and its line is 35 plus the count: after one
  // death of colour 2 it says 36, after two it says 37, and asking again repeats 37.
  EXPECT_EQ(DeathLines(37, {2, 6, 2, 6, 6}),
            (std::vector<std::string>{V(47), B(36), V(48), B(37), B(37)}));
  EXPECT_EQ(g::bossdien, 2);
  g::bossdien = 0;
  // Away from song 37 the same colour speaks from the ordinary set and does advance the count,
  // hence 35 and then 36.
  EXPECT_EQ(DeathLines(9, {6, 6}), (std::vector<std::string>{V(35), V(36)}));
}

TEST_F(Pickers, BossDeathLineOverridesTheLock) {
  g::presentstage10 = 5;
  g::PlayVoicet(g::VMHOTO, 0);
  g::vt = 50;
  g::BossDieVoice(1);
  // The old lock of 50 is replaced by 100. The earlier line keeps sounding, so this line overrides
  // the lock without interrupting.
  EXPECT_EQ(g::vt, 100);
  EXPECT_TRUE(SoundRecorder::IsSounding(VoiceName(g::VLOAD, 56)));
  EXPECT_TRUE(SoundRecorder::IsSounding(VoiceName(g::VMHOTO, 0)));
}

TEST_F(Pickers, BossHitLinesWaitForAgeAndLock) {
  g::presentstage10 = 13;
  // Keeps the StageVoice calls further down clear of the timed stage lines, which could draw
  // without a script or set a lock of their own.
  g::timemeterstage = 500;
  Obje boss;
  boss.color = 2;
  boss.frametimemeter = 100;
  boss.BossDamageVoice();  // too young: no draw
  EXPECT_TRUE(rnd().ranges.empty());

  // One tick more than the refused 100, which pins the age limit between the two values.
  boss.frametimemeter = 101;
  rnd().Script({30, 31});
  boss.BossDamageVoice();
  EXPECT_EQ(LastVoice(), VoiceName(g::VLOAD, 30));
  EXPECT_EQ(g::vt, 85);
  boss.BossDamageVoice();  // drawn, refused by its own lock
  EXPECT_FALSE(SoundRecorder::IsSounding(VoiceName(g::VLOAD, 31)));
  EXPECT_EQ(rnd().ranges, (Ranges{{28, 45}, {28, 45}}));

  // Each StageVoice call takes one off the lock, so 85 calls bring it from 85 to 0 and the next
  // hit line is accepted.
  for (int t = 0; t < 85; ++t) g::StageVoice();
  rnd().Script({44});
  boss.BossDamageVoice();
  EXPECT_EQ(LastVoice(), VoiceName(g::VLOAD, 44));
}

TEST_F(Pickers, BossHitRangesByColour) {
  // Indexed by boss colour. The ranges are half-open, and the number drawn is itself the line, so
  // scripting the lower bound must produce exactly that line.
  const Ranges expected = {{31, 42}, {34, 56}, {28, 45}, {21, 33},
                           {42, 55}, {29, 36}, {26, 35}, {31, 39}};
  g::presentstage10 = 37;
  Obje boss;
  boss.frametimemeter = 500;
  for (int c = 0; c < 8; ++c) {
    boss.color = c;
    // Each line leaves a lock that would refuse the next colour's line.
    g::vt = 0;
    rnd().Script({expected[c].first});
    boss.BossDamageVoice();
    // On song 37 colour 6 is the second boss, whose lines sit in the VLOADB2 slot.
    EXPECT_EQ(LastVoice(), VoiceName(c == 6 ? g::VLOADB2 : g::VLOAD, expected[c].first)) << c;
  }
  EXPECT_EQ(rnd().ranges, expected);
  boss.color = 8;
  g::vt = 0;
  boss.BossDamageVoice();
  // Colour 8 has no range, so the number of recorded draws stays at the eight made in the loop.
  EXPECT_EQ(rnd().ranges.size(), 8u);
}

TEST_F(Pickers, MidSizeKillPraise) {
  g::presentstage10 = 3;
  const int lines[6] = {0, 8, 9, 10, 11, 12};
  Obje o;
  for (int d = 0; d < 6; ++d) {
    g::vt = 0;
    rnd().Script({d});
    o.TyuugataVoice();
    EXPECT_EQ(LastVoice(), VoiceName(g::VMHYOUKA, lines[d]));
    EXPECT_EQ(g::vt, 30);
  }
  // Remembered so that the three silent cases below can be shown to make no draw at all, which
  // silence alone would not prove.
  const size_t draws = rnd().ranges.size();
  g::StopAllVoice();
  // With the lock free, the silence that follows can only come from the conditions set next, not
  // from a refusal.
  g::vt = 0;
  g::bonusmeter = 5;
  o.TyuugataVoice();
  // Each blocking condition is undone before the next is set, so that every call is silenced by
  // one cause alone: a running bonusmeter, then the BIGNUM timer, then song 28.
  g::bonusmeter = 0;
  g::obje[g::MAX_SPR2D_LOOP].frametimemeter = g::BIGNUM;
  o.TyuugataVoice();
  g::obje[g::MAX_SPR2D_LOOP].frametimemeter = 40;
  g::presentstage10 = 28;
  o.TyuugataVoice();
  EXPECT_EQ(rnd().ranges.size(), draws);
  EXPECT_TRUE(SoundRecorder::Sounding().empty());
}

TEST_F(Pickers, BossEntryLine) {
  Obje cue;
  // The voice type is stored times ten: dividing by 10 drops the 7 and gives VLOAD back.
  cue.movetime[0] = g::VLOAD * 10 + 7;
  // The stored number is divided by 10 as well: 100509 gives 10050, which overrides the running
  // lock of 40 and leaves a lock of 50.
  cue.movetime[2] = 100509;  // lock 10050
  // A count left from an earlier boss. The entry line must clear it so that BossDieVoice starts
  // again from its first line.
  g::bossdien = 3;
  g::presentstage10 = 5;
  g::vt = 40;
  rnd().Script({1});
  cue.BossStartVoice();
  EXPECT_EQ(g::bossdien, 0);
  EXPECT_EQ(LastVoice(), VoiceName(g::VLOAD, 1));
  EXPECT_EQ(g::vt, 50);

  for (int song : {25, 3}) {  // line 0 without a draw
    g::presentstage10 = song;
    g::vt = 0;
    cue.BossStartVoice();
    EXPECT_EQ(LastVoice(), VoiceName(g::VLOAD, 0));
  }
  // Only the entry on song 5 drew. Songs 25 and 3 added no range.
  EXPECT_EQ(rnd().ranges, (Ranges{{0, 2}}));

  // A record naming no voice type says nothing.
  g::StopAllVoice();
  // Dividing by 10 gives 99. The cue's lock value still overrides a running lock, so the silence
  // comes from the type.
  cue.movetime[0] = 990;
  cue.BossStartVoice();
  EXPECT_TRUE(SoundRecorder::Sounding().empty());
}

TEST_F(Pickers, GameOverLine) {
  // This is the one game-over file in the scratch folder, so a different line number would leave
  // the slot empty.
  WriteWav(root(), "sound/voice/gameover/gameover07", 0.5);
  rnd().Script({7});
  g::LoadGameOverVoice();
  EXPECT_EQ(g::rns, 7);
  ASSERT_TRUE(g::Voice[g::VLOAD1][0]);
  EXPECT_EQ(g::Voice[g::VLOAD1][0]->path, "sound/voice/gameover/gameover07");
  EXPECT_EQ(rnd().ranges, (Ranges{{0, 44}}));
  g::PlayVoicet(g::VMHOTO, 1);
  g::GameOverVoice();
  const auto s = SoundRecorder::Sounding();
  // The line started just before is gone, so the game-over line interrupts.
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].clip, "sound/voice/gameover/gameover07");

  rnd().Script({12});  // a missing line leaves the slot empty
  g::LoadGameOverVoice();
  EXPECT_FALSE(g::Voice[g::VLOAD1][0]);
}

// One result screen: the inputs, the scripted draws, and the expected class, line, portrait and
// clip. The line can differ from the number in the clip name: game-over lines count from 100, so
// 133 belongs to gameover33.
struct ClearCase {
  int song, dif, level, rank;
  bool review;
  Draws draws;
  int cls, line, portrait;
  std::string clip;
};

class ClearLine : public SoundTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearLine, ClassLineAndPortrait) {
  const ClearCase c = GetParam();
  // Only the expected clip is written, so choosing another path leaves the slot empty and the test
  // stops at the check on the slot.
  WriteWav(root(), c.clip, 0.2);
  g::presentstage10 = c.song;
  g::songpointer = c.song;
  g::difpointer = c.dif;
  g::songdata[c.song][c.dif][g::SDIF] = c.level;
  g::rankbonus = c.rank;
  g::ReviewFlag = c.review;
  rnd().Script(c.draws);
  g::LoadClearVoice();
  // For rows without draws this adds nothing, but there an attempted draw fails in the generator,
  // which shows that class 1 needs none.
  EXPECT_TRUE(rnd().Exhausted());
  EXPECT_EQ(g::clearrankvoice, c.cls);
  EXPECT_EQ(g::rns, c.line);
  EXPECT_EQ(g::cgr, c.portrait);
  ASSERT_TRUE(g::Voice[g::VLOAD1][0]);
  EXPECT_EQ(g::Voice[g::VLOAD1][0]->path, c.clip);
  EXPECT_EQ(g::cbossf, g::IsBossSong(c.song));
}

// Neighbouring rows differ in one input to show what moves the class. On song 3 at dif 2, level 12
// gives class 0 and level 11 gives class 2. At dif 0, rank 4 stays in class 4 and rank 5 falls to
// class 5, where the line is 100 plus the draw. Song 25 keeps class 1 even at rank 6.
INSTANTIATE_TEST_SUITE_P(
    Table, ClearLine,
    ::testing::Values(
        ClearCase{5, 0, 5, 3, false, {}, 1, 47, 12, "sound/voice/clear/clear47"},
        ClearCase{33, 2, 13, 0, false, {}, 1, 45, 19, "sound/voice/clear/clear45"},
        ClearCase{25, 1, 9, 6, false, {}, 1, 50, 17, "sound/voice/clear/clear50"},
        ClearCase{3, 2, 12, 0, false, {2}, 0, 41, 4, "sound/voice/clear/clear41"},
        ClearCase{3, 2, 11, 0, false, {0}, 2, 13, 2, "sound/voice/clear/clear13"},
        ClearCase{3, 1, 11, 0, false, {14}, 3, 38, 3, "sound/voice/clear/clear38"},
        ClearCase{1, 1, 5, 0, false, {0}, 4, 1, 0, "sound/voice/clear/clear01"},
        ClearCase{3, 0, 5, 4, false, {26}, 4, 35, 5, "sound/voice/clear/clear35"},
        // rank C off the first eight boss songs: a game-over line and portrait
        ClearCase{3, 0, 5, 5, false, {22}, 5, 133, 32, "sound/voice/gameover/gameover33"},
        ClearCase{3, 0, 5, 6, false, {0}, 5, 100, 30, "sound/voice/gameover/gameover00"},
        ClearCase{37, 0, 5, 5, false, {43}, 5, 143, 34, "sound/voice/gameover/gameover43"},
        // first clear of song 17: the review line, the portrait of the drawn line
        ClearCase{17, 0, 5, 0, true, {}, 1, 51, 15, "sound/voice/clear/clear00"}));

// Checks only how wide the draw is for each kind of result. No clips are written, since the loaded
// slot is not examined.
TEST_F(Pickers, ClearDrawRangesByClass) {
  g::presentstage10 = g::songpointer = 3;
  struct { int dif, level, rank; std::pair<int, int> range; } cases[] = {
      {0, 12, 0, {0, 3}}, {2, 5, 0, {0, 11}}, {0, 5, 0, {0, 15}}, {0, 5, 2, {0, 27}},
      {0, 5, 5, {0, 44}}};
  for (const auto& c : cases) {
    g::difpointer = c.dif;
    g::songdata[3][c.dif][g::SDIF] = c.level;
    g::rankbonus = c.rank;
    // Script does not clear recorded ranges, so without this each pass would also see those of the
    // passes before it.
    rnd().ranges.clear();
    rnd().Script({0});
    g::LoadClearVoice();
    EXPECT_EQ(rnd().ranges, (Ranges{c.range}));
  }
}

TEST_F(Pickers, PortraitTable) {
  // Line number and portrait. Many entries are the two sides of a change, such as 3 and 4, 22 and
  // 23, or 123 and 124. Numbers from 100 are the game-over lines that LoadClearVoice hands out.
  const std::vector<std::pair<int, int>> table = {
      {1, 0},   {3, 0},   {4, 2},   {11, 2},  {12, 0},  {13, 2},  {19, 0},  {22, 2},
      {23, 3},  {34, 3},  {35, 5},  {36, 4},  {38, 3},  {41, 4},  {43, 14}, {44, 16},
      {45, 19}, {46, 13}, {47, 12}, {48, 18}, {50, 17}, {51, 15}, {100, 30}, {106, 30},
      {107, 31}, {123, 31}, {124, 32}, {137, 32}, {138, 33}, {140, 33}, {141, 34}, {143, 34}};
  for (auto [n, cgr] : table) EXPECT_EQ(g::ClearPortrait(n), cgr) << n;
}

TEST_F(Pickers, VolumeSampleLineIgnoresTheLock) {
  // Each row holds the draws, the expected type and line, and the second range. The first draw,
  // from [0, 9), picks the type: 0 and 4 give VMRUN, 5 and 7 VMDAMAGE, 8 VMITEM. The second is the
  // line itself, except that 3 in VMITEM becomes 17.
  const std::vector<std::tuple<Draws, int, int, std::pair<int, int>>> cases = {
      {{0, 8}, g::VMRUN, 8, {8, 45}},     {{4, 44}, g::VMRUN, 44, {8, 45}},
      {{5, 0}, g::VMDAMAGE, 0, {0, 25}},  {{7, 24}, g::VMDAMAGE, 24, {0, 25}},
      {{8, 3}, g::VMITEM, 17, {0, 17}},   {{8, 16}, g::VMITEM, 16, {0, 17}}};
  for (const auto& [draws, type, line, range] : cases) {
    g::vt = 50;
    rnd().ranges.clear();
    rnd().Script(draws);
    g::PlayVoiceRand();
    EXPECT_EQ(LastVoice(), VoiceName(type, line));
    EXPECT_EQ(rnd().ranges, (Ranges{{0, 9}, range}));
    // The lock neither refuses the sample nor changes. A forced line through PlayVoicet would have
    // replaced it.
    EXPECT_EQ(g::vt, 50);
  }
  // The sample must not set any of the three mouth counters going.
  EXPECT_EQ(g::vaboss + g::vanadria + g::vaqiv, 0);
}

}  // namespace
}  // namespace testing_sound
