// The generated stage data read back through the game's own readers (g::Loadas, g::LoadFile):
// every song slot's header, and every playable difficulty's stage file and chart, against
// the rules the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/g.h"
#include "platform/services.h"
#include "sound/sound.h"
#include "stage/stage.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"
#include "tools/pack_inputs.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPack = fs::path(ZT_TEST_RESOURCES) / "stagedata";
const fs::path kAssets = fs::path(ZT_SOURCE_DIR) / "assets";

// Tempos the stage set-up has an offset for.
const std::set<int> kTableTempos = {63,  72,  81,  90,  99,  108, 117, 126, 135, 144, 153,
                                    162, 171, 180, 189, 198, 207, 216, 225, 234, 252, 270};
// Songs whose vertical factor for layer 4 must be positive. Their layers 4 and 5 are left out of
// the drift limit below.
const std::set<int> kVerticalLoopSongs = {10, 11, 12, 13, 19, 37};

// Group bands and marker groups of the stage records.
constexpr int kEnemyFirst = 30, kEnemyLast = 79, kBoss = 31;
constexpr int kItemSetFirst = 88, kItemSetLast = 97;
// These three groups and the item sets share record type 2, so the group number alone tells them
// apart.
constexpr int kContinuation = 108, kStartMarker = 109, kVoiceCue = 110;
// Shot templates run from the first bullet group to the last laser group. From kLaserFirst on,
// only colours 0 and 1 are accepted, and the shot is left out of the bullet speed figures.
constexpr int kBulletFirst = 117, kLaserFirst = 126, kLaserLast = 129;
constexpr int kBlockFirst = 10, kBlockLast = 25;
constexpr int kLoopSlots = 700;
// Common voice types a cue may name, with the last index the loading schedule fills.
const std::map<int, int> kCommonVoiceLast = {{1, 25}, {2, 23}, {3, 22}, {4, 32},  {5, 33},
                                             {6, 55}, {7, 10}, {8, 20}, {9, 32},  {10, 52},
                                             {11, 21}, {12, 54}, {13, 150}};

// Last clip of the boss voice set that the game loads for a song, -1 for none; song 37's
// second boss speaks from a second set.
int BossSetLast(int song) {
  // Cue indices are checked to be at least 0, so a last index of -1 makes a boss cue in a song
  // without a set fail.
  const int set = g::VoiceSetOfSong(song);
  return set < 0 ? -1 : g::VoiceSetLast(set);
}
int SecondBossSetLast(int song) { return song == 37 ? g::VoiceSetLast(g::VELEC) : -1; }

// Reads a file as little-endian 32-bit integers on any host. Left-over bytes at the end are
// dropped, so 10 bytes give 2 values, and a file that cannot be opened gives an empty vector. Each
// byte is widened to unsigned before shifting, because shifting a high byte by 24 in a signed int
// could overflow.
std::vector<std::int32_t> ReadInts(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int32_t> v(b.size() / 4);
  for (std::size_t i = 0; i < v.size(); ++i)
    v[i] = static_cast<std::int32_t>(std::uint32_t(b[4 * i]) | std::uint32_t(b[4 * i + 1]) << 8 |
                                     std::uint32_t(b[4 * i + 2]) << 16 | std::uint32_t(b[4 * i + 3]) << 24);
  return v;
}

// A copy of one song's values from the game's global tables. The flat arrays are grouped: borders
// by two per difficulty, stbys by three and stbon by six per background layer. Each stspd row is a
// clock value followed by the horizontal and the vertical speed at that clock.
struct Header {
  int bpm = 0;
  std::array<int, 3> levels{};
  int back = 0, endtick = 0, ground = 0;
  std::array<int, 6> borders{};
  std::array<float, 18> stbys{};
  std::array<int, 36> stbon{};
  std::array<std::array<float, 3>, 32> stspd{};
};

// The game's own readers over the pack, with the null services rooted at it.
void UsePack() {
  // Another test may have installed services with a different root, so the root is compared as
  // well as the presence of a service.
  if (!platform::Installed().resources || platform::resources().root() != fs::path(ZT_TEST_RESOURCES)) {
    zt_test::InstallNullGame(ZT_TEST_RESOURCES);
  }
}

