// Stage files: records read into g::mono, the bounds of damaged files, and the load's steps.
#include "stage_fixture.h"

namespace stage_test {
namespace {

// A record with a distinct value in every field.
Monos Distinct(int seed) {
  // Seeds ten apart keep the fields of different records from sharing values: 10 fills 11 to 19
  // and 20 fills 21 to 29. The positions are whole numbers because the file stores them as
  // integers, and py is negative to cover the sign.
  Monos m;
  m.onflag = 1;
  m.type = seed + 1;
  m.movetype = seed + 2;
  m.shottype = seed + 3;
  m.gr = seed + 4;
  m.color = seed + 5;
  m.px = float(seed + 6);
  m.py = float(-(seed + 7));
  m.number = seed + 8;
  m.parent = seed + 9;
  for (int k = 0; k < g::MAX_INPUTNUM; ++k) m.inputdata[k] = seed * 1000 + k;
  for (int k = 0; k < g::MAX_INPUTTOGGLE; ++k) m.inputtoggle[k] = (seed + k) % 2;
  return m;
}

// Compares member by member so that a failure names the field that was misread.
void ExpectRecord(const Monos& got, const Monos& want) {
  EXPECT_EQ(got.onflag, want.onflag);
  EXPECT_EQ(got.type, want.type);
  EXPECT_EQ(got.movetype, want.movetype);
  EXPECT_EQ(got.shottype, want.shottype);
  EXPECT_EQ(got.gr, want.gr);
  EXPECT_EQ(got.color, want.color);
  EXPECT_EQ(got.px, want.px);
  EXPECT_EQ(got.py, want.py);
  EXPECT_EQ(got.number, want.number);
  EXPECT_EQ(got.parent, want.parent);
  EXPECT_EQ(got.inputdata, want.inputdata);
  EXPECT_EQ(got.inputtoggle, want.inputtoggle);
}

using StageFileTest = StageTest;

// The reader returns the number of records, while g::sprpointer holds the last index: 3 and 2
// here.
TEST_F(StageFileTest, RecordsRoundTripFieldByField) {
  const std::vector<Monos> recs = {Distinct(10), Distinct(20), Distinct(30)};
  const platform::Bytes b = ToBytes(StageFile(recs));
  EXPECT_EQ(g::ReadStageFile(&b), 3);
  for (int i = 0; i < 3; ++i) ExpectRecord(g::mono[i], recs[i]);
  EXPECT_EQ(g::sprpointer, 2);
}

TEST_F(StageFileTest, LastIndexZeroHoldsOneRecordAndMinusOneNone) {
  platform::Bytes one = ToBytes(StageFile({Distinct(1)}));
  // One integer for the last index plus 119 for the record, four bytes each: 4 + 476 = 480.
  EXPECT_EQ(one.size(), 480u);
  EXPECT_EQ(g::ReadStageFile(&one), 1);
  EXPECT_EQ(g::sprpointer, 0);
  EXPECT_EQ(g::mono[0].onflag, 1);

  platform::Bytes none = ToBytes(StageFile({}, -1));
  EXPECT_EQ(g::ReadStageFile(&none), 0);
  EXPECT_EQ(g::sprpointer, -1);
  // The record read just before must be switched off too, although this file has nothing to
  // overwrite it with.
  for (const Monos& m : g::mono) ASSERT_EQ(m.onflag, 0);
}

// Loading clears onflag across the table and then overwrites just the records in the file. Entries
// 40 to 299 keep the data of the larger stage, so code must check onflag before it trusts any
// other field.
TEST_F(StageFileTest, ReloadLeavesStaleRecordsEmpty) {
  std::vector<Monos> big, small;
  for (int i = 0; i < 300; ++i) big.push_back(Enemy(1024.0f + 32 * i, 100, i));
  for (int i = 0; i < 40; ++i) small.push_back(Enemy(2048.0f, 200, 1000 + i));
  platform::Bytes b = ToBytes(StageFile(big)), s = ToBytes(StageFile(small));
  g::ReadStageFile(&b);
  g::ReadStageFile(&s);
  EXPECT_EQ(g::sprpointer, 39);
  EXPECT_EQ(g::mono[39].number, 1039);
  for (int i = 40; i < 300; ++i) {
    ASSERT_EQ(g::mono[i].onflag, 0) << i;
    ASSERT_EQ(g::mono[i].number, i) << i;  // old contents stay
  }
}

// Damaged files: a count past the table, a file shorter than its count, no file at all.
TEST_F(StageFileTest, DamagedFilesReadWhatIsThereAndNoMore) {
  std::vector<Monos> recs;
  // Three records more than the table holds: the surplus must be dropped without a write past the
  // end of g::mono.
  for (int i = 0; i < g::MAX_SPR2D + 3; ++i) recs.push_back(Enemy(1024, 0, i));
  const platform::Bytes over = ToBytes(StageFile(recs));
  EXPECT_EQ(g::ReadStageFile(&over), g::MAX_SPR2D);
  EXPECT_EQ(g::sprpointer, g::MAX_SPR2D - 1);
  EXPECT_EQ(g::mono[g::MAX_SPR2D - 1].number, g::MAX_SPR2D - 1);

  // Announces five records, holds two and a half.
  Ints v = StageFile({Distinct(1), Distinct(2), Distinct(3)}, 4);
  // Leaves the leading integer, two whole records and 60 of the third's 119 integers. A record
  // that is cut short is dropped whole, so the count is 2.
  v.resize(1 + 119 * 2 + 60);
  const platform::Bytes shorter = ToBytes(v);
  EXPECT_EQ(g::ReadStageFile(&shorter), 2);
  EXPECT_EQ(g::sprpointer, 1);
  EXPECT_EQ(g::mono[2].onflag, 0);
  EXPECT_EQ(g::mono[2].number, 2);  // the record of the file before, untouched

  const platform::Bytes negative = ToBytes({-7});
  EXPECT_EQ(g::ReadStageFile(&negative), 0);
  // Two bytes, too short even for the leading integer.
  const platform::Bytes stub = {0x01, 0x00};
  EXPECT_EQ(g::ReadStageFile(&stub), 0);
  EXPECT_EQ(g::ReadStageFile(nullptr), 0);
  EXPECT_EQ(g::sprpointer, -1);
}

TEST_F(StageFileTest, LoadFileReadsTheChosenStageAndPreparesIt) {
  // The header has to be on disk before Loadas reads it, and Loadas has to run before Load, whose
  // reset takes the tempo from it.
  WriteHeader(12, Header(126).Back(3));
  g::Loadas();
  WriteStage(121, StageFile({Enemy(1024, 300, 5), Enemy(1056, 310, 6)}));
  systemdata::judgeline = 10;
  systemdata::movespeed = 16;
  g::obje[5].onflag = 1;
  Load(12, 1);
  EXPECT_EQ(g::presentstage, 121);
  EXPECT_EQ(g::presentstage10, 12);
  EXPECT_EQ(g::mono[1].number, 6);
  EXPECT_EQ(g::sprpointer, 1);
  EXPECT_EQ(g::obje[5].onflag, 0);   // the pool is freed
  EXPECT_EQ(g::bpm, 126.0f);         // the per-stage reset ran
  // Comes from the header's Back(3), not from the stage file.
  EXPECT_EQ(g::loadbackmeter, 3);
  EXPECT_EQ(g::judgemeter, -60.0f);
  EXPECT_EQ(g::mspd, 3.0f);
  EXPECT_TRUE(platform::input().multiTouchEnabled());
  // Song 0, difficulty 2 is stagedata/stage2; without the file the stage is empty.
  Load(0, 2);
  EXPECT_EQ(g::presentstage, 2);
  EXPECT_EQ(g::sprpointer, -1);
  for (const Monos& m : g::mono) ASSERT_EQ(m.onflag, 0);
}

// The rows fit judgemeter = (8 - judgeline) * 30 and mspd = 1 + movespeed / 8. For example,
// judgeline 10 gives -60 and movespeed 4 gives 1.5, so the division must keep its fraction.
TEST_F(StageFileTest, DerivedSettingsFollowTheOptions) {
  struct Case {
    int judgeline, movespeed;
    float judgemeter, mspd;
  } cases[] = {{8, 8, 0, 2}, {-4, 0, 360, 1}, {20, 16, -360, 3}, {10, 4, -60, 1.5f}};
  for (const Case& c : cases) {
    systemdata::judgeline = c.judgeline;
    systemdata::movespeed = c.movespeed;
    g::SetJudgeTiming();
    g::SetMoveSpeed();
    EXPECT_EQ(g::judgemeter, c.judgemeter) << c.judgeline;
    EXPECT_EQ(g::mspd, c.mspd) << c.movespeed;
  }
}

}  // namespace
}  // namespace stage_test
