// The enciphered saved settings: cipher answers and lengths, the integer parse, damaged
// entries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "build_settings.h"
#include "core/settings_store.h"
#include "support/game_fixture.h"
#include "platform/crypto.h"

namespace {

namespace crypto = platform::crypto;
using zt_test::GameFixture;

// The known answers hold for one passphrase and salt. A build with its own settings skips that
// test, while the others work with any pair.
bool DefaultBuildSettings() {
  return std::strcmp(ZT_SETTINGS_PASS, "Zq7mKd2Rt9VxLp4Wn8Hc") == 0 &&
         std::strcmp(ZT_SETTINGS_SALT, "Fb3Yj6Gs1Qe5Ua0Mz7Tk") == 0;
}

// Two upper-case digits per byte, high half first, to match the form of the expected texts.
std::string Hex(const platform::Bytes& b) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (auto c : b) {
    s += d[c >> 4];
    s += d[c & 15];
  }
  return s;
}

class SettingsStore : public GameFixture {};

// Answers computed with the OpenSSL command line (PBKDF2-HMAC-SHA1, 100 iterations, 48
// bytes; AES-256-CBC with PKCS#7) from the build's default passphrase and salt.
TEST_F(SettingsStore, CipherMatchesKnownAnswers) {
  if (!DefaultBuildSettings()) GTEST_SKIP() << "the build uses its own cipher settings";
  platform::Bytes key, iv;
  // Sizes are given in bits: 256 gives 32 key bytes and 128 gives 16 bytes for the iv, together
  // the 48 derived bytes.
  g::Enc::GenerateKeyFromPassword(256, &key, 128, &iv);
  EXPECT_EQ(Hex(key), "03DEE74697A8A045FF241038EB73F22BDF13D5F668C75D771D2E066038D51AF6");
  EXPECT_EQ(Hex(iv), "6CC704E9FC3F5802226898FB2513BFF7");
  const struct {
    const char* plain;
    const char* cipher;
  } cases[] = {
      {"bgmvol", "3xxUZEPFRrtTT16XIXGl1A=="},
      {"timenumber", "dBXPpPfi+4XNRvjPajg+3A=="},
      {"-5", "KwVanIPqbQcs4hnX3/1iMQ=="},
      {"", "gcrtXgqYoOqmIfRIceNijA=="},
      {"123456789012345", "1Yn9cXE8URePchgQACRwTQ=="},
      {"1234567890123456", "a0rgParKe/BXDtoaIq/vqmtqlqcIdwFPVEsqXZYLZ64="},
      {"\xe3\x81\x82", "fDkwN/4jj2Vnh8S5Ew8qJg=="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(g::Enc::EncryptString(c.plain), c.cipher) << c.plain;
    EXPECT_EQ(g::Enc::DecryptString(c.cipher), c.plain) << c.cipher;
  }
}

TEST_F(SettingsStore, CipherTextLengthFollowsPlainLength) {
  for (int n = 0; n <= 48; ++n) {
    const std::string plain(n, 'k');
    // Padding adds 1 to 16 bytes, so a full block grows by another one. 15 characters give 16
    // bytes and 4 * 6 = 24 base64 characters; 16 give 32 bytes and 4 * 11 = 44.
    const std::size_t cipherBytes = 16 * (n / 16 + 1);
    const std::size_t base64 = 4 * ((cipherBytes + 2) / 3);
    EXPECT_EQ(g::Enc::EncryptString(plain).size(), base64) << n;
  }
  EXPECT_EQ(g::Enc::EncryptString(std::string(15, 'a')).size(), 24u);
  EXPECT_EQ(g::Enc::EncryptString(std::string(16, 'a')).size(), 44u);
}

TEST_F(SettingsStore, EqualKeysGiveEqualTextsAndNearKeysUnrelatedOnes) {
  // Equal input has to give equal text because entries are looked up by their enciphered key. A
  // random iv for each call would make saved values impossible to find.
  EXPECT_EQ(g::Enc::EncryptString("toro12"), g::Enc::EncryptString("toro12"));
  const std::string a = g::Enc::EncryptString("toro12"), b = g::Enc::EncryptString("toro13");
  ASSERT_EQ(a.size(), b.size());
  int same = 0;
  // The last two characters are the "==" of a 16-byte text and match in every such pair, so 22 of
  // the 24 are compared.
  for (std::size_t i = 0; i + 2 < a.size(); ++i) same += a[i] == b[i];  // padding aside
  EXPECT_LT(same, 6) << a << " " << b;
}

TEST_F(SettingsStore, StringsRoundTripAndTheStoreHoldsNoPlainText) {
  const struct {
    const char* key;
    const char* value;
  } cases[] = {{"playername", "And497456"}, {"empty", ""}, {"jp", "\xe3\x81\x82\xe3\x81\x84"},
               {"long", "a value well past one cipher block of sixteen bytes"}};
  // All entries are saved before the first is read, so one that overwrote another would be
  // noticed.
  for (const auto& c : cases) g::SaveString(c.key, c.value);
  for (const auto& c : cases) EXPECT_EQ(g::LoadString(c.key, "default"), c.value) << c.key;
  for (const auto& [k, v] : store().values()) {
    const std::string* sv = std::get_if<std::string>(&v);
    ASSERT_NE(sv, nullptr);
    for (const auto& c : cases) {
      EXPECT_EQ(k.find(c.key), std::string::npos);
      // An empty value is skipped because find("") succeeds at position 0 in any string.
      if (*c.value) {
        EXPECT_EQ(sv->find(c.value), std::string::npos);
      }
    }
  }
  EXPECT_EQ(g::LoadString("never written", "dflt"), "dflt");
}

TEST_F(SettingsStore, LoadIntParsesDecimalTextOrGivesTheDefault) {
  // Blanks around the number, one sign and leading zeros are accepted; the whole text must then be
  // digits within the range of int. One past either limit gives the default instead of wrapping.
  // The default 77 is no valid case's result, so it shows that the parse was refused.
  const struct {
    const char* stored;
    int expected;
  } cases[] = {
      {"-5", -5},          {"0", 0},           {"42", 42},           {" 42 ", 42},
      {"\t9\n", 9},        {"+7", 7},          {"007", 7},           {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},        {"2147483648", 77},   {"-2147483649", 77},
      {"99999999999999999999", 77},            {"12a", 77},          {"abc", 77},
      {"4 2", 77},         {" ", 77},          {"-", 77},            {"+-1", 77},
      {"--1", 77},         {"1e3", 77},        {"0x10", 77},         {"1.0", 77},
      {"\xd9\xa3", 77},
  };
  for (const auto& c : cases) {
    g::SaveString("k", c.stored);
    EXPECT_EQ(g::LoadInt("k", 77), c.expected) << "'" << c.stored << "'";
  }
  g::SaveInt("neg", -5);
  EXPECT_EQ(g::LoadString("neg", ""), "-5");
  EXPECT_EQ(g::LoadInt("neg", 0), -5);
  EXPECT_EQ(g::LoadInt("absent", 0), 0);
  EXPECT_EQ(g::LoadInt("absent", 999999), 999999);
  // An entry that exists but is empty has no digits and also gives the default.
  g::SaveString("empty", "");
  EXPECT_EQ(g::LoadInt("empty", 31), 31);
}

TEST_F(SettingsStore, DamagedEntriesReadAsAbsent) {
  platform::Bytes key, iv;
  g::Enc::GenerateKeyFromPassword(256, &key, 128, &iv);
  // The store is keyed by enciphered names, so damaged values must be written under this text for
  // LoadString("bgmvol") to meet them.
  const std::string enciphered = g::Enc::EncryptString("bgmvol");
  // This value deciphers with correct padding, but its bytes are not UTF-8; it reaches a later
  // check than the broken base64 texts do.
  const std::string notUtf8 =
      crypto::Base64Encode(crypto::AesCbcEncrypt(key, iv, platform::Bytes{0xff, 0xfe, '1'}));
  const std::string badPadding = crypto::Base64Encode(platform::Bytes(16, 0x41));
  const char* damaged[] = {"@@@@", "AAAA", "3xxUZEPFRrtTT16XIXGl1A", "3xxUZEPFRrtTT16XIXGl1A==\n",
                           badPadding.c_str(), notUtf8.c_str()};
  for (const char* d : damaged) {
    store().SetString(enciphered, d);
    EXPECT_EQ(g::LoadString("bgmvol", "14"), "14") << d;
    EXPECT_EQ(g::LoadInt("bgmvol", 14), 14) << d;
  }
  // This replaces the text under the same key with an integer, which the loader must treat like a
  // missing entry.
  store().SetInt(enciphered, 3);  // an entry of the wrong kind
  EXPECT_EQ(g::LoadInt("bgmvol", 14), 14);
}

TEST_F(SettingsStore, FloatsAndBoolsUseTheirTextForms) {
  g::SaveFloat("f", 1.5f);
  g::SaveBool("b", true);
  EXPECT_EQ(g::LoadString("f", ""), "1.5");
  EXPECT_EQ(g::LoadString("b", ""), "True");
  EXPECT_FLOAT_EQ(g::LoadFloat("f", 0), 1.5f);
  EXPECT_TRUE(g::LoadBool("b", false));
  // Text that does not parse falls back to the default: "x1" gives 2.5. "yes" is not read as true,
  // so the result stays false.
  g::SaveString("f", "x1");
  g::SaveString("b", "yes");
  EXPECT_FLOAT_EQ(g::LoadFloat("f", 2.5f), 2.5f);
  EXPECT_FALSE(g::LoadBool("b", false));
}

}  // namespace