// Song `song`'s row as g::Loadas reads it from the pack.
Header ReadHeader(int song) {
  UsePack();
  // Reloads the global tables on each call, so the result does not depend on what a previous test
  // left in them.
  g::Loadas();
  Header h;
  h.bpm = g::songbpm[song];
  for (int d = 0; d < 3; ++d) h.levels[d] = g::songdata[song][d][g::SDIF];
  h.back = g::stagebacknum[song];
  h.endtick = g::endstage[song];
  h.ground = g::tijousety[song];
  for (int d = 0; d < 3; ++d)
    for (int b = 0; b < 2; ++b) h.borders[2 * d + b] = g::scoreborder[song][d][b];
  for (int k = 0; k < 18; ++k) h.stbys[k] = g::stbys[song][k];
  for (int k = 0; k < 36; ++k) h.stbon[k] = g::stbon[song][k];
  for (int k = 0; k < 32; ++k)
    for (int c = 0; c < 3; ++c) h.stspd[k][c] = g::stspd[song][k][c];
  return h;
}

// A plain copy of one stage object, taken because the next load reuses the global pool. The arrays
// `in` and `tg` keep the game's own indices, and the checks below address them by number.
struct Record {
  int onflag, type, movetype, shottype, gr, color, px, py, number, parent;
  std::array<int, 92> in;
  std::array<int, 17> tg;
  bool Template() const { return tg[11] != 0; }
  bool Ground() const { return tg[0] != 0; }
};

// One chart entry. Kind 1 is a tap, 2 starts a long note, 3 ends it, 4 is a countdown beat and 5
// ends a section. Twelve steps make one beat.
struct Row {
  int kind, lane, step;
};

// Stage `n`'s records and chart as g::LoadFile reads them from the pack (the load reads the
// chart too, with the game's chart reader).
void ReadStage(int n, std::vector<Record>* records, std::vector<Row>* rows) {
  UsePack();
  g::Loadas();
  // LoadFile takes the stage from these two globals, so they must be set first. Stage 372 is song
  // 37, difficulty 2.
  g::songpointer = n / 10;
  g::difpointer = n % 10;
  g::LoadFile();
  // sprpointer is the index of the last record, not a count, hence the inclusive bound.
  for (int i = 0; i <= g::sprpointer; ++i) {
    const Monos& m = g::mono[i];
    Record r;
    r.onflag = m.onflag;
    r.type = m.type;
    r.movetype = m.movetype;
    r.shottype = m.shottype;
    r.gr = m.gr;
    r.color = m.color;
    // Positions lose any fraction here, which lets the grid test use integer remainders.
    r.px = static_cast<int>(m.px);
    r.py = static_cast<int>(m.py);
    r.number = m.number;
    r.parent = m.parent;
    for (int k = 0; k < 92; ++k) r.in[k] = m.inputdata[k];
    for (int k = 0; k < 17; ++k) r.tg[k] = m.inputtoggle[k];
    records->push_back(r);
  }
  // oobjecount, unlike sprpointer, is a count, so this bound is exclusive.
  for (int i = 0; i < g::oobjecount; ++i) rows->push_back({g::oobje[i][0], g::oobje[i][1], g::oobje[i][2]});
}

using Song = zt_pack::AuthoredSong;
using zt_pack::Songs;

struct Stage {
  int song, dif, bpm, endtick;
  std::vector<Record> records;
  std::vector<Row> rows;
  std::string name;
};

// Every stage loaded once: each load also prepares the stage's music, background and voices.
const std::vector<Stage>& Stages() {
  // Filled on the first call and shared by the later tests in the same process. Callers get a
  // const reference, so one test cannot alter the data another one reads.
  static const std::vector<Stage> stages = [] {
    std::vector<Stage> out;
    for (const Song& s : Songs()) {
      if (!s.present) continue;
      for (int d = 0; d < 3; ++d) {
        // Level 14 marks a difficulty that has no stage or chart file to load.
        if (s.levels[d] == 14) continue;
        const int n = s.slot * 10 + d;
        // The values follow the member order of Stage; reordering its integers would mix them up
        // without a compile error.
        Stage st{s.slot, d, s.bpm, s.endtick, {}, {}, "stage " + std::to_string(n)};
        ReadStage(n, &st.records, &st.rows);
        out.push_back(st);
      }
    }
    return out;
  }();
  return stages;
}

