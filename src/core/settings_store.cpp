/*
 * Keeps settings as text and enciphers both the name and the value before they reach the platform
 * store. The typed savers turn their value into text and end in SaveString. The typed loaders
 * start from LoadString, parse strictly and fall back to the caller's default. One key and
 * initialisation vector, derived on first use, serve every call.
 */
#include "core/settings_store.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cctype>
#include <cstdlib>

#include "build_settings.h"
#include "platform/crypto.h"
#include "platform/services.h"

namespace g {

const char* const Enc::PASS = ZT_SETTINGS_PASS;
const char* const Enc::SALT = ZT_SETTINGS_SALT;

namespace {

namespace crypto = platform::crypto;

// The block cipher's key and initialisation vector, derived once for the whole run.
struct Rijndael {
  platform::Bytes key;
  platform::Bytes iv;
};

// The derivation sits in the initialiser of a local static, so the first caller pays for it and
// C++ runs it once even if threads race here.
const Rijndael& rijndael() {
  static const Rijndael r = [] {
    Rijndael k;
    Enc::GenerateKeyFromPassword(256, &k.key, 128, &k.iv);
    return k;
  }();
  return r;
}

// The white space that the integer parse accepts around the digits.
bool IsParseSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Narrows the half-open range b..e from both ends. " 42\n" gives b = 1 and e = 3, hence "42"; text
// that is all white space lets b reach e and gives "".
std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsParseSpace(s[b])) ++b;
  while (e > b && IsParseSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

void Enc::GenerateKeyFromPassword(int keySize, platform::Bytes* key, int blockSize,
                                  platform::Bytes* iv) {
  const int keyBytes = keySize / 8;
  const int ivBytes = blockSize / 8;
  // With 256 and 128 bits this draws 32 + 16 = 48 bytes: bytes 0 to 31 become the key and 32 to 47
  // the vector. Changing either size or the order of the split changes what stored entries
  // decipher to.
  const platform::Bytes stream =
      crypto::Pbkdf2HmacSha1(PASS, crypto::ToBytes(SALT), 100, keyBytes + ivBytes);
  key->assign(stream.begin(), stream.begin() + keyBytes);
  iv->assign(stream.begin() + keyBytes, stream.end());
}

std::string Enc::EncryptString(const std::string& sourceString) {
  const Rijndael& r = rijndael();
  return crypto::Base64Encode(crypto::AesCbcEncrypt(r.key, r.iv, crypto::ToBytes(sourceString)));
}

bool Enc::TryDecryptString(const std::string& sourceString, std::string* out) {
  const auto cipher = crypto::Base64Decode(sourceString);
  if (!cipher) return false;
  const Rijndael& r = rijndael();
  const auto plain = crypto::AesCbcDecrypt(r.key, r.iv, *cipher);
  if (!plain) return false;
  std::string text = crypto::ToString(*plain);
  // Deciphering can succeed and still yield bytes that are no text, so this check comes last,
  // before `out` is written.
  if (!crypto::IsValidUtf8(text)) return false;
  *out = std::move(text);
  return true;
}

std::string Enc::DecryptString(const std::string& sourceString) {
  std::string out;
  TryDecryptString(sourceString, &out);
  return out;
}

void SaveString(const std::string& key, const std::string& value) {
  platform::store().SetString(Enc::EncryptString(key), Enc::EncryptString(value));
}

std::string LoadString(const std::string& key, const std::string& defult) {
  const std::string stored = platform::store().GetString(Enc::EncryptString(key), "");
  if (stored.empty()) return defult;
  std::string plain;
  // A store edited or damaged outside the game reads as if the value were absent.
  if (!Enc::TryDecryptString(stored, &plain)) return defult;
  return plain;
}

void SaveInt(const std::string& key, int value) { SaveString(key, std::to_string(value)); }

// Leaves `out` untouched on failure. A sign must touch its digits: "- 5" fails on the inner space.
bool ParseInt(const std::string& text, int* out) {
  const std::string t = Trim(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  // Catches empty text and a lone sign, which the digit loop would otherwise accept as 0.
  if (i == t.size()) return false;
  std::int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
    // Allows one more than INT32_MAX so that "-2147483648" gets through; the range test after the
    // sign then rejects a positive 2147483648. Checking at each digit also keeps v from
    // overflowing 64 bits on long input.
    if (v > std::int64_t(INT32_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *out = int(v);
  return true;
}

int LoadInt(const std::string& key, int defult) {
  int v = 0;
  // The empty default fails the parse, so absent, damaged and malformed entries all end at
  // `defult`.
  if (ParseInt(LoadString(key, ""), &v)) return v;
  return defult;
}

void SaveFloat(const std::string& key, float value) {
  char buf[32];
  // Writes the shortest text that reads back as the same float. No terminator is added, so r.ptr
  // marks the end.
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  SaveString(key, std::string(buf, r.ptr));
}

void SaveBool(const std::string& key, bool value) { SaveString(key, value ? "True" : "False"); }

float LoadFloat(const std::string& key, float defult) {
  const std::string t = Trim(LoadString(key, ""));
  // strtof would consume nothing here and stop at the end of the text, which the test below would
  // accept as 0.
  if (t.empty()) return defult;
  char* end = nullptr;
  // strtof sets errno on a range error but never clears it, so an old error would make a good
  // value fail.
  errno = 0;
  const float v = std::strtof(t.c_str(), &end);
  if (errno != 0 || end != t.c_str() + t.size()) return defult;
  return v;
}

bool LoadBool(const std::string& key, bool defult) {
  std::string t = Trim(LoadString(key, ""));
  // Lower case lets the "True" and "False" of SaveBool match. The cast is needed because tolower
  // is undefined for negative char values.
  for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (t == "true") return true;
  if (t == "false") return false;
  return defult;
}

}  // namespace g
