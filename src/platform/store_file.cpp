// The saved-settings store on disk: one SQLite file in the data directory. Values live in
// memory between saves; a save rewrites the whole table in one transaction, so a crash
// keeps either the previous save or the new one, never a mix.
#include <climits>

#include "platform/store.h"
#include "platform/store_sqlite.h"

namespace platform {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"      // 0 string, 1 int
    " text_value TEXT,"
    " int_value INTEGER)";
constexpr const char* kProbe = "SELECT key, kind, text_value, int_value FROM entries LIMIT 1";

class FileStore : public Store {
 public:
  explicit FileStore(sqlite3* db) : db_(db) { Load(); }
  ~FileStore() override { sqlite3_close(db_); }

  bool Save() override {
    if (!db_) return false;
    if (!sqlite::Exec(db_, "BEGIN IMMEDIATE")) return false;
    bool ok = sqlite::Exec(db_, "DELETE FROM entries");
    sqlite::Statement put(db_, "INSERT INTO entries (key, kind, text_value, int_value) VALUES (?1, ?2, ?3, ?4)");
    ok = ok && put.ok();
    for (auto it = values_.begin(); ok && it != values_.end(); ++it) {
      put.Reset();
      put.Bind(1, it->first);
      if (auto* s = std::get_if<std::string>(&it->second))
        put.Bind(2, std::int64_t(0)).Bind(3, *s);
      else
        put.Bind(2, std::int64_t(1)).Bind(4, std::int64_t(std::get<int>(it->second)));
      ok = put.Run();
    }
    if (ok && sqlite::Exec(db_, "COMMIT")) return true;
    sqlite::Exec(db_, "ROLLBACK");
    return false;
  }

 private:
  void Load() {
    if (!db_) return;
    sqlite::Statement all(db_, "SELECT key, kind, text_value, int_value FROM entries");
    while (all.ok() && all.Step() == SQLITE_ROW) {
      const std::string key = all.Text(0);
      const std::int64_t kind = all.Int(1);
      if (kind == 0) {
        values_[key] = all.Text(2);
      } else if (kind == 1 && all.ColumnType(3) == SQLITE_INTEGER) {
        // A value edited out of range reads as absent, like any damaged value.
        const std::int64_t v = all.Int(3);
        if (v >= INT_MIN && v <= INT_MAX) values_[key] = int(v);
      }
    }
  }

  sqlite3* db_;
};

}  // namespace

std::unique_ptr<Store> OpenFileStore(const std::filesystem::path& dir) {
  sqlite3* db = sqlite::OpenOrMoveAside(dir / "settings.db", kSchema, kProbe, "saved settings");
  return std::make_unique<FileStore>(db);
}

}  // namespace platform