// Converts chart steps to ticks of 1/60 s. At 90 bpm, 12 steps are 12 * 300 / 90 = 40 ticks, which
// is one beat.
double TickOfStep(int step, int bpm) { return step * 300.0 / bpm; }

// A rhythm section as the chart lays it out: countdown beats, notes, section end.
struct Section {
  std::vector<int> countdown;
  std::vector<Row> notes;
  int end = -1;
};

// Splits a chart into its sections; every rule broken is reported against `where`.
std::vector<Section> Sections(const std::vector<Row>& chart, const std::string& where) {
  // Works on a copy, because the sort would otherwise change the order of the caller's chart.
  std::vector<Row> rows = chart;
  // Rows on the same step keep their chart order, so a long note that ends where the next one
  // starts is still read as end, then start.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.step < b.step; });
  std::vector<Section> out;
  Section cur;
  for (const Row& r : rows) {
    if (r.kind == 4) {
      // Countdown beats may only open a section, eight at most. An extra beat is still stored
      // after the report, so the section then has the wrong count and the notes after it are
      // reported too.
      if (!cur.notes.empty() || cur.countdown.size() == 8) ADD_FAILURE() << where << ": countdown beat inside a section at step " << r.step;
      cur.countdown.push_back(r.step);
    } else if (r.kind == 5) {
      cur.end = r.step;
      // Only an end row closes a section. Whatever follows starts from an empty one.
      out.push_back(cur);
      cur = Section{};
    } else {
      if (cur.countdown.size() != 8) ADD_FAILURE() << where << ": note outside a section at step " << r.step;
      cur.notes.push_back(r);
    }
  }
  // Beats or notes still held here come from a section that was opened but not closed.
  EXPECT_TRUE(cur.countdown.empty() && cur.notes.empty()) << where << ": a section without its end";
  return out;
}

// Ticks for which the chart's sections hold the stage: from each 5th countdown beat to
// its section end.
double HeldTicks(const std::vector<Row>& chart, int bpm) {
  double held = 0;
  // Charts with broken sections are reported again from here, under the name "held". A section
  // without exactly eight beats adds no time. With its 5th beat on step 96 and its end on step
  // 480, a section at 90 bpm holds 384 * 300 / 90 = 1280 ticks.
  for (const Section& s : Sections(chart, "held"))
    if (s.countdown.size() == 8) held += TickOfStep(s.end - s.countdown[4], bpm);
  return held;
}

TEST(StageDataPack, EverySongSlotHasItsFilesAndNoOthers) {
  ASSERT_EQ(Songs().size(), 50u);
  int songs = 0;
  for (const Song& s : Songs()) {
    const bool empty = s.slot >= 38 && s.slot <= 42;
    EXPECT_EQ(s.present, !empty) << "slot " << s.slot;
    const fs::path header = kPack / ("as" + std::to_string(s.slot) + ".xlsm");
    EXPECT_EQ(fs::exists(header), s.present) << header;
    if (s.present) {
      ++songs;
      // The fields of Header come to 163 values of four bytes each, which is 652 bytes. A change
      // to the header's layout has to change this number too.
      EXPECT_EQ(fs::file_size(header), 652u) << header;
    }
    for (int d = 0; d < 3; ++d) {
      const std::string n = std::to_string(s.slot * 10 + d);
      const bool playable = s.present && s.levels[d] != 14;
      // Compares existence with `playable` in both directions, so a left-over file for an
      // unplayable difficulty fails just like a missing one.
      EXPECT_EQ(fs::exists(kPack / ("stage" + n)), playable) << "stage" << n;
      EXPECT_EQ(fs::exists(kPack / ("fumenn" + n)), playable) << "fumenn" << n;
    }
  }
  EXPECT_EQ(songs, 45);
}

