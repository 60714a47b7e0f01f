#pragma once
// A damaged saved-settings store fed to the loaders: every entry of the progress list, a
// sample of best records and the ranking cache are filled from the input bytes, valid or
// damaged in several ways, then loaded. Each loaded value is checked against what an
// independent reading of the stored bytes gives: the value when it is whole, the caller's
// default when it is damaged. Shared by the libFuzzer target and the always-run test.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/g.h"
#include "core/progress.h"
#include "core/settings_store.h"
#include "platform/crypto.h"
#include "platform/services.h"

namespace zt_fuzz {

class Bytes {
 public:
  Bytes(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
  std::uint8_t U8() { return i_ < n_ ? d_[i_++] : 0; }
  std::int32_t I32() {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = v << 8 | U8();
    return std::int32_t(v);
  }
  std::string Text() {
    const int len = U8() % 24;
    std::string s;
    for (int k = 0; k < len; ++k) s += char(U8());
    return s;
  }

 private:
  const std::uint8_t* d_;
  std::size_t n_, i_ = 0;
};

// The integer reading of the saved settings, written apart from the game's own.
inline bool OracleInt(const std::string& text, int* out) {
  std::size_t b = 0, e = text.size();
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (b < e && space(text[b])) ++b;
  while (e > b && space(text[e - 1])) --e;
  std::string t = text.substr(b, e - b);
  if (t.empty()) return false;
  std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  if (i == t.size() || t.size() - i > 11) return false;
  for (std::size_t k = i; k < t.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
  }
  const long long v = std::strtoll(t.c_str(), nullptr, 10);
  if (v < -2147483648LL || v > 2147483647LL) return false;
  *out = int(v);
  return true;
}

class FixedApp : public platform::App {
 public:
  std::string systemLanguage() const override { return "ja"; }
};

inline void InstallServices() {
  platform::Services s = platform::NullServices();
  s.app = std::make_unique<FixedApp>();
  platform::Install(std::move(s));
}

// What one stored entry reads as: absent, text (when `readable`), or damaged.
struct Stored {
  bool present = false;
  bool readable = false;
  std::string plain;
};

// Writes one enciphered entry in one of six ways chosen by the input.
inline Stored WriteEntry(Bytes& in, const std::string& key) {
  platform::Store& st = platform::store();
  const std::string ekey = g::Enc::EncryptString(key);
  Stored s;
  switch (in.U8() % 6) {
    case 0:
      st.DeleteKey(ekey);
      return s;
    case 1: {  // a whole decimal value
      s.plain = std::to_string(in.I32());
      st.SetString(ekey, g::Enc::EncryptString(s.plain));
      break;
    }
    case 2: {  // any text, enciphered
      s.plain = in.Text();
      st.SetString(ekey, g::Enc::EncryptString(s.plain));
      break;
    }
    case 3: {  // raw text where cipher text belongs
      st.SetString(ekey, in.Text());
      break;
    }
    case 4: {  // an entry of the wrong kind
      st.SetInt(ekey, in.I32());
      s.present = true;
      return s;
    }
    default: {  // valid Base64 of bytes that are no cipher text of ours
      const std::string raw = in.Text();
      st.SetString(ekey, platform::crypto::Base64Encode(platform::crypto::ToBytes(raw)));
      break;
    }
  }
  s.present = true;
  const std::string stored = st.GetString(ekey, "");
  std::string plain;
  s.readable = !stored.empty() && g::Enc::TryDecryptString(stored, &plain) &&
               platform::crypto::IsValidUtf8(plain);
  if (s.readable) s.plain = plain;
  return s;
}

inline int ExpectInt(const Stored& s, int defult) {
  int v = 0;
  if (s.readable && OracleInt(s.plain, &v)) return v;
  return defult;
}

inline std::string ExpectString(const Stored& s, const std::string& defult) {
  return s.readable ? s.plain : defult;
}

// Runs one case; returns "" when every loaded value is as expected, else what differs.
inline std::string RunStoreCase(const std::uint8_t* data, std::size_t size) {
  InstallServices();
  g::ApplyStaticDefaults();
  Bytes in(data, size);
  struct IntKey {
    std::string key;
    int* field;
    int defult;
  };
  std::vector<IntKey> ints = {
      {"totalgetmb", &g::totalgetmb, 0},       {"gt", &g::gt, 0},
      {"mem", &g::mem, 0},                     {"cpu", &g::cpu, 0},
      {"ht", &g::ht, 0},                       {"bgmvol", &systemdata::bgmvol, 14},
      {"sevol", &systemdata::sevol, 14},       {"voicevol", &systemdata::voicevol, 16},
      {"tapvol", &systemdata::tapvol, 14},     {"movespeed", &systemdata::movespeed, 8},
      {"notesspeed", &systemdata::notesspeed, 4}, {"judgetiming", &systemdata::judgetiming, 8},
      {"judgeline", &systemdata::judgeline, 8}, {"HazardFlag", &g::HazardFlag, 0},
      {"iconpointer", &g::iconpointer, 0},     {"yourrankpointer", &g::yourrankpointer, 999999},
      {"currentrank", &g::currentrank, 999999}, {"DailyBonus", &g::DailyBonus, 0},
      {"Genngo", &g::Genngo, 1},               {"totalidoukyori", &g::totalidoukyori, 0},
      {"kaikinn", &g::kaikinn, 1},             {"kaikinnmeter", &g::kaikinnmeter, 600},
      {"mademeter", &g::mademeter, 0},         {"madenow", &g::madenow, 0},
  };
  for (int i = 0; i < g::MAX_TORO; ++i) ints.push_back({"toro" + std::to_string(i), &systemdata::toro[i], 0});
  for (int i = 0; i < 8; ++i) {
    ints.push_back({"totalgetitemnum" + std::to_string(i), &g::totalgetitemnum[i], 0});
  }
  for (int k = 0; k < 6; ++k) {  // best records of a few songs the input picks
    const int s = in.U8() % g::maxsong, d = in.U8() % 3;
    const std::string n = std::to_string(s) + std::to_string(d);
    ints.push_back({"SRANK" + n, &g::songdata[s][d][g::SRANK], -1});
    ints.push_back({"SSCORE" + n, &g::songdata[s][d][g::SSCORE], 0});
    ints.push_back({"SRATE" + n, &g::songdata[s][d][g::SRATE], 0});
  }
  std::vector<Stored> stored;
  for (const IntKey& k : ints) stored.push_back(WriteEntry(in, k.key));
  // Later writes of the same key win; the expectation follows the last one.
  const Stored timenumber = WriteEntry(in, "timenumber");
  const Stored playername = WriteEntry(in, "playername");
  // The plain ranking cache: any bytes as names.
  std::vector<std::string> names;
  for (int i = 0; i < 10; ++i) {
    names.push_back(in.Text());
    platform::store().SetString("rankingname10" + std::to_string(i), names.back());
    platform::store().SetInt("rankingdata10rskill" + std::to_string(i), in.I32());
  }

  g::LoadAllStageData();
  g::LoadAllData();
  g::LoadRankingData();

  for (std::size_t i = 0; i < ints.size(); ++i) {
    // Keys picked twice: only the last write counts.
    bool last = true;
    for (std::size_t j = i + 1; j < ints.size(); ++j) last = last && ints[j].key != ints[i].key;
    if (!last) continue;
    const int want = ExpectInt(stored[i], ints[i].defult);
    if (*ints[i].field != want) {
      return ints[i].key + ": loaded " + std::to_string(*ints[i].field) + ", expected " + std::to_string(want);
    }
  }
  if (g::timenumber != ExpectString(timenumber, "0")) return "timenumber: " + g::timenumber;
  if (g::playername != ExpectString(playername, "0")) return "playername: " + g::playername;
  for (int i = 0; i < 10; ++i) {
    const std::string& n = names[i];
    std::string wantName;
    int wantIcon = 0;
    if (platform::crypto::IsValidUtf8(n)) {
      const std::string first = platform::crypto::Utf8Prefix(n, 1);
      wantIcon = first.size() == 1 && first[0] >= 'a' && first[0] <= 'j' ? first[0] - 'a' : 10;
      const std::size_t len = platform::crypto::Utf8Length(n);
      if (len >= 2) wantName = platform::crypto::Utf8Substr(n, 1, len - 1);
    }
    if (g::rankingname10[i] != wantName || g::rankingdata10[g::RICON][i] != wantIcon) {
      return "ranking row " + std::to_string(i) + ": '" + g::rankingname10[i] + "'";
    }
    if (g::rankingdata10[g::RDANNI][i] < 0 || g::rankingdata10[g::RDANNI][i] > 20) {
      return "ranking dan out of range";
    }
  }
  return "";
}

}  // namespace zt_fuzz
