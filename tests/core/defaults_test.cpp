// Static defaults of the global record and the constants that alias one another.
#include <gtest/gtest.h>

#include <string>

#include "core/g.h"
#include "support/game_fixture.h"
#include "stage/monos.h"

namespace {

// Every field with a default other than zero, and a sample of zero ones, is spoilt and
// then restored by the static defaults.
TEST(StaticDefaults, RestoreEveryFieldAfterARunSpoiltThem) {
  zt_test::InstallNullGame();
  // Each row ties a field's address to the value it must come back to, so one loop can spoil the
  // fields and another check them; the name only labels a failed comparison.
  struct IntField {
    const char* name;
    int* field;
    int value;
  };
  // The expected values are spelled out instead of being read before the spoiling, so a wrong
  // initialiser cannot confirm itself. A deliberate change of a default has to be made here too,
  // as with tspeed at 28 or sprpointer at -1.
  const IntField ints[] = {
      {"MenuFlag", &g::MenuFlag, 2},          {"Genngo", &g::Genngo, 1},
      {"scysao", &g::scysao, -2145},          {"jshotpointer", &g::jshotpointer, 740},
      {"tbukipointer", &g::tbukipointer, 900}, {"smaxlife", &g::smaxlife, 3},
      {"shotrapid", &g::shotrapid, 5},        {"sn", &g::sn, 130},
      {"bonusgr", &g::bonusgr, 11},           {"kha74", &g::kha74, 74},
      {"clickbombmeter", &g::clickbombmeter, 100}, {"kaikinn", &g::kaikinn, 1},
      {"kaikinnmeter", &g::kaikinnmeter, 600}, {"yourrankpointer", &g::yourrankpointer, 999999},
      {"currentrank", &g::currentrank, 999999}, {"currentplayernum", &g::currentplayernum, 999999},
      {"vloaded", &g::vloaded, -1},           {"vloadedb2", &g::vloadedb2, -1},
      {"vaqivl", &g::vaqivl, 70},             {"vanadrial", &g::vanadrial, 70},
      {"vabossl", &g::vabossl, 10},           {"tspeed", &g::tspeed, 28},
      {"smaxlifebase", &g::smaxlifebase, 3},  {"loop", &g::loop, 1},
      {"loadbackmeter", &g::loadbackmeter, -1}, {"sprpointer", &g::sprpointer, -1},
      {"timemeterall", &g::timemeterall, 0},  {"previewmeter", &g::previewmeter, 0},
      {"menutimemeter", &g::menutimemeter, 0}, {"closemeter", &g::closemeter, 0},
      {"PauseFlag", &g::PauseFlag, 0},        {"totalgetmb", &g::totalgetmb, 0},
      {"playerskill", &g::playerskill, 0},    {"psuppedmeter", &g::psuppedmeter, 0},
      {"StageStopFlag", &g::StageStopFlag, 0}, {"combometerr", &g::combometerr, 0},
      {"bgmvol", &systemdata::bgmvol, 0},     {"notesspeed", &systemdata::notesspeed, 0},
      {"judgeline", &systemdata::judgeline, 0},
  };
  // The floats need a table of their own because the pointer type differs.
  struct FloatField {
    const char* name;
    float* field;
    float value;
  };
  const FloatField floats[] = {
      {"osp", &g::osp, 3.5f},           {"backscroll", &g::backscroll, 1280.0f},
      {"kha74f", &g::kha74f, 74.0f},    {"slifemeter", &g::slifemeter, 1.0f},
      {"hatapx", &g::hatapx, 10000000.0f}, {"mspd", &g::mspd, 2.0f},
      {"bpm", &g::bpm, 126.0f},         {"backvx", &g::backvx, 3.0f},
  };
  // 12345 and -1.25 match no expected value in either table, so a field the reset skips keeps its
  // spoilt value and fails under its own name.
  for (const auto& f : ints) *f.field = 12345;
  for (const auto& f : floats) *f.field = -1.25f;
  g::playername = g::playernameback = "x";
  g::enterplayername = "typed";
  g::timenumber = "9";
  // Where arrays are spoilt, a high slot is chosen: 34 is the last of the 35 toro entries and 1345
  // the last of the 1346 records, so a reset loop that stops short is caught.
  systemdata::toro[34] = 1;
  systemdata::toroj[0] = true;
  g::songdata[49][3][3] = 5;
  g::rankingname100[7] = "y";
  g::mono[1345].onflag = 4;
  // The default parent is -1, since 0 is itself a record index; the 9 makes sure the reset really
  // writes the field.
  g::mono[1345].parent = 9;

  g::ApplyStaticDefaults();
  for (const auto& f : ints) EXPECT_EQ(*f.field, f.value) << f.name;
  for (const auto& f : floats) EXPECT_FLOAT_EQ(*f.field, f.value) << f.name;
  EXPECT_EQ(g::playername, "And1234");
  EXPECT_EQ(g::playernameback, "And1234");
  EXPECT_TRUE(g::enterplayername.empty());
  EXPECT_EQ(g::timenumber, "");
  EXPECT_EQ(systemdata::toro.size(), 35u);
  EXPECT_EQ(systemdata::toroj.size(), 35u);
  EXPECT_EQ(systemdata::toro[34], 0);
  EXPECT_FALSE(systemdata::toroj[0]);
  EXPECT_EQ(g::songdata[49][3][3], 0);
  EXPECT_EQ(g::rankingname100[7], "");
  EXPECT_EQ(g::mono[1345].onflag, 0);
  EXPECT_EQ(g::mono[1345].parent, -1);
  // ReadRecord fills both arrays whole, so their sizes fix the layout of a stage file: 10 single
  // fields + 92 + 17 = 119 integers, or 476 bytes a record. Another size here would shift every
  // later record of existing files.
  EXPECT_EQ(g::mono[1345].inputdata.size(), 92u);
  EXPECT_EQ(g::mono[1345].inputtoggle.size(), 17u);
  EXPECT_EQ(g::slcolor.size(), 11u);
  EXPECT_EQ(g::Menu, nullptr);
  EXPECT_EQ(g::ncmbclass, nullptr);
}

TEST(StaticDefaults, ConstantsAndTables) {
  // The static_asserts are checked while compiling, so a constant that drifts from its alias stops
  // the build before a test can run.
  static_assert(g::GZAKO == 30 && g::GMOVE == 30 && g::GSTART == 30 && g::GR_START == 30);
  static_assert(g::GITEM == g::GCOIN && g::GITEM == 345);
  // Pool slots are built by adding to these bases: with SPR2D_WINDOW at 1100 the closing panels at
  // +117 and +118 land on 1217 and 1218, below the pool size of 1346.
  static_assert(g::MAX_SPR2D_SHOT == 740 && g::MAX_SPR2D_TBUKI == 900 && g::SPR2D_WINDOW == 1100);
  // Records and pool objects share one index, as SetObjeAll hands the record number straight to
  // SetObje, so the two sizes must stay equal.
  static_assert(g::MAX_OBJE == 1346 && g::MAX_SPR2D == 1346 && g::MAX_WINDOW == 1346);
  static_assert(g::MAX_SPR2D_BACK12 == 724 && g::MAX_SPR2D_SHOTFIREN3 == 727);
  static_assert(g::WLONGOUT == 36 && g::WJUMP == 21 && g::WKETTEI == 31);
  static_assert(g::VLOADB2 == 16 && g::VTUTB == 29);
  EXPECT_EQ(g::kaikinndata.size(), 45u);
  // The table is checked at the edges of its runs: entries 0 to 7 hold 600 and 8 already differs,
  // 33 is the last one before the filler, and 34 to 44 all hold 999999999.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(g::kaikinndata[i], 600);
  EXPECT_EQ(g::kaikinndata[8], 800);
  EXPECT_EQ(g::kaikinndata[33], 11000);
  for (int i = 34; i < 45; ++i) EXPECT_EQ(g::kaikinndata[i], 999999999);
  EXPECT_EQ(g::tororank.size(), 36u);
  EXPECT_EQ(g::tororank[35], 0);
  EXPECT_EQ(g::dannidata[20], 330000);
  EXPECT_EQ(g::zbpx[16], 45);
  EXPECT_EQ(g::zspy[15], -6);
  // LoadFile appends directly to this prefix, so the slash must stay: song 2 at difficulty 1 gives
  // "stagedata/stage21".
  EXPECT_EQ(std::string(g::pass), "stagedata/");
  // rfind with position 0 can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(std::string(g::appurlreview).rfind("market://details?id=", 0), 0u);
  EXPECT_NE(std::string(g::appurljp).find("hl=ja"), std::string::npos);
}

}  // namespace
