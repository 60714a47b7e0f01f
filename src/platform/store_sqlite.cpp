/*
 * Wraps SQLite statements and opens database files that may be damaged. A statement that fails to
 * prepare stays null, and a failed bind is remembered until Reset, so callers can chain binds and
 * check only the result of the step. Opening tests the file first; an unusable one is renamed and
 * a second attempt creates a fresh database in its place.
 */
#include "platform/store_sqlite.h"

#include <cstdio>
#include <ctime>
#include <system_error>

namespace platform::sqlite {

Statement::Statement(sqlite3* db, const char* sql) {
  if (!db || sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::Bind(int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go away before the
  // step.
  if (stmt_ && sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    failed_ = true;
  return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
  if (stmt_ && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) failed_ = true;
  return *this;
}

Statement& Statement::Bind(int index, double value) {
  if (stmt_ && sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) failed_ = true;
  return *this;
}

int Statement::Step() {
  if (!stmt_ || failed_) return SQLITE_MISUSE;
  return sqlite3_step(stmt_);
}

void Statement::Reset() {
  if (!stmt_) return;
  sqlite3_reset(stmt_);
  // sqlite3_reset keeps bindings; without this, an int row saved after a string row would carry
  // the earlier text_value.
  sqlite3_clear_bindings(stmt_);
  failed_ = false;
}

std::string Statement::Text(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  // The byte count is read after the text, because it describes the converted value; it also
  // preserves embedded zero bytes. SQL NULL becomes an empty string.
  const int n = sqlite3_column_bytes(stmt_, col);
  return p ? std::string(p, std::size_t(n)) : std::string();
}

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

namespace {

// Opens the file and checks it; null when it is not a usable database.
sqlite3* TryOpen(const std::filesystem::path& file, const char* schema, const char* probe,
                 std::string* why) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    *why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // SQLite usually hands back a handle even when opening fails, and it must still be closed.
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  bool sound = false;
  {
    // The inner blocks finalize their statements before sqlite3_close, which refuses to close a
    // connection with live ones.
    Statement check(db, "PRAGMA quick_check");
    if (check.ok() && check.Step() == SQLITE_ROW) sound = check.Text(0) == "ok";
  }
  if (sound && !Exec(db, schema)) sound = false;
  if (sound) {
    Statement p(db, probe);
    const int step = p.ok() ? p.Step() : SQLITE_ERROR;
    // An empty table yields SQLITE_DONE and is as acceptable as a row; a table lacking the probed
    // columns fails to prepare.
    sound = step == SQLITE_ROW || step == SQLITE_DONE;
  }
  if (!sound) {
    *why = sqlite3_errmsg(db);
    // quick_check reports damage as ordinary result rows, which can leave SQLite with no error
    // message of its own.
    if (why->empty() || *why == "not an error") *why = "damaged contents";
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

// A name beside `file` that does not exist yet.
std::filesystem::path AsideName(const std::filesystem::path& file) {
  const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
  std::filesystem::path p = file;
  p += ".damaged-" + stamp;
  std::error_code ec;
  // With stamp 1000, the suffixes tried are .damaged-1000, then .damaged-1000-1, .damaged-1000-2
  // and so on.
  for (int n = 1; std::filesystem::exists(p, ec); ++n) {
    p = file;
    p += ".damaged-" + stamp + "-" + std::to_string(n);
  }
  return p;
}

}  // namespace

sqlite3* OpenOrMoveAside(const std::filesystem::path& file, const char* schema, const char* probe,
                         const char* what) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::string why;
  if (sqlite3* db = TryOpen(file, schema, probe, &why)) return db;

  const std::filesystem::path aside = AsideName(file);
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    std::fprintf(stderr, "zanterova: %s %s is unusable (%s) and could not be moved aside (%s); starting empty without saving\n",
                 what, file.c_str(), why.c_str(), ec.message().c_str());
    // Null tells the caller to run without a file; the damaged one stays where it was.
    return nullptr;
  }
  // A journal belongs to the file it was written for; it goes with it.
  for (const char* side : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path j = file;
    j += side;
    if (std::filesystem::exists(j, ec)) {
      std::filesystem::path ja = aside;
      ja += side;
      std::filesystem::rename(j, ja, ec);
    }
  }
  std::string again;
  sqlite3* db = TryOpen(file, schema, probe, &again);
  if (db)
    std::fprintf(stderr, "zanterova: %s %s was unusable (%s); moved aside to %s, starting empty\n", what,
                 file.c_str(), why.c_str(), aside.c_str());
  else
    std::fprintf(stderr, "zanterova: %s %s was unusable (%s); moved aside to %s, but a new one cannot be made (%s); starting empty without saving\n",
                 what, file.c_str(), why.c_str(), aside.c_str(), again.c_str());
  return db;
}

}  // namespace platform::sqlite
