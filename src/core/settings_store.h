#pragma once
// Saved settings: every entry of the platform store is enciphered, key and value alike,
// with one fixed key and initialisation vector, so an enciphered key can be looked up.
#include <string>

#include "platform/types.h"

namespace g {

// The cipher of the saved settings. PASS and SALT are settings of the build: changing them
// makes every setting stored before unreadable.
struct Enc {
  static const char* const PASS;
  static const char* const SALT;

  // Base64(AES-256-CBC(UTF-8 bytes)).
  static std::string EncryptString(const std::string& sourceString);
  // The inverse. A text that is not valid Base64, does not decipher or is not valid
  // UTF-8 gives false and leaves `out` untouched.
  static bool TryDecryptString(const std::string& sourceString, std::string* out);
  // The inverse, or the empty string for a damaged text.
  static std::string DecryptString(const std::string& sourceString);
  // Derives keySize / 8 bytes of key, then blockSize / 8 bytes of initialisation vector,
  // from one PBKDF2-HMAC-SHA1 stream of PASS and SALT (100 iterations).
  static void GenerateKeyFromPassword(int keySize, platform::Bytes* key, int blockSize,
                                      platform::Bytes* iv);
};

// Writes do not commit the store; the callers save it themselves after their writes.
void SaveString(const std::string& key, const std::string& value);
// An absent, empty or damaged entry gives `defult`.
std::string LoadString(const std::string& key, const std::string& defult);
void SaveInt(const std::string& key, int value);
// Decimal text with optional surrounding white space and sign; anything else, or a value
// outside 32 bits, gives `defult`.
int LoadInt(const std::string& key, int defult);
void SaveFloat(const std::string& key, float value);
void SaveBool(const std::string& key, bool value);
float LoadFloat(const std::string& key, float defult);
bool LoadBool(const std::string& key, bool defult);

// The integer parse of LoadInt on its own.
bool ParseInt(const std::string& text, int* out);

}  // namespace g
