#pragma once
// Key-value store of strings and integers with an explicit save. Writes are kept in
// memory until Save(), which commits everything at once; unsaved writes are lost.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace platform {

class Store {
 public:
  virtual ~Store() = default;
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  std::string GetString(const std::string& key, const std::string& def = "") const;
  int GetInt(const std::string& key, int def = 0) const;
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Commits every value; returns false when the backing file could not be written.
  virtual bool Save() { return true; }
  const std::map<std::string, std::variant<std::string, int>>& values() const { return values_; }

 protected:
  std::map<std::string, std::variant<std::string, int>> values_;
};

// SQLite file in `dir` ("settings.db"). A damaged or unreadable file is moved aside
// (kept, never deleted), the store starts empty and says so on standard error.
std::unique_ptr<Store> OpenFileStore(const std::filesystem::path& dir);
// Memory only (tests): Save() succeeds and keeps nothing beyond the process.
std::unique_ptr<Store> CreateMemoryStore();

}  // namespace platform
