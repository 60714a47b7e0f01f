// Song headers: the layout into the per-song tables, missing, short and long files.
#include "stage_fixture.h"

namespace stage_test {
namespace {

// A header whose every integer is distinct: 1000 + its index, negative for odd indices.
Ints DistinctHeader() {
  Ints v(163);
  for (int i = 0; i < 163; ++i) v[i] = (i % 2 ? -1 : 1) * (1000 + i);
  return v;
}

using HeaderTest = StageTest;

TEST_F(HeaderTest, EveryFieldLandsInItsTableCell) {
  const Ints v = DistinctHeader();
  EXPECT_EQ(g::ReadSongHeader(7, ToBytes(v)), 163);
  EXPECT_EQ(g::songbpm[7], v[0]);
  for (int d = 0; d < 3; ++d) EXPECT_EQ(g::songdata[7][d][g::SDIF], v[1 + d]);
  EXPECT_EQ(g::stagebacknum[7], v[4]);
  EXPECT_EQ(g::endstage[7], v[5]);
  EXPECT_EQ(g::tijousety[7], v[6]);
  for (int d = 0; d < 3; ++d) {
    for (int b = 0; b < 2; ++b) EXPECT_EQ(g::scoreborder[7][d][b], v[7 + 2 * d + b]);
  }
  for (int k = 0; k < 18; ++k) EXPECT_EQ(g::stbys[7][k], float(v[13 + k]) * 0.01f) << k;
  for (int k = 0; k < 36; ++k) EXPECT_EQ(g::stbon[7][k], v[31 + k]) << k;
  for (int K = 0; K < 32; ++K) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(g::stspd[7][K][c], float(v[67 + 3 * K + c]) * 0.01f) << K;
  }
  // The best-record columns belong to the saved results, not to the header.
  EXPECT_EQ(g::songdata[7][0][g::SSCORE], 0);
  // No other row is touched.
  EXPECT_EQ(g::songbpm[6], 0);
  EXPECT_EQ(g::songbpm[8], 0);
}

TEST_F(HeaderTest, ScaledValuesAreSinglePrecisionHundredths) {
  Header h;
  h.Layer(0, 150, -35, 0).Key(0, 6000, 0, 0);
  g::ReadSongHeader(0, ToBytes(h.v));
  EXPECT_EQ(g::stbys[0][0], 1.5f);
  EXPECT_EQ(g::stbys[0][1], -35.0f * 0.01f);
  EXPECT_EQ(g::stspd[0][0][0], 60.0f);
}

TEST_F(HeaderTest, ShortHeaderFillsOnlyTheFieldsItHolds) {
  Ints v = DistinctHeader();
  // Whole integers up to the end tick, then two stray bytes of the ground height.
  platform::Bytes b = ToBytes(Ints(v.begin(), v.begin() + 6));
  b.push_back(0x7f);
  b.push_back(0x01);
  g::tijousety[3] = 55;
  EXPECT_EQ(g::ReadSongHeader(3, b), 6);
  EXPECT_EQ(g::songbpm[3], v[0]);
  EXPECT_EQ(g::endstage[3], v[5]);
  EXPECT_EQ(g::tijousety[3], 55);
  EXPECT_EQ(g::stspd[3][31][2], 0.0f);
  // Nothing at all.
  EXPECT_EQ(g::ReadSongHeader(4, {}), 0);
  EXPECT_EQ(g::songbpm[4], 0);
}

TEST_F(HeaderTest, BytesPastTheLayoutAreNotRead) {
  Ints v = DistinctHeader();
  Ints longer = v;
  for (int i = 0; i < 40; ++i) longer.push_back(424242);
  EXPECT_EQ(g::ReadSongHeader(9, ToBytes(longer)), 163);
  EXPECT_EQ(g::stspd[9][31][2], float(v[162]) * 0.01f);
  EXPECT_EQ(g::songbpm[10], 0);
}

TEST_F(HeaderTest, SongOutsideTheTablesReadsNothing) {
  EXPECT_EQ(g::ReadSongHeader(-1, ToBytes(DistinctHeader())), 0);
  EXPECT_EQ(g::ReadSongHeader(50, ToBytes(DistinctHeader())), 0);
}

// Headers at stagedata/as<song>.xlsm without leading zeros; a missing one leaves its row 0.
TEST_F(HeaderTest, LoadasReadsEveryPresentHeaderByItsPath) {
  for (int s : {0, 2, 4, 12, 49}) WriteHeader(s, Header(100 + s, 1000 + s));
  WriteBytes("as012.xlsm", ToBytes(Header(7, 7).v));  // not the name of any song
  g::Loadas();
  for (int s : {0, 2, 4, 12, 49}) {
    EXPECT_EQ(g::songbpm[s], 100 + s) << s;
    EXPECT_EQ(g::endstage[s], 1000 + s) << s;
  }
  for (int s : {1, 3, 11, 13, 48}) {
    EXPECT_EQ(g::songbpm[s], 0) << s;
    EXPECT_EQ(g::endstage[s], 0) << s;
    EXPECT_EQ(g::stbys[s][0], 0.0f) << s;
    EXPECT_EQ(g::stspd[s][0][0], 0.0f) << s;
  }
}

TEST_F(HeaderTest, OnlySongsWithAHeaderTempoAndLevelCanStart) {
  WriteHeader(1, Header(126).Level(0, 3).Level(1, 14).Level(2, 9));
  WriteHeader(2, Header(5).Level(0, 3));   // below the lowest tempo the formulas survive
  WriteHeader(4, Header(9).Level(0, 1));
  WriteHeader(6, Header(-120).Level(0, 1));
  g::Loadas();
  EXPECT_TRUE(g::StageCanStart(1, 0));
  EXPECT_FALSE(g::StageCanStart(1, 1));  // level 14: no stage
  EXPECT_TRUE(g::StageCanStart(1, 2));
  EXPECT_FALSE(g::StageCanStart(2, 0));
  EXPECT_FALSE(g::StageCanStart(3, 0));  // no header
  EXPECT_TRUE(g::StageCanStart(4, 0));
  EXPECT_FALSE(g::StageCanStart(6, 0));
  EXPECT_FALSE(g::StageCanStart(1, 3));
  EXPECT_FALSE(g::StageCanStart(-1, 0));
  EXPECT_FALSE(g::StageCanStart(50, 0));
}

}  // namespace
}  // namespace stage_test
