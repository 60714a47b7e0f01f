#pragma once
// Cryptography and text encodings (OpenSSL libcrypto underneath).
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform::crypto {

// PBKDF2 (RFC 8018) with HMAC-SHA1; `keyLength` bytes of one output stream (empty for a
// non-positive count).
Bytes Pbkdf2HmacSha1(std::string_view password, const Bytes& salt, int iterations, int keyLength);
// AES-256-CBC with PKCS#7 padding; the key is 32 bytes, the IV 16 (other sizes give an empty
// result / nullopt). Decryption gives nullopt for a wrong length or padding.
Bytes AesCbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& plain);
std::optional<Bytes> AesCbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher);

std::string Base64Encode(const Bytes& data);
// Strict: nullopt for characters outside the alphabet or bad padding.
std::optional<Bytes> Base64Decode(std::string_view text);

// Well-formed UTF-8: no overlong forms, surrogates or values above U+10FFFF.
bool IsValidUtf8(std::string_view s);
// Number of code points (a byte that starts no valid sequence counts as one).
std::size_t Utf8Length(std::string_view s);
// The first `count` code points (whole string when shorter).
std::string Utf8Prefix(std::string_view s, std::size_t count);
// Code points [from, from + count).
std::string Utf8Substr(std::string_view s, std::size_t from, std::size_t count);

// Form-style escaping of the UTF-8 bytes: letters, digits and "()*-._~" kept, space as "+",
// every other byte %xx with lower-case hex digits (a line feed is %0a).
std::string UrlEncodeForm(std::string_view s);
// RFC 3986: unreserved characters (letters, digits, "-._~") kept, every other byte %XX with
// upper-case hex digits (space as %20).
std::string UriEscape(std::string_view s);

inline Bytes ToBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }
inline std::string ToString(const Bytes& b) { return std::string(b.begin(), b.end()); }

}  // namespace platform::crypto
