// Bulk save and load of progress, the best records and the ranking cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/progress.h"
#include "core/settings_store.h"
#include "support/game_fixture.h"
#include "platform/crypto.h"

namespace {

using zt_test::GameFixture;

class Progress : public GameFixture {};

// Runs the three loaders in one fixed order, as the program state is checked only after all of
// them. Skill and dan then follow from the best records, not from their saved values.
void LoadEverything() {
  g::LoadAllStageData();
  g::LoadAllData();
  g::LoadRankingData();
}

TEST_F(Progress, FirstStartGivesTheDefaultsOfAFirstRun) {
  for (const char* lang : {"ja", "en"}) {
    // Each language needs a fresh game; otherwise the second round would see what the first one
    // loaded.
    zt_test::InstallNullGame();
    zt_test::fakeApp().language = lang;
    LoadEverything();
    EXPECT_EQ(g::Genngo, std::string(lang) == "ja" ? 1 : 0) << lang;
    EXPECT_EQ(g::kaikinn, 1);
    EXPECT_EQ(g::kaikinnmeter, 600);
    EXPECT_EQ(g::yourrankpointer, 999999);
    EXPECT_EQ(g::currentrank, 999999);
    EXPECT_EQ(systemdata::bgmvol, 14);
    EXPECT_EQ(systemdata::sevol, 14);
    EXPECT_EQ(systemdata::voicevol, 16);
    EXPECT_EQ(systemdata::tapvol, 14);
    EXPECT_EQ(systemdata::movespeed, 8);
    EXPECT_EQ(systemdata::notesspeed, 4);
    EXPECT_EQ(systemdata::judgetiming, 8);
    EXPECT_EQ(systemdata::judgeline, 8);
    EXPECT_EQ(g::timenumber, "0");
    EXPECT_EQ(g::playername, "0");
    for (int s = 0; s < g::maxsong; ++s) {
      for (int d = 0; d < 3; ++d) {
        // An unplayed song has rank -1 because 0 is a real rank, the one given for reaching the
        // upper score border.
        EXPECT_EQ(g::songdata[s][d][g::SRANK], -1);
        EXPECT_EQ(g::songdata[s][d][g::SSCORE], 0);
        EXPECT_EQ(g::songdata[s][d][g::SRATE], 0);
      }
    }
    EXPECT_EQ(g::rankingname100[99], "");
    // A row with no entry has icon 0. This differs from a stored but empty name, which gives icon
    // 10 in the ranking test below.
    EXPECT_EQ(g::rankingdata100[g::RICON][0], 0);
    EXPECT_EQ(g::playerskill, 0);
    EXPECT_EQ(store().values().size(), 0u) << "loading never writes";
  }
}

// Sets every field of the progress list to a value of its own.
void FillProgress() {
  g::totalgetmb = 123456;
  g::gt = 2;
  g::mem = 3;
  g::cpu = 4;
  g::ht = 5;
  systemdata::bgmvol = 1;
  systemdata::sevol = 2;
  systemdata::voicevol = 3;
  systemdata::tapvol = 4;
  systemdata::movespeed = 5;
  systemdata::notesspeed = 6;
  systemdata::judgetiming = -4;
  systemdata::judgeline = 20;
  g::HazardFlag = 1;
  // Setting every third trophy makes a shifted or swapped index visible, which equal values would
  // hide.
  for (int i = 0; i < g::MAX_TORO; ++i) systemdata::toro[i] = i % 3 == 0 ? 1 : 0;
  g::timenumber = "266497456";
  // The name mixes multi-byte UTF-8 characters with a space and plain letters, so the round trip
  // covers both.
  g::playername = "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88 name";
  g::iconpointer = 7;
  g::yourrankpointer = 12;
  g::currentrank = 13;
  // A skill of 4321 does not agree with the empty best records. That lets the load test tell the
  // saved number from the recomputed one.
  g::playerskill = 4321;
  g::danni = 1;
  g::DailyBonus = 2026064;
  g::Genngo = 0;
  g::totalidoukyori = 98765;
  g::kaikinn = 8;
  g::kaikinnmeter = 1400;
  g::mademeter = 321;
  g::madenow = 77;
  for (int i = 0; i < 8; ++i) g::totalgetitemnum[i] = 100 + i;
}

TEST_F(Progress, SaveResetLoadRestoresEveryField) {
  FillProgress();
  g::SaveAllData();
  // The fields are reset between saving and loading, so a value that matches afterwards must have
  // come from the store.
  g::ApplyStaticDefaults();
  zt_test::fakeApp().language = "ja";  // the saved 0 must win over the system language
  LoadEverything();
  EXPECT_EQ(g::totalgetmb, 123456);
  EXPECT_EQ(g::gt, 2);
  EXPECT_EQ(g::mem, 3);
  EXPECT_EQ(g::cpu, 4);
  EXPECT_EQ(g::ht, 5);
  EXPECT_EQ(systemdata::bgmvol, 1);
  EXPECT_EQ(systemdata::sevol, 2);
  EXPECT_EQ(systemdata::voicevol, 3);
  EXPECT_EQ(systemdata::tapvol, 4);
  EXPECT_EQ(systemdata::movespeed, 5);
  EXPECT_EQ(systemdata::notesspeed, 6);
  EXPECT_EQ(systemdata::judgetiming, -4);
  EXPECT_EQ(systemdata::judgeline, 20);
  EXPECT_EQ(g::HazardFlag, 1);
  for (int i = 0; i < g::MAX_TORO; ++i) EXPECT_EQ(systemdata::toro[i], i % 3 == 0 ? 1 : 0) << i;
  EXPECT_EQ(g::timenumber, "266497456");
  EXPECT_EQ(g::playername, "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88 name");
  EXPECT_EQ(g::iconpointer, 7);
  EXPECT_EQ(g::yourrankpointer, 12);
  EXPECT_EQ(g::currentrank, 13);
  EXPECT_EQ(g::DailyBonus, 2026064);
  EXPECT_EQ(g::Genngo, 0);
  EXPECT_EQ(g::totalidoukyori, 98765);
  EXPECT_EQ(g::kaikinn, 8);
  EXPECT_EQ(g::kaikinnmeter, 1400);
  EXPECT_EQ(g::mademeter, 321);
  EXPECT_EQ(g::madenow, 77);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(g::totalgetitemnum[i], 100 + i);
  // The skill and dan are recomputed from the best records (none here), not kept.
  EXPECT_EQ(g::playerskillback, 4321);
  EXPECT_EQ(g::playerskill, 0);
  EXPECT_EQ(g::danni, 0);
}

TEST_F(Progress, TheStoreHoldsOnlyEncipheredKeysAndValues) {
  FillProgress();
  g::SaveAllData();
  const std::vector<std::string> plainKeys = {"totalgetmb", "bgmvol", "toro7", "timenumber",
                                              "playername", "Genngo", "totalgetitemnum3"};
  // The sum is 71 entries, in the order of FillProgress: 14 integers up to HazardFlag, 35
  // trophies, 2 strings, 6 integers from iconpointer to DailyBonus, the language, 5 counters and 8
  // item totals. A field added to the saved list changes this number.
  EXPECT_EQ(store().values().size(), std::size_t(14 + 35 + 2 + 6 + 1 + 5 + 8));
  for (const auto& [k, v] : store().values()) {
    std::string plainKey;
    ASSERT_TRUE(g::Enc::TryDecryptString(k, &plainKey)) << k;
    // Integers are stored as enciphered text too, so an entry of any other kind is an error.
    const std::string* sv = std::get_if<std::string>(&v);
    ASSERT_NE(sv, nullptr) << plainKey;
    std::string plainValue;
    EXPECT_TRUE(g::Enc::TryDecryptString(*sv, &plainValue)) << plainKey;
    // Searching for the plain names inside the enciphered key catches a key that was only partly
    // covered, for example a readable prefix.
    for (const std::string& p : plainKeys) EXPECT_EQ(k.find(p), std::string::npos);
    EXPECT_EQ(sv->find("266497456"), std::string::npos);
  }
}

TEST_F(Progress, BestRecordsAndTrophiesComeFromTheirKeys) {
  // A record key is the field name, the song number and then one digit for the difficulty.
  // "SRANK42" is song 4, difficulty 2, and "SRANK490" is song 49, difficulty 0; song 10 at
  // difficulty 0 would need "SRANK100".
  g::SaveInt("SRANK42", 3);
  g::SaveInt("SSCORE42", 555000);
  g::SaveInt("SRATE42", 9000);
  g::SaveInt("SRANK10", 2);   // song 1, difficulty 0 (not song 10)
  g::SaveInt("SRANK490", 0);  // the last song
  g::SaveInt("toro7", 1);
  LoadEverything();
  EXPECT_EQ(g::songdata[4][2][g::SRANK], 3);
  EXPECT_EQ(g::songdata[4][2][g::SSCORE], 555000);
  EXPECT_EQ(g::songdata[4][2][g::SRATE], 9000);
  EXPECT_EQ(g::songdata[1][0][g::SRANK], 2);
  EXPECT_EQ(g::songdata[10][0][g::SRANK], -1);
  EXPECT_EQ(g::songdata[49][0][g::SRANK], 0);
  EXPECT_EQ(g::songdata[4][1][g::SRANK], -1);
  EXPECT_EQ(systemdata::toro[7], 1);
  EXPECT_EQ(systemdata::toro[6], 0);
  // One song has a rate, so the sum of the best songs is that rate alone.
  EXPECT_EQ(g::playerskill, 9000) << "skill recomputed from the loaded best records";
}

TEST_F(Progress, RankingCacheRowsSplitIconLetterAndName) {
  // The first character is the icon letter and the rest the name. It is a whole UTF-8 character,
  // not a byte: the fifth case loses three bytes and keeps two intact characters. An unknown
  // letter gives icon 10, while text that is not valid UTF-8 reads like a missing entry, with icon
  // 0 and no name.
  const struct {
    const char* stored;  // nullptr: no entry
    int skill;
    int icon;
    const char* name;
  } cases[] = {
      {"cAlice", 150000, 2, "Alice"},
      {"c", 5000, 2, ""},
      {"zBob", 0, 10, "Bob"},
      {nullptr, 0, 0, ""},
      {"\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86", 4999, 10, "\xe3\x81\x84\xe3\x81\x86"},
      {"d\xc3\xa9", 330000, 3, "\xc3\xa9"},
      {"\xff\xfe", 10, 0, ""},
      {"", 20, 10, ""},
  };
  int i = 0;
  for (const auto& c : cases) {
    // The ranking cache is written under plain keys with plain values, directly in the store.
    // SaveInt would encipher both, and LoadRankingData would not find them.
    store().SetInt("rankingdata100rskill" + std::to_string(i), c.skill);
    if (c.stored) store().SetString("rankingname100" + std::to_string(i), c.stored);
    store().SetInt("rankingdata10rskill" + std::to_string(i), c.skill);
    if (c.stored) store().SetString("rankingname10" + std::to_string(i), c.stored);
    ++i;
  }
  g::LoadRankingData();
  i = 0;
  for (const auto& c : cases) {
    // This repeats only the dan steps that the listed skills need; a case with another skill may
    // need a further step here. The dan is not stored but derived from the skill.
    const int dan = c.skill >= 330000 ? 20 : c.skill >= 150000 ? 9 : c.skill >= 5000 ? 1 : 0;
    EXPECT_EQ(g::rankingdata100[g::RSKILL][i], c.skill) << i;
    EXPECT_EQ(g::rankingdata100[g::RDANNI][i], dan) << i;
    EXPECT_EQ(g::rankingdata100[g::RICON][i], c.icon) << i;
    EXPECT_EQ(g::rankingname100[i], c.name) << i;
    EXPECT_EQ(g::rankingdata10[g::RICON][i], c.icon) << i;
    EXPECT_EQ(g::rankingname10[i], c.name) << i;
    ++i;
  }
  // Nothing was stored for row 50, so it must keep the defaults even though earlier rows were
  // filled.
  EXPECT_EQ(g::rankingname100[50], "");
  EXPECT_EQ(g::rankingdata100[g::RICON][50], 0);
}

}  // namespace
