// Published vectors for the cipher pieces, and the escaping tables of the outgoing links.
#include <gtest/gtest.h>

#include "platform/crypto.h"

namespace {

using namespace platform::crypto;
using platform::Bytes;

// Checks key derivation, AES-CBC, Base64, UTF-8 handling and two kinds of percent escaping against
// fixed expected results. Hex and ToHex translate between the printed vectors and bytes. The NIST
// key, IV, plaintext and ciphertext are shared constants, used both for the exact comparison and
// for the rejection and length tests. Functions that can refuse input are also given malformed
// data and must answer with nullopt or an empty result.
Bytes Hex(std::string_view h) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(std::uint8_t(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
  return out;
}

std::string ToHex(const Bytes& b) {
  static const char* d = "0123456789abcdef";
  std::string s;
  // The high half of each byte is written first and in lower case, because the expected strings
  // are compared as text: 0x4b becomes "4b".
  for (auto c : b) {
    s += d[c >> 4];
    s += d[c & 15];
  }
  return s;
}

struct Pbkdf2Case {
  // Held as std::string and not as a C string, since one vector has zero bytes inside its password
  // and salt. The explicit lengths 9 and 5 in that row keep the text after the zero.
  std::string password, salt;
  int iterations, length;
  const char* expected;
};

// RFC 6070 (the 16777216-iteration vector is left out for time).
TEST(Crypto, Pbkdf2HmacSha1MatchesRfc6070) {
  // SHA-1 yields 20 bytes per block, so the lengths cover one whole block (20), a second block
  // that is cut short (25) and a shortened first block (16).
  const Pbkdf2Case cases[] = {
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToHex(Pbkdf2HmacSha1(c.password, ToBytes(c.salt), c.iterations, c.length)), c.expected)
        << c.password << " " << c.iterations;
  // One 48-byte stream: its first 32 bytes are the 32-byte derivation (key, then IV).
  const Bytes stream = Pbkdf2HmacSha1("password", ToBytes("salt"), 100, 48);
  ASSERT_EQ(stream.size(), 48u);
  // PBKDF2 computes its blocks independently of the requested length, so asking for more bytes
  // only extends the output. A caller can therefore take 48 bytes at once and split them into a
  // 32-byte key and a 16-byte IV.
  EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 32), Pbkdf2HmacSha1("password", ToBytes("salt"), 100, 32));
  EXPECT_TRUE(Pbkdf2HmacSha1("password", ToBytes("salt"), 0, 20).empty());
}

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt).
const Bytes kKey = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes kIv = Hex("000102030405060708090a0b0c0d0e0f");
// Four full blocks, 64 bytes, so padding has to add a fifth one: 64 + 16 = 80.
const Bytes kPlain = Hex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const Bytes kCipher = Hex(
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");

TEST(Crypto, AesCbcMatchesNistWithOnePaddingBlockAdded) {
  const Bytes c = AesCbcEncrypt(kKey, kIv, kPlain);
  ASSERT_EQ(c.size(), 80u);   // a whole block of PKCS#7 padding follows full blocks
  EXPECT_EQ(Bytes(c.begin(), c.begin() + 64), kCipher);
  // The padding block is sixteen 0x10 bytes chained on the last NIST block.
  const Bytes lastBlock(kCipher.end() - 16, kCipher.end());
  // In CBC the previous ciphertext block plays the part of the IV, so the padding block can be
  // encrypted by itself. This call adds padding of its own, so only its first 16 bytes are
  // compared.
  const Bytes pad = AesCbcEncrypt(kKey, lastBlock, Bytes(16, 0x10));
  EXPECT_EQ(Bytes(c.begin() + 64, c.end()), Bytes(pad.begin(), pad.begin() + 16));
  EXPECT_EQ(AesCbcDecrypt(kKey, kIv, c), kPlain);
}

TEST(Crypto, AesCbcDecryptRejectsBadLengthAndPadding) {
  EXPECT_EQ(AesCbcDecrypt(kKey, kIv, {}), std::nullopt);
  EXPECT_EQ(AesCbcDecrypt(kKey, kIv, Bytes(15, 1)), std::nullopt);
  // Seventeen bytes is one block and a bit; ciphertext must be a non-empty multiple of 16.
  EXPECT_EQ(AesCbcDecrypt(kKey, kIv, Bytes(kCipher.begin(), kCipher.begin() + 17)), std::nullopt);
  // The NIST text without padding ends in ...37 10: a final 0x10 that is not 16 of them.
  EXPECT_EQ(AesCbcDecrypt(kKey, kIv, kCipher), std::nullopt);
  // Wrong key or IV sizes are refused rather than read past.
  EXPECT_TRUE(AesCbcEncrypt(Bytes(16, 0), kIv, kPlain).empty());
  EXPECT_EQ(AesCbcDecrypt(kKey, Bytes(8, 0), AesCbcEncrypt(kKey, kIv, kPlain)), std::nullopt);
}

TEST(Crypto, StoredTextLengthFollowsThePaddedBlockCount) {
  const struct {
    std::size_t plainBytes, base64Chars;
  } cases[] = {{0, 24}, {1, 24}, {15, 24}, {16, 44}, {31, 44}, {32, 64}};
  for (const auto& c : cases) {
    const std::string text = Base64Encode(AesCbcEncrypt(kKey, kIv, Bytes(c.plainBytes, 'a')));
    EXPECT_EQ(text.size(), c.base64Chars) << c.plainBytes;
    const auto back = AesCbcDecrypt(kKey, kIv, *Base64Decode(text));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->size(), c.plainBytes);
  }
}

