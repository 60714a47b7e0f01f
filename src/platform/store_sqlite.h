#pragma once
// SQLite helpers shared by the saved-settings store and the local backend. Only platform
// sources include this.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform::sqlite {

// A prepared statement; every value goes in through a bound parameter.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  Statement& Bind(int index, const std::string& text);
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, double value);
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  bool Run() { return Step() == SQLITE_DONE; }
  void Reset();

  int ColumnType(int col) const { return sqlite3_column_type(stmt_, col); }
  std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  double Real(int col) const { return sqlite3_column_double(stmt_, col); }
  std::string Text(int col) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool failed_ = false;
};

bool Exec(sqlite3* db, const char* sql);

// Opens (creating when absent) the database `file` and makes sure it is sound and holds
// the tables of `schema` (CREATE TABLE IF NOT EXISTS statements) and that `probe` (a
// SELECT over them) runs. A file that is damaged, unreadable or of another layout is
// moved aside (renamed with a ".damaged-<time>" suffix, never deleted), one line is written
// to standard error and a fresh database is made. Returns null only when no database can
// be made at all; `what` names the file in the messages.
sqlite3* OpenOrMoveAside(const std::filesystem::path& file, const char* schema, const char* probe,
                         const char* what);

}  // namespace platform::sqlite