TEST(StageDataPack, HeadersCarryTheSongTableAndSoundScoreBorders) {
  for (const Song& s : Songs()) {
    if (!s.present) continue;
    const Header h = ReadHeader(s.slot);
    const std::string where = "song " + std::to_string(s.slot);
    EXPECT_EQ(h.bpm, s.bpm) << where;
    EXPECT_TRUE(kTableTempos.count(h.bpm)) << where << " tempo " << h.bpm;
    EXPECT_EQ(h.levels, s.levels) << where;
    EXPECT_EQ(h.back, s.back) << where;
    EXPECT_EQ(h.endtick, s.endtick) << where;
    // The tutorial songs run their dialogue to the last caption's exit.
    if (s.slot == 0) {
      EXPECT_GT(h.endtick, 6100 + 80 + 32) << where;
    }
    if (s.slot == 1) {
      EXPECT_GT(h.endtick, 2990 + 170 + 32) << where;
    }
    EXPECT_GE(h.ground, 0) << where;
    EXPECT_LT(h.ground, 200) << where;
    for (int d = 0; d < 3; ++d) {
      EXPECT_TRUE((h.levels[d] >= 1 && h.levels[d] <= 13) || h.levels[d] == 14) << where;
      // The borders of a difficulty without a stage are not checked.
      if (h.levels[d] == 14) continue;
      const int s_border = h.borders[2 * d], sss_border = h.borders[2 * d + 1];
      EXPECT_GT(s_border, 0) << where;
      // Together with the next check this leaves a whole number exactly halfway between the two
      // borders: 100 and 104 have 102, while 100 and 103 have none.
      EXPECT_GE(sss_border - s_border, 2) << where << " difficulty " << d;
      EXPECT_EQ((sss_border - s_border) % 2, 0) << where << " difficulty " << d;
    }
  }
}

// The background step and tile move over the whole stage: the scroll never stops, the
// ground stays level, the near layers stay within a tile's slack, and layers fade out and
// in again while the stage is shooting.
TEST(StageDataPack, BackgroundsScrollAndFadeWithinTheStage) {
  std::map<int, double> shooting;  // shortest scroll-clock run of a song's stages
  for (const Stage& st : Stages()) {
    // The time left for shooting once the rhythm sections are taken out. The smallest value among
    // a song's difficulties is kept, so a fade that fits into it fits into the others as well.
    const double t = st.endtick - HeldTicks(st.rows, st.bpm);
    shooting[st.song] = shooting.count(st.song) ? std::min(shooting[st.song], t) : t;
  }
  for (const auto& [song, duration] : shooting) {
    const Header h = ReadHeader(song);
    const std::string where = "song " + std::to_string(song);
    const bool vloop = kVerticalLoopSongs.count(song) > 0;
    if (vloop) {
      // Index 14 is 3 * 4 + 2, the factor that scales layer 4's vertical movement.
      EXPECT_GT(h.stbys[14], 0.0f) << where << ": the looping backdrop must move";
    } else {
      EXPECT_EQ(h.stbys[14], 0.0f) << where << ": the ground must not drift vertically";
    }
    std::array<float, 6> alpha{};
    std::array<double, 6> drift{}, maxDrift{};
    std::array<bool, 6> wasOut{}, backIn{};
    // Kept outside the clock loop on purpose: past the last speed row speedAt writes nothing, and
    // the previous speed stays in force.
    float vx = 0, vy = 0;
    auto speedAt = [&](float t, int c, float& v) {
      // Finds the first row later than t and blends linearly between it and the row before. Rows
      // of clock 100, speed 2 and clock 200, speed 4 give 3 at clock 150. The earlier row was not
      // later than t, so b - a is above zero and the division is defined.
      for (int k = 0; k < 32; ++k)
        if (h.stspd[k][0] > t) {
          // Before the first row's clock the first row's speed applies unchanged.
          if (k == 0) v = h.stspd[0][c];
          else {
            const float a = h.stspd[k - 1][0], p = h.stspd[k - 1][c], b = h.stspd[k][0], q = h.stspd[k][c];
            v = (p * (b - t) + q * (t - a)) / (b - a);
          }
          return;
        }
    };
    for (int c = 0; c <= h.endtick + 180; ++c) {
      speedAt(static_cast<float>(c), 1, vx);
      speedAt(static_cast<float>(c), 2, vy);
      // This assertion ends the whole test, so the songs after a failing one are not examined in
      // that run.
      ASSERT_GT(vx, 0.0f) << where << " clock " << c;
      for (int L = 0; L < 6; ++L) {
        // The six clock values of layer L. The layer is opaque before the first, then fades out
        // and in by turns up to the last, after which its alpha stays as it is. A full fade at
        // 0.04 a tick takes about 25 ticks.
        const int* T = &h.stbon[6 * L];
        float& a = alpha[L];
        if (c <= 0) a = 0;
        auto out = [&] { a = std::max(0.0f, a - 0.04f); };
        auto in = [&] { a = std::min(1.0f, a + 0.04f); };
        if (c < T[0]) a = 1;
        else if (c < T[1]) out();
        else if (c < T[2]) in();
        else if (c < T[3]) out();
        else if (c < T[4]) in();
        else if (c < T[5]) out();
        // A fade after the shortest shooting time does not count, since a stage that ends sooner
        // would not reach it.
        if (c <= duration) {
          if (a <= 0.0f) wasOut[L] = true;
          // Full alpha counts as a return only if the layer had been fully out before.
          if (wasOut[L] && a >= 1.0f) backIn[L] = true;
        }
        if (!vloop || L < 4) {
          // Drift adds up with its sign, so moving up and back down cancels out. The largest
          // distance from the start is what gets tested.
          drift[L] += vy * h.stbys[3 * L + 2];
          maxDrift[L] = std::max(maxDrift[L], std::abs(drift[L]));
        }
      }
    }
    int fadedAndBack = 0;
    for (int L = 0; L < 6; ++L) {
      fadedAndBack += backIn[L] ? 1 : 0;
      EXPECT_LE(maxDrift[L], 48.0) << where << " layer " << L << " drifts off its tiles";
    }
    EXPECT_GE(fadedAndBack, 1) << where << ": no layer fades out and in again";
    EXPECT_FALSE(wasOut[0]) << where << ": the farthest layer should stay";
  }
}

