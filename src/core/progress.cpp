#include "core/progress.h"

#include <array>
#include <cstddef>
#include <string>

#include "core/g.h"
#include "core/settings_store.h"
#include "online/online.h"
#include "platform/crypto.h"
#include "platform/services.h"
#include "progression/progression.h"

namespace g {

namespace {

// One entry of the progress list: its key, and how to save and load its field.
struct IntEntry {
  const char* key;
  int* field;
  int defult;
};

// The integer fields of the progress list that come before the trophies, in list order.
// The defaults of the settings are those of a first start.
IntEntry HeadEntries[] = {
    {"totalgetmb", &totalgetmb, 0},
    {"gt", &gt, 0},
    {"mem", &mem, 0},
    {"cpu", &cpu, 0},
    {"ht", &ht, 0},
    {"bgmvol", &systemdata::bgmvol, 14},
    {"sevol", &systemdata::sevol, 14},
    {"voicevol", &systemdata::voicevol, 16},
    {"tapvol", &systemdata::tapvol, 14},
    {"movespeed", &systemdata::movespeed, 8},
    {"notesspeed", &systemdata::notesspeed, 4},
    {"judgetiming", &systemdata::judgetiming, 8},
    {"judgeline", &systemdata::judgeline, 8},
    {"HazardFlag", &HazardFlag, 0},
};

// The integer fields after the identity strings, in list order ("Genngo" is apart: its
// default follows the system language).
IntEntry MiddleEntries[] = {
    {"iconpointer", &iconpointer, 0},
    {"yourrankpointer", &yourrankpointer, 999999},
    {"currentrank", &currentrank, 999999},
    {"playerskill", &playerskill, 0},
    {"danni", &danni, 0},
    {"DailyBonus", &DailyBonus, 0},
};

IntEntry TailEntries[] = {
    {"totalidoukyori", &totalidoukyori, 0},
    {"kaikinn", &kaikinn, 1},
    {"kaikinnmeter", &kaikinnmeter, 600},
    {"mademeter", &mademeter, 0},
    {"madenow", &madenow, 0},
};

int GenngoDefault() { return platform::app().systemLanguage() == "ja" ? 1 : 0; }

// A cached ranking row: the first character of the stored text is the icon letter.
void CompleteRankingRow(const std::string& stored, int skill, int* danniRow, int* iconRow,
                        std::string* name) {
  // A cached text that is not valid UTF-8 was damaged outside the game: read it as absent.
  const std::string text = platform::crypto::IsValidUtf8(stored) ? stored : std::string("a");
  *danniRow = DanniFunc(skill);
  *iconRow = IconPointerato0(platform::crypto::Utf8Prefix(text, 1));
  const std::size_t length = platform::crypto::Utf8Length(text);
  *name = length >= 2 ? platform::crypto::Utf8Substr(text, 1, length - 1) : std::string();
}

// One table of the ranking cache ("100" or "10"): each row's skill and stored text.
template <std::size_t N>
void LoadRankingTable(const std::string& table, std::array<std::array<int, N>, 3>& data,
                      std::array<std::string, N>& names) {
  const platform::Store& st = platform::store();
  for (std::size_t i = 0; i < N; ++i) {
    const std::string row = std::to_string(i);
    data[RSKILL][i] = st.GetInt("rankingdata" + table + "rskill" + row, 0);
    CompleteRankingRow(st.GetString("rankingname" + table + row, "a"), data[RSKILL][i],
                       &data[RDANNI][i], &data[RICON][i], &names[i]);
  }
}

}  // namespace

void SaveAllData() {
  for (const IntEntry& e : HeadEntries) SaveInt(e.key, *e.field);
  for (int i = 0; i < MAX_TORO; ++i) SaveInt("toro" + std::to_string(i), systemdata::toro[i]);
  SaveString("timenumber", timenumber);
  SaveString("playername", playername);
  for (const IntEntry& e : MiddleEntries) SaveInt(e.key, *e.field);
  SaveInt("Genngo", Genngo);
  for (const IntEntry& e : TailEntries) SaveInt(e.key, *e.field);
  for (int i = 0; i < 8; ++i) SaveInt("totalgetitemnum" + std::to_string(i), totalgetitemnum[i]);
  platform::store().Save();
}

void LoadAllData() {
  for (const IntEntry& e : HeadEntries) *e.field = LoadInt(e.key, e.defult);
  for (int i = 0; i < MAX_TORO; ++i) systemdata::toro[i] = LoadInt("toro" + std::to_string(i), 0);
  timenumber = LoadString("timenumber", "0");
  playername = LoadString("playername", "0");
  for (const IntEntry& e : MiddleEntries) *e.field = LoadInt(e.key, e.defult);
  Genngo = LoadInt("Genngo", GenngoDefault());
  for (const IntEntry& e : TailEntries) *e.field = LoadInt(e.key, e.defult);
  for (int i = 0; i < 8; ++i) totalgetitemnum[i] = LoadInt("totalgetitemnum" + std::to_string(i), 0);
  // The loaded skill and dan are the values before the recomputation from the best
  // records; the comparison decides whether the skill is uploaded.
  UpdatePlayerSkill();
}

void LoadAllStageData() {
  for (int s = 0; s < maxsong; ++s) {
    for (int d = 0; d < 3; ++d) {
      const std::string n = std::to_string(s) + std::to_string(d);
      songdata[s][d][SRANK] = LoadInt("SRANK" + n, -1);
      songdata[s][d][SSCORE] = LoadInt("SSCORE" + n, 0);
      songdata[s][d][SRATE] = LoadInt("SRATE" + n, 0);
    }
  }
}

void LoadRankingData() {
  LoadRankingTable("100", rankingdata100, rankingname100);
  LoadRankingTable("10", rankingdata10, rankingname10);
}

void TestInit() {}

}  // namespace g