TEST(Crypto, Base64MatchesRfc4648AndDecodesStrictly) {
  const std::pair<const char*, const char*> vectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, text] : vectors) {
    EXPECT_EQ(Base64Encode(ToBytes(plain)), text);
    EXPECT_EQ(Base64Decode(text), ToBytes(plain)) << text;
  }
  // These bytes split into the six-bit values 62, 63, 63, 62 and so cover both symbols of the
  // standard alphabet, + and /.
  EXPECT_EQ(Base64Encode(Bytes{0xfb, 0xff, 0xfe}), "+//+");
  EXPECT_EQ(Base64Decode("+//+"), (Bytes{0xfb, 0xff, 0xfe}));
  // Besides wrong padding, whitespace and the URL-style - and _, two entries have stray bits: in
  // "Zh==" and "Zm9=" the last letter carries bits that belong to no output byte. Accepting them
  // would let several texts decode to the same data.
  for (const char* bad : {"Zg=", "Zg", "Zg=a", "Z===", "====", "Zh==", "Zm9=", "Zm9v\n", "Zm-v", "=Zg=", "Zg==Zg==",
                          "Zm9v YmFy", "Zm_v"})
    EXPECT_EQ(Base64Decode(bad), std::nullopt) << bad;
}

TEST(Crypto, Utf8ValidityAndCodePointSlicing) {
  for (const char* good : {"", "abc", "あいう", "\xF0\x9F\x98\x80", "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF"})
    EXPECT_TRUE(IsValidUtf8(good)) << good;
  // Covers lone continuation bytes, overlong forms, the surrogate U+D800, values above U+10FFFF, a
  // byte that cannot occur in UTF-8 and sequences that are cut short.
  for (const char* bad : {"\x80", "\xC0\xAF", "\xC1\xBF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                          "\xF5\x80\x80\x80", "\xE3\x81", "a\xFF", "\xF0\x9F\x98"})
    EXPECT_FALSE(IsValidUtf8(bad)) << bad;

  // Four code points in 1 + 3 + 4 + 1 = 9 bytes. The literal is split before the b because a hex
  // escape would otherwise take it as another digit. Positions and lengths past the end are cut to
  // what is there.
  const std::string s = "a\xE3\x81\x82\xF0\x9F\x98\x80" "b";   // a あ 😀 b
  EXPECT_EQ(Utf8Length(s), 4u);
  EXPECT_EQ(Utf8Prefix(s, 2), "a\xE3\x81\x82");
  EXPECT_EQ(Utf8Prefix(s, 9), s);
  EXPECT_EQ(Utf8Substr(s, 1, 2), "\xE3\x81\x82\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8Substr(s, 3, 5), "b");
  EXPECT_EQ(Utf8Substr(s, 4, 1), "");
  EXPECT_EQ(Utf8Substr(s, 10, 1), "");
  // A stray byte counts as one and is never split from its neighbours.
  EXPECT_EQ(Utf8Length("a\xFF" "b"), 3u);
  // An incomplete sequence is counted byte by byte, so a prefix of one returns only its first
  // byte.
  EXPECT_EQ(Utf8Prefix("\xE3\x81", 1), "\xE3");
}

TEST(Crypto, FormEscapingOfShareText) {
  // Form style writes a space as + and therefore has to escape a real plus as %2b. Hex digits are
  // lower case, and text outside ASCII is escaped one UTF-8 byte at a time, so 段位 gives six
  // escapes.
  const std::pair<std::string, std::string> cases[] = {
      {" ", "+"},
      {"\n", "%0a"},
      {"#", "%23"},
      {":", "%3a"},
      {"(N)", "(N)"},
      {"Lv12", "Lv12"},
      {"()*-._~", "()*-._~"},
      {"!\"#$%&'+,/:;<=>?@[\\]^`{|}", "%21%22%23%24%25%26%27%2b%2c%2f%3a%3b%3c%3d%3e%3f%40%5b%5c%5d%5e%60%7b%7c%7d"},
      {"\x7f\x01", "%7f%01"},
      {"段位", "%e6%ae%b5%e4%bd%8d"},
      {"PLAYER SKILL:0.00\n#ZANTEROVA", "PLAYER+SKILL%3a0.00%0a%23ZANTEROVA"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(UrlEncodeForm(in), out) << in;
}

TEST(Crypto, Rfc3986EscapingOfMailBody) {
  // Differs from UrlEncodeForm in three ways: a space becomes %20, hex digits are upper case, and
  // the characters ( ) * are escaped too. The two functions are not interchangeable.
  const std::pair<std::string, std::string> cases[] = {
      {"AZaz09-._~", "AZaz09-._~"},
      {" ", "%20"},
      {"\n", "%0A"},
      {"+", "%2B"},
      {"()*!'", "%28%29%2A%21%27"},
      {"[DeviceModel:x]", "%5BDeviceModel%3Ax%5D"},
      {"あ", "%E3%81%82"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(UriEscape(in), out) << in;
}

}  // namespace
