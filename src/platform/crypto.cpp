/*
 * Wraps OpenSSL's key derivation and AES, and adds Base64, UTF-8 and URL encodings of its own. The
 * functions share no state and can be called in any order. Both cipher directions go through
 * AesCbc, told apart by a flag. The UTF-8 functions rest on SequenceLength: validation stops at
 * its 0, while counting and slicing use Step, which moves one byte past malformed input and so
 * reaches the end of any text.
 */
#include "platform/crypto.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

namespace platform::crypto {

Bytes Pbkdf2HmacSha1(std::string_view password, const Bytes& salt, int iterations, int keyLength) {
  // Tested before the cast below, which would turn a negative length into a huge size.
  if (iterations < 1 || keyLength < 1) return {};
  Bytes out(static_cast<std::size_t>(keyLength));
  const int ok = PKCS5_PBKDF2_HMAC_SHA1(password.data(), int(password.size()), salt.data(), int(salt.size()),
                                        iterations, keyLength, out.data());
  if (ok != 1) return {};
  return out;
}

namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<Bytes> AesCbc(const Bytes& key, const Bytes& iv, const Bytes& in, bool encrypt) {
  // OpenSSL gets bare pointers and reads 32 and 16 bytes from them, so shorter buffers would be
  // read past their end.
  if (key.size() != 32 || iv.size() != 16) return std::nullopt;
  // The deleter frees the context on every return below.
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) return std::nullopt;
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
    return std::nullopt;
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);   // PKCS#7
  // Padding adds 1 to 16 bytes, so one extra block is enough: 20 bytes become 32, and 16 bytes
  // also become 32.
  Bytes out(in.size() + 16);
  int n = 0, tail = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), int(in.size())) != 1) return std::nullopt;
  // Writes the last block behind the n bytes already there. When decrypting, this is the step that
  // fails on bad padding.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1) return std::nullopt;
  out.resize(std::size_t(n + tail));
  return out;
}

}  // namespace

// Even an empty plaintext encrypts to one block of 16 bytes, so an empty result can only mean
// failure.
Bytes AesCbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& plain) {
  auto r = AesCbc(key, iv, plain, true);
  return r ? std::move(*r) : Bytes{};
}

std::optional<Bytes> AesCbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher) {
  // Padded ciphertext is whole blocks and at least one.
  if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
  return AesCbc(key, iv, cipher, false);
}

// --- Base64 (RFC 4648, standard alphabet, "=" padding, no line breaks) --------------------

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// "=" gives -1 like any foreign character, so Base64Decode refuses padding in a wrong place
// without a test of its own.
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string Base64Encode(const Bytes& data) {
  std::string out;
  // Rounds up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    // Three bytes form 24 bits, read as four groups of six from the top: "Man" is 0x4D616E, giving
    // 19, 22, 5, 46 and so "TWFu".
    const std::uint32_t v = std::uint32_t(data[i]) << 16 | std::uint32_t(data[i + 1]) << 8 | data[i + 2];
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = data.size() - i;
  if (rest == 1) {
    // Eight bits fill two characters, the second ending in four zero bits: "M" gives "TQ==".
    const std::uint32_t v = std::uint32_t(data[i]) << 16;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += "==";
  } else if (rest == 2) {
    // Sixteen bits fill three characters, the third ending in two zero bits: "Ma" gives "TWE=".
    const std::uint32_t v = std::uint32_t(data[i]) << 16 | std::uint32_t(data[i + 1]) << 8;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += '=';
  }
  return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  // An empty text passes and decodes to empty bytes, not to nullopt.
  if (text.size() % 4 != 0) return std::nullopt;
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    // Padding counts only at the end of the last group. In "TQ=A" pad stays 0 and the "=" is
    // refused as a character.
    if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
    std::array<int, 4> s{};
    for (int k = 0; k < 4 - pad; ++k) {
      s[k] = Sextet(text[i + k]);
      if (s[k] < 0) return std::nullopt;
    }
    const std::uint32_t v = std::uint32_t(s[0]) << 18 | std::uint32_t(s[1]) << 12 | std::uint32_t(s[2]) << 6 | std::uint32_t(s[3]);
    // Strict: the bits under the padding must be zero, so every text has one decoding.
    if (pad == 2 && (v & 0xFFFF) != 0) return std::nullopt;
    // With one "=" the low byte of v holds the unused bits: "TWE=" leaves 0 there, while "TWF="
    // leaves 0x40 and is refused.
    if (pad == 1 && (v & 0xFF) != 0) return std::nullopt;
    out.push_back(std::uint8_t(v >> 16));
    if (pad < 2) out.push_back(std::uint8_t(v >> 8));
    if (pad < 1) out.push_back(std::uint8_t(v));
  }
  return out;
}

