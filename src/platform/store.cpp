/*
 * Typed access to an in-memory map in which a key holds either a string or an int; a getter
 * returns the default when the key is absent or holds the other kind.
 */
#include "platform/store.h"

namespace platform {

std::string Store::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return def;
}

int Store::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return def;
}

// Replaces a value of either kind, so GetString gives its default after SetInt on a string key.
void Store::SetString(const std::string& key, const std::string& value) { values_[key] = value; }
void Store::SetInt(const std::string& key, int value) { values_[key] = value; }
void Store::DeleteKey(const std::string& key) { values_.erase(key); }
void Store::DeleteAll() { values_.clear(); }

std::unique_ptr<Store> CreateMemoryStore() { return std::make_unique<Store>(); }

}  // namespace platform