TEST(StageDataPack, StageRecordsStayInTheirRangesAndLinks) {
  for (const Stage& st : Stages()) {
    const std::string& where = st.name;
    const auto& recs = st.records;
    const int n = static_cast<int>(recs.size());
    ASSERT_GT(n, 0) << where;
    // Record i becomes pool object i: the records must leave the fixed slots alone.
    EXPECT_LT(n, kLoopSlots) << where;
    // Four leading bytes, then 119 four-byte values a record: ten plain fields, 92 inputs and 17
    // switches make 476 bytes.
    EXPECT_EQ(fs::file_size(kPack / ("stage" + std::to_string(st.song * 10 + st.dif))),
              4u + 476u * static_cast<unsigned>(n)) << where;
    std::vector<int> children(n, 0);
    int markers = 0, cues = 0, bossCues = 0;
    const int ground = ReadHeader(st.song).ground;
    for (int i = 0; i < n; ++i) {
      const Record& r = recs[i];
      const std::string at = where + " record " + std::to_string(i);
      EXPECT_EQ(r.onflag, 1) << at;
      EXPECT_EQ(r.movetype, 0) << at;
      EXPECT_EQ(r.shottype, 0) << at;
      for (int k = 0; k < 17; ++k) EXPECT_TRUE(r.tg[k] == 0 || r.tg[k] == 1) << at << " switch " << k;
      for (int k = 7; k <= 10; ++k) EXPECT_EQ(r.tg[k], 0) << at;
      EXPECT_EQ(r.in[62], 0) << at;
      EXPECT_EQ(r.in[90], 0) << at;
      EXPECT_GE(r.parent, -1) << at;
      EXPECT_LT(r.parent, n) << at;
      EXPECT_NE(r.parent, i) << at;
      // Expectations do not stop the loop, so the range is tested again before the parent is used
      // as an index.
      if (r.parent >= 0 && r.parent < n) ++children[r.parent];
      switch (r.type) {
        case 1:  // enemy
          EXPECT_GE(r.gr, kEnemyFirst) << at;
          EXPECT_LE(r.gr, kEnemyLast) << at;
          EXPECT_FALSE(r.Template()) << at;
          EXPECT_GE(r.color, 0) << at;
          // The first two groups carry a gun whose sheet row is the colour (+ 8).
          EXPECT_LE(r.color, r.gr <= kBoss ? 7 : 3) << at;
          EXPECT_GT(r.in[63], 0) << at << " needs hit points";
          break;
        case 3: {  // shot template, fired by its parent
          EXPECT_TRUE(r.Template()) << at;
          // An assertion rather than an expectation, because the next line indexes with the parent
          // and -1 would read before the vector.
          ASSERT_GE(r.parent, 0) << at;
          EXPECT_EQ(recs[r.parent].type, 1) << at << ": only enemies fire";
          EXPECT_GE(r.gr, kBulletFirst) << at;
          EXPECT_LE(r.gr, kLaserLast) << at;
          EXPECT_LE(r.color, r.gr >= kLaserFirst ? 1 : 3) << at;
          EXPECT_GE(r.in[82], 1) << at << " fires no bullet";
          // A template counts as scheduled through switch 4 or through any of its 16 inputs from
          // 66 to 81 being above zero.
          bool scheduled = r.tg[4] != 0;
          for (int k = 66; k < 82; ++k) {
            EXPECT_GE(r.in[k], 0) << at;
            scheduled = scheduled || r.in[k] > 0;
          }
          EXPECT_TRUE(scheduled) << at << " never fires";
          break;
        }
        case 2:  // item set or marker
          if (r.gr == kStartMarker) {
            ++markers;
            // This same switch makes Ground() true, so the start marker also goes through the
            // height check at the end of the loop.
            EXPECT_EQ(r.tg[0], 1) << at << ": the start marker must not count";
            EXPECT_EQ(r.px, 1024) << at;
          } else if (r.gr == kVoiceCue) {
            ++cues;
            const int type = r.in[14], index = r.in[17], lock = r.in[20];
            EXPECT_GE(lock, 0) << at;
            EXPECT_GE(index, 0) << at;
            if (type == g::VLOAD || type == g::VLOADB2) {
              const int last = type == g::VLOADB2 ? SecondBossSetLast(st.song) : BossSetLast(st.song);
              EXPECT_LE(index + (g::IsBossSong(st.song) && index == 0 ? 1 : 0), last) << at;
              // Cues for the second boss set are not counted, so they alone cannot satisfy the
              // boss cue check below.
              bossCues += type == g::VLOAD ? 1 : 0;
            } else {
              // Stops here for an unknown voice type, because at() on the next line would throw.
              ASSERT_TRUE(kCommonVoiceLast.count(type)) << at << " voice type " << type;
              EXPECT_LE(index, kCommonVoiceLast.at(type)) << at;
            }
          } else if (r.gr == kContinuation) {
            EXPECT_TRUE(r.Template()) << at;
            EXPECT_GE(r.parent, 0) << at;
          } else {
            EXPECT_GE(r.gr, kItemSetFirst) << at;
            EXPECT_LE(r.gr, kItemSetLast) << at;
            EXPECT_EQ(r.tg[6], 1) << at << ": an item set must end with its path";
          }
          break;
        case 4:  // block
          EXPECT_GE(r.gr, kBlockFirst) << at;
          EXPECT_LE(r.gr, kBlockLast) << at;
          EXPECT_GE(r.color, 0) << at;
          EXPECT_LE(r.color, 19) << at;
          break;
        default:
          ADD_FAILURE() << at << ": record type " << r.type;
      }
      if (r.Ground()) {
        // Heights of ground objects count from the song's ground offset. With an offset of 50, a
        // stored 700 is 650 and passes, while 40 is -10 and fails.
        const int y = r.py - ground;
        EXPECT_GE(y, 0) << at;
        EXPECT_LE(y, 720) << at;
      }
    }
    EXPECT_EQ(markers, 1) << where;
    EXPECT_GE(cues, 1) << where;
    // Holds both ways: a boss song needs at least one such cue, and another song must have none.
    EXPECT_EQ(bossCues > 0, g::IsBossSong(st.song)) << where;
    for (int i = 0; i < n; ++i) EXPECT_LE(children[i], 64) << where << " record " << i;
    for (int i = 0; i < n; ++i) {
      int hops = 0;
      // A chain without a cycle visits each record at most once, so it ends in fewer than n hops.
      // Two records naming each other would go on until hops reaches n + 1, which stops the loop
      // and fails the check.
      for (int p = recs[i].parent; p >= 0 && p < n && hops <= n; p = recs[p].parent) ++hops;
      EXPECT_LE(hops, n) << where << ": record " << i << " sits in a cycle of parents";
    }
  }
}

