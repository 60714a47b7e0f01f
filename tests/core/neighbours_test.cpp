// The least of the neighbouring subsystems that the core calls: skill, dan and rate, icon
// letters, lane input and the chart reader.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/g.h"
#include "online/online.h"
#include "progression/progression.h"
#include "rhythm/rhythm.h"
#include "support/game_fixture.h"

namespace {

using zt_test::GameFixture;

class Neighbours : public GameFixture {};

TEST_F(Neighbours, DanGradesAndIconLetters) {
  // Both sides of the first and last steps are tested: 4999 and 5000, 329999 and 330000. A
  // negative skill matches no lower step and gives 20, like the values above the top one.
  const int dan[][2] = {{0, 0}, {4999, 0}, {5000, 1}, {329999, 19}, {330000, 20}, {-5, 20}, {398000, 20}};
  for (const auto& d : dan) EXPECT_EQ(g::DanniFunc(d[0]), d[1]) << d[0];
  // Letters and numbers are inverse only for 0 to 9. Everything else collapses to "k" or 10,
  // including the empty string and a string of two letters.
  for (int i = 0; i <= 9; ++i) {
    EXPECT_EQ(g::IconPointerato0(g::IconPointer0toa(i)), i);
  }
  EXPECT_EQ(g::IconPointer0toa(10), "k");
  EXPECT_EQ(g::IconPointer0toa(-1), "k");
  EXPECT_EQ(g::IconPointerato0("k"), 10);
  EXPECT_EQ(g::IconPointerato0(""), 10);
  EXPECT_EQ(g::IconPointerato0("ab"), 10);
}

// Borders b0 = 1000, b1 = 2000 (c = 500): the rank letters and rates of the scoring table.
TEST_F(Neighbours, SkillPointRateFollowsTheBorders) {
  g::presentstage10 = 3;
  g::difpointer = 1;
  g::scoreborder[3][1] = {1000, 2000};
  // Rates are linear between steps. 1999 lies 499/500 of the way from 900 to 1000, giving 999.8;
  // below 500 a step is 1000 points wide and worth 200, so -1501 gives 299.8. Above b1 the rate
  // gains 1 per 25 points up to 1100, and at the bottom it stops at 100. The call also sets
  // rankbonus.
  const struct {
    int total, rank;
    float rate;
  } cases[] = {{2000, 0, 1000}, {1999, 1, 999.8f}, {1500, 1, 900}, {1000, 2, 800},
               {500, 3, 700},   {-500, 4, 500},    {-1500, 5, 300}, {-1501, 6, 299.8f},
               {-2500, 6, 100}, {-9000, 6, 100},   {3250, 0, 1050}, {4500, 0, 1100},
               {90000, 0, 1100}};
  for (const auto& c : cases) {
    g::totalscorebonus = c.total;
    EXPECT_FLOAT_EQ(g::SkillPointRate(), c.rate) << c.total;
    EXPECT_EQ(g::rankbonus, c.rank) << c.total;
  }
  // Borders closer than 2 apart would divide by zero; the upper border decides.
  g::scoreborder[3][1] = {2000, 2001};
  g::totalscorebonus = 2001;
  EXPECT_FLOAT_EQ(g::SkillPointRate(), 1000);
  g::totalscorebonus = 1999;
  EXPECT_FLOAT_EQ(g::SkillPointRate(), 100);
}

TEST_F(Neighbours, SkillPointsOfADamagedLevelSaturate) {
  g::presentstage = 30;
  g::difpointer = 0;
  g::scoreborder[3][0] = {1000, 2000};
  g::totalscorebonus = 0;
  g::sscore = 5000;
  // The value is stored for song 3, the tens part of stage 30. It is so large that the bonus would
  // not fit an int, and the result has to stop at INT_MAX instead of wrapping.
  g::songdata[3][0][g::SDIF] = 2000000000;
  g::EndScore();
  EXPECT_EQ(g::skillpointbonus, INT_MAX);
}

TEST_F(Neighbours, SkillSumsTheThirtyBestSongsAndUploadsOnEveryThirdRiseFromDanTen) {
  for (int s = 0; s < 40; ++s) g::songdata[s][0][g::SRATE] = 1000 + s;  // 40 songs played
  g::songdata[5][2][g::SRATE] = 9000;  // its better difficulty counts for song 5
  g::UpdatePlayerSkill();
  // Songs 11 to 39 give 29 rates, 1011 to 1039, or 29725 together; with the 9000 of song 5 that
  // makes 38725. The lowest rate still counted, 1011, becomes skillborder.
  int sum = 9000;
  for (int s = 10; s < 40; ++s) sum += s == 5 ? 0 : 1000 + s;
  sum -= 1010;  // song 10 drops out of the 30 best, song 5 comes in
  EXPECT_EQ(g::playerskill, sum);
  EXPECT_EQ(g::skillborder, 1011);
  // The list is ordered with the best entry in its last column: row 1 holds the song, row 2 the
  // difficulty that supplied the rate.
  EXPECT_EQ(g::skilllist[1][49], 5);
  EXPECT_EQ(g::skilllist[2][49], 2);

  g::songdata[0][0][g::SRATE] = 500000;
  g::UpdatePlayerSkill();
  EXPECT_EQ(g::playerskill, 398000) << "held at the cap";

  // Rises at dan 9 neither upload nor count; from dan 10 the 1st and 4th rise upload.
  g::ApplyStaticDefaults();
  g::danni = 9;
  g::songdata[0][0][g::SRATE] = 100;
  g::UpdatePlayerSkill();
  EXPECT_EQ(g::psuppedmeter, 0);
  auto& backend = static_cast<platform::MemoryBackend&>(platform::backend());
  g::ncmbclass = nullptr;
  g::CreateRecordObject();
  int uploads = 0;
  for (int rise = 1; rise <= 5; ++rise) {
    // Skills this small belong to dan 0, so danni is put back to 10 before each call. The rate
    // grows by one each round, which makes every call a rise.
    g::danni = 10;
    g::songdata[0][0][g::SRATE] = 100 + rise;
    const std::size_t before = backend.pending();
    // Replies are held back so that a request stays pending, and a larger pending count after the
    // call reveals an upload.
    backend.holdReplies = true;
    g::UpdatePlayerSkill();
    uploads += backend.pending() > before ? 1 : 0;
    EXPECT_EQ(g::psuppedmeter, rise);
  }
  EXPECT_EQ(uploads, 2);
}

TEST_F(Neighbours, LaneInputMapsTouchStartsToRegionsAndOnePress) {
  g::subcameraonflag = 1;
  const struct {
    float x, y;
    std::array<bool, 7> tap;
    int press;  // -1: none
  } cases[] = {
      {300, 100, {1, 1, 1, 0, 0, 0, 0}, 1},
      {245, 100, {1, 1, 0, 0, 0, 0, 0}, 1},
      {1034, 10, {0, 0, 0, 0, 0, 1, 1}, 6},
      {244.9f, 359, {1, 1, 0, 0, 0, 0, 0}, 0},
      {640, 360, {0, 0, 0, 0, 0, 0, 0}, -1},
  };
  // A touch may tap several neighbouring lanes but presses at most one: x = 300 taps lanes 0 to 2
  // and presses 1. The press changes from lane 0 to 1 exactly at 245, and y = 360 is already
  // outside. The touch flag has to be set again for each case because Inputs clears it.
  for (const auto& c : cases) {
    g::tpx[3] = c.x;
    g::tpy[3] = c.y;
    g::tedge[3] = true;
    g::Inputs();
    for (int k = 0; k < 7; ++k) {
      EXPECT_EQ(g::nowtap[k], c.tap[k]) << c.x << " lane " << k;
      EXPECT_EQ(g::kinput[k], k == c.press) << c.x << " lane " << k;
    }
    EXPECT_FALSE(g::tedge[3]) << "consumed, also in the upper half";
  }
  g::tlpx[0] = 500;
  g::tlpy[0] = 50;
  g::tlong[0] = true;
  g::Inputs();
  EXPECT_TRUE(g::nowlong[1] && g::nowlong[2] && g::nowlong[3]);
  EXPECT_FALSE(g::nowlong[0] || g::nowlong[4]);
  EXPECT_FALSE(g::tlong[0]);
  // No new long touch is set, so this second call must clear the lanes; a long flag lasts for one
  // call.
  g::Inputs();
  EXPECT_FALSE(g::nowlong[1]);
}

TEST_F(Neighbours, ChartReaderKeepsAtMostTheTableAndSectionsSumBeforeTheStart) {
  const auto root = std::filesystem::temp_directory_path() / ("zt_chart_" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "stagedata");
  auto write = [&](const std::string& name, const std::vector<int>& ints) {
    std::ofstream f(root / "stagedata" / name, std::ios::binary);
    for (int v : ints) {
      // Integers are written as four bytes, lowest first, independent of the machine that runs the
      // test.
      for (int k = 0; k < 4; ++k) f.put(char((unsigned(v) >> (8 * k)) & 0xff));
    }
  };
  // Two sections: countdown beats at steps 100..184 (the 8th at 184) ending at 400, and
  // beats from 1000 (the 8th at 1084) ending at 1300; one row of another kind between.
  std::vector<int> rows = {0};
  // A chart is a row count followed by triples of kind, lane and step. The count in rows[0] is
  // raised with each triple so that it stays true.
  auto row = [&](int kind, int lane, int step) {
    rows.insert(rows.end(), {kind, lane, step});
    rows[0] += 1;
  };
  for (int b = 0; b < 8; ++b) row(4, 0, 100 + 12 * b);
  row(0, 3, 300);
  row(5, 0, 400);
  for (int b = 0; b < 8; ++b) row(4, 0, 1000 + 12 * b);
  row(5, 0, 1300);
  write("fumenn21", rows);
  // The header claims 5000 rows although 2100 follow; the reader has to stop at its table size.
  std::vector<int> huge = {5000};
  for (int i = 0; i < 2100 * 3; ++i) huge.push_back(i % 7);
  write("fumenn22", huge);
  platform::resources().SetRoot(root);

  g::presentstage = 21;
  g::LoadOobje();
  EXPECT_EQ(g::oobjecount, 19);
  EXPECT_EQ(g::oobje[8][1], 3);
  g::bpm = 120;
  g::timemeterstage = 1000;  // start point after the first section only
  g::AddOtogeTime();
  EXPECT_EQ(g::maxoth, 2);
  EXPECT_EQ(g::gselect[0], 184);
  EXPECT_EQ(g::yselect[1], 1300);
  // The section starts 36 steps before its 8th beat, at 184 - 36 = 148. At 120 bpm a step is 300 /
  // 120 = 2.5 ticks, so it lasts 252 * 2.5 = 630. The second starts at (1084 - 36) * 2.5 = 2620,
  // beyond the start point of 1000, and is left out of alloth.
  EXPECT_EQ(g::oth[0], int(float(400 - 148) * 300.0f / 120.0f));
  EXPECT_EQ(g::alloth, g::oth[0]) << "the second section starts at 2620 ticks, after the start point";

  g::presentstage = 22;
  g::LoadOobje();
  EXPECT_EQ(g::oobjecount, g::MAX_OOBJE) << "a longer chart keeps the table's rows";
  std::filesystem::remove_all(root);
}

}  // namespace