// --- UTF-8 ------------------------------------------------------------------------------

namespace {

// Length in bytes of the well-formed sequence starting at s[i], or 0 when it is not one
// (overlong forms, surrogates and values above U+10FFFF are not).
std::size_t SequenceLength(std::string_view s, std::size_t i) {
  // Plain char may be signed; without the cast, bytes from 0x80 up would compare as negative.
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned c = b(i);
  const std::size_t left = s.size() - i;
  const auto cont = [&](std::size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
  if (c < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms.
  if (c >= 0xC2 && c <= 0xDF) return left >= 2 && cont(i + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (left < 3 || !cont(i + 1) || !cont(i + 2)) return 0;
    const unsigned c1 = b(i + 1);
    if (c == 0xE0 && c1 < 0xA0) return 0;   // overlong
    if (c == 0xED && c1 > 0x9F) return 0;   // surrogates
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 4 || !cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
    const unsigned c1 = b(i + 1);
    if (c == 0xF0 && c1 < 0x90) return 0;   // overlong
    if (c == 0xF4 && c1 > 0x8F) return 0;   // above U+10FFFF
    return 4;
  }
  // Reached by stray continuation bytes, 0xC0, 0xC1 and bytes above 0xF4.
  return 0;
}

// Byte length of the code point at i; a byte that starts no valid sequence counts alone.
std::size_t Step(std::string_view s, std::size_t i) {
  // Never 0, or the loops that advance by it would not end.
  const std::size_t n = SequenceLength(s, i);
  return n ? n : 1;
}

// Byte offset of code point `count` (or the end).
std::size_t OffsetOf(std::string_view s, std::size_t count) {
  std::size_t i = 0;
  // Stops at the end of the text, so the offset suits substr however large count is.
  for (std::size_t k = 0; k < count && i < s.size(); ++k) i += Step(s, i);
  return i;
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = SequenceLength(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::size_t Utf8Length(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); i += Step(s, i)) ++count;
  return count;
}

std::string Utf8Prefix(std::string_view s, std::size_t count) { return std::string(s.substr(0, OffsetOf(s, count))); }

std::string Utf8Substr(std::string_view s, std::size_t from, std::size_t count) {
  const std::size_t a = OffsetOf(s, from);
  // Counting starts again from the cut, so from + count is never computed and cannot overflow.
  const std::string_view rest = s.substr(a);
  return std::string(rest.substr(0, OffsetOf(rest, count)));
}

// --- URL escapings ----------------------------------------------------------------------

namespace {

// Written as ASCII ranges so that the locale plays no part; bytes of multi-byte characters are not
// alphanumeric and get escaped.
bool IsAlnum(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Takes an unsigned char because a negative value would index before the digits.
void Percent(std::string& out, unsigned char c, const char* digits) {
  out += '%';
  out += digits[c >> 4];
  out += digits[c & 15];
}

}  // namespace

std::string UrlEncodeForm(std::string_view s) {
  std::string out;
  // Room for the worst case, in which every byte becomes three characters.
  out.reserve(s.size() * 3);
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ')
      out += '+';
    else if (IsAlnum(c) || c == '(' || c == ')' || c == '*' || c == '-' || c == '.' || c == '_' || c == '~')
      out += ch;
    else
      Percent(out, c, "0123456789abcdef");
  }
  return out;
}

// Unlike UrlEncodeForm, parentheses, asterisks and spaces are escaped too: "a b(1)" becomes
// "a%20b%281%29" here and "a+b(1)" there. The case of the hex digits differs as well, so the two
// are not interchangeable where the text is compared.
std::string UriEscape(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 3);
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
      out += ch;
    else
      Percent(out, c, "0123456789ABCDEF");
  }
  return out;
}

}  // namespace platform::crypto