// Boss lines are picked by the boss part's colour; each colour's hit and death lines must
// lie inside the song's voice set.
TEST(StageDataPack, BossColoursSpeakFromTheirSongsVoiceSet) {
  const std::array<int, 8> lastLine = {46, 60, 49, 34, 57, 38, 38, 46};
  for (const Stage& st : Stages())
    for (const Record& r : st.records) {
      if (r.type != 1 || r.gr != kBoss) continue;
      // In song 37, colour 6 is the boss part that speaks from the second set.
      const bool second = st.song == 37 && r.color == 6;
      const int last = second ? SecondBossSetLast(st.song) : BossSetLast(st.song);
      EXPECT_TRUE(g::IsBossSong(st.song)) << st.name;
      EXPECT_LE(lastLine.at(r.color), last) << st.name << " boss colour " << r.color;
    }
}

TEST(StageDataPack, WavesComeOnTheBeatGridDenserAndFasterWithDifficulty) {
  std::map<int, std::array<double, 3>> density, speed;
  for (const Stage& st : Stages()) {
    // Shooting ticks turned into beats, at 3600 / bpm ticks a beat: 4000 ticks at 90 bpm are 100
    // beats.
    const double shooterBeats = (st.endtick - HeldTicks(st.rows, st.bpm)) * st.bpm / 3600.0;
    int enemies = 0;
    std::vector<double> speeds;
    for (std::size_t i = 0; i < st.records.size(); ++i) {
      const Record& r = st.records[i];
      // Selects the enemies and type 2 records whose x position stands for the time they appear.
      // Templates, ground objects and the start marker are exempt from the grid.
      const bool waits = (r.type == 1 || r.type == 2) && !r.Template() && !r.Ground() && r.gr != kStartMarker;
      if (waits) {
        // x 1024 is beat 0 and a beat is 128 pixels wide, so 32 is a quarter beat; 1184 lies at
        // beat 1.25. The lower bound needs its own check, because 992 also leaves no remainder.
        EXPECT_EQ((r.px - 1024) % 32, 0) << st.name << " record " << i << " is off the beat grid";
        EXPECT_GE(r.px, 1024) << st.name << " record " << i;
        EXPECT_LT((r.px - 1024) / 128.0, shooterBeats) << st.name << " record " << i << " comes after the end";
      }
      if (r.type == 1) ++enemies;
      // Lasers and templates without a speed are left out. An in[16] of 150 and an in[64] of 100
      // at 90 bpm give 1.5 * 1 * 10 = 15. The integer division by 9 is exact for the tempos in
      // kTableTempos.
      if (r.type == 3 && r.gr < kLaserFirst && r.in[16] > 0)
        speeds.push_back(r.in[16] / 100.0 * r.in[64] / 100.0 * (st.bpm / 9));  // pixels per tick
    }
    // With no speeds the middle element taken below would not exist.
    ASSERT_FALSE(speeds.empty()) << st.name;
    density[st.song][st.dif] = enemies / shooterBeats;
    // Only the middle element needs to be in place, so a full sort is unnecessary. For an even
    // count it is the upper of the two middle values: the third smallest of four.
    std::nth_element(speeds.begin(), speeds.begin() + speeds.size() / 2, speeds.end());
    speed[st.song][st.dif] = speeds[speeds.size() / 2];  // the typical bullet
  }
  for (const Song& s : Songs()) {
    // A missing difficulty leaves a zero in these arrays, which would spoil the strict
    // comparisons.
    if (!s.present || s.levels[2] == 14 || s.levels[0] == 14) continue;
    const auto& dn = density[s.slot];
    const auto& sp = speed[s.slot];
    EXPECT_LT(dn[0], dn[1]) << "song " << s.slot;
    EXPECT_LT(dn[1], dn[2]) << "song " << s.slot;
    EXPECT_LT(sp[0], sp[1]) << "song " << s.slot;
    EXPECT_LT(sp[1], sp[2]) << "song " << s.slot;
  }
}

