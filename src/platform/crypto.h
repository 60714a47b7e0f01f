#pragma once
// Cryptography and text encodings (OpenSSL libcrypto underneath).
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform::crypto {

Bytes Pbkdf2HmacSha1(std::string_view password, const Bytes& salt, int iterations, int keyLength);
// AES-256-CBC with PKCS#7 padding. Decryption gives nullopt for a wrong length or padding.
Bytes AesCbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& plain);
std::optional<Bytes> AesCbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher);

std::string Base64Encode(const Bytes& data);
// Strict: nullopt for characters outside the alphabet or bad padding.
std::optional<Bytes> Base64Decode(std::string_view text);

bool IsValidUtf8(std::string_view s);
// Number of code points of a valid UTF-8 string.
std::size_t Utf8Length(std::string_view s);
// The first `count` code points (whole string when shorter).
std::string Utf8Prefix(std::string_view s, std::size_t count);
// Code points [from, from + count).
std::string Utf8Substr(std::string_view s, std::size_t from, std::size_t count);

// Form-style escaping: letters, digits and "-_.*" kept, space as "+", all else %XX.
std::string UrlEncodeForm(std::string_view s);
// RFC 3986: unreserved characters kept, everything else %XX (space as %20).
std::string UriEscape(std::string_view s);

inline Bytes ToBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }
inline std::string ToString(const Bytes& b) { return std::string(b.begin(), b.end()); }

}  // namespace platform::crypto