TEST(StageDataPack, ChartsHoldWellFormedSectionsBeforeTheEnd) {
  for (const Stage& st : Stages()) {
    const std::string& where = st.name;
    const auto& rows = st.rows;
    // The game's reader keeps at most 2000 rows; the file must not hold more.
    EXPECT_LE(ReadInts(kPack / ("fumenn" + std::to_string(st.song * 10 + st.dif))).at(0), 2000) << where;
    int countdowns = 0;
    for (const Row& r : rows) {
      EXPECT_GE(r.kind, 1) << where;
      EXPECT_LE(r.kind, 5) << where;
      EXPECT_GE(r.lane, 0) << where;
      EXPECT_LE(r.lane, 6) << where;
      // Rows spawn 110 ticks ahead, so none may fall due in the first two seconds.
      EXPECT_GE(TickOfStep(r.step, st.bpm), 120.0) << where << " step " << r.step;
      countdowns += r.kind == 4;
    }
    // Agrees with the limit of 16 sections below, at eight beats each.
    EXPECT_LE(countdowns, 128) << where;
    const std::vector<Section> sections = Sections(rows, where);
    EXPECT_GE(sections.size(), 1u) << where;
    EXPECT_LE(sections.size(), 16u) << where;
    for (std::size_t k = 0; k < sections.size(); ++k) {
      const Section& s = sections[k];
      const std::string at = where + " section " + std::to_string(k);
      // Must stop the test when the count is wrong, as the lines below index the countdown up to
      // 7.
      ASSERT_EQ(s.countdown.size(), 8u) << at;
      // One beat, or 12 steps, lies between neighbouring countdown rows.
      for (int i = 1; i < 8; ++i) EXPECT_EQ(s.countdown[i] - s.countdown[i - 1], 12) << at;
      // The last note and the section end leave time for the shutter and the results.
      EXPECT_LT(TickOfStep(s.end, st.bpm) + 60, st.endtick) << at;
      std::set<int> lanes;
      int taps = 0, longs = 0;
      std::map<int, int> open;  // lane -> step of the long note's start
      // Lanes already used on each step of this section. Long-note ends are entered as well, so
      // they must keep their distance from other notes too.
      std::map<int, std::vector<int>> together;
      for (const Row& r : s.notes) {
        lanes.insert(r.lane);
        EXPECT_GT(r.step, s.countdown[7]) << at << ": a note before the count-in is over";
        EXPECT_LT(r.step, s.end) << at;
        if (r.kind == 1) ++taps;
        if (r.kind == 2) {
          // An overlap is reported and the newer start then replaces the older one.
          EXPECT_FALSE(open.count(r.lane)) << at << ": long notes overlap on lane " << r.lane;
          open[r.lane] = r.step;
          ++longs;
        } else if (open.count(r.lane)) {
          EXPECT_EQ(r.kind, 3) << at << ": a note inside a held long note on lane " << r.lane;
          // The lane is freed even when the row was of the wrong kind, so the real end that
          // follows is reported as one without a start.
          open.erase(r.lane);
        } else {
          EXPECT_NE(r.kind, 3) << at << ": a long-note end without its start";
        }
        // One press takes the notes of its own and the two neighbouring lanes.
        for (int other : together[r.step]) EXPECT_GE(std::abs(other - r.lane), 3) << at << " step " << r.step;
        // Added after the comparison, so a note is not measured against itself. Lanes 0, 3 and 6
        // may share a step; 2 and 4 may not.
        together[r.step].push_back(r.lane);
      }
      EXPECT_TRUE(open.empty()) << at << ": a long note that never ends";
      // Lanes were checked to lie between 0 and 6, so seven different ones mean that each lane is
      // used.
      EXPECT_EQ(lanes.size(), 7u) << at;
      EXPECT_GE(taps, 1) << at;
      EXPECT_GE(longs, 1) << at;
    }
  }
}

TEST(StageDataPack, GenerationIsRepeatableAndQuick) {
  const fs::path tool = fs::path(ZT_TEST_RESOURCES).parent_path() / "tools" / "stagedata" / "zt_stagedata";
  ASSERT_TRUE(fs::exists(tool)) << tool;
  const zt_test::TempDir dir;
  const fs::path& out = dir.path();
  const std::string cmd = "\"" + tool.string() + "\" \"" + kAssets.string() + "\" \"" + out.string() + "\"";
  // A steady clock is not moved by changes to the system time, which could otherwise distort the
  // measured run.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 30.0);
  // Directory iteration has no fixed order, so the names go into sets before they are compared.
  std::set<std::string> built, again;
  for (const auto& e : fs::directory_iterator(kPack)) built.insert(e.path().filename().string());
  for (const auto& e : fs::directory_iterator(out)) again.insert(e.path().filename().string());
  EXPECT_EQ(built, again);
  // Comparing inside EXPECT_TRUE keeps a failure message down to the file name; EXPECT_EQ would
  // print both files' contents.
  for (const std::string& name : again) EXPECT_TRUE(zt_pack::FileBytes(kPack / name) == zt_pack::FileBytes(out / name)) << name << " differs";
}

}  // namespace
