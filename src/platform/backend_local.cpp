// The embedded backend: the high-score table kept in an SQLite file of the data directory,
// so ranking uploads and queries work offline. Requests are answered on the spot, but their
// completions wait for DeliverCompletions like a network reply would.
#include <vector>

#include "platform/backend.h"
#include "platform/store_sqlite.h"

namespace platform {

namespace {

// An object is one row in objects plus one row per field, joined by seq. AUTOINCREMENT does not
// hand out a used seq again, so ids built from it are not reused after a deletion. The key (seq,
// name) allows one value per field name.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS objects ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " id TEXT UNIQUE NOT NULL,"
    " class TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS fields ("
    " seq INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " kind INTEGER NOT NULL,"       // 0 integer, 1 real, 2 text
    " int_value INTEGER,"
    " real_value REAL,"
    " text_value TEXT,"
    " PRIMARY KEY (seq, name))";
// Names every column of both tables, so it cannot be prepared when one is missing. A column added
// to the schema belongs here too.
constexpr const char* kProbe =
    "SELECT o.seq, o.id, o.class, f.name, f.kind, f.int_value, f.real_value, f.text_value"
    " FROM objects o LEFT JOIN fields f ON f.seq = o.seq LIMIT 1";

// Does the SQLite work inside the request call and queues only the outcome. Reads load all objects
// of the class and leave conditions, order and paging to the shared query functions, so results
// follow the same rules as in memory. A null db_ is allowed and makes each request fail.
class LocalBackend : public Backend {
 public:
  explicit LocalBackend(sqlite3* db) : db_(db) {}
  // The handle is owned here; sqlite3_close does nothing on null.
  ~LocalBackend() override { sqlite3_close(db_); }

  void Count(const Query& q, CountDone done) override {
    std::vector<DataObject> rows;
    if (!Load(q.className, &rows)) return completions_.Failed(done, kUnreadable);
    completions_.Counted(done, CountMatches(rows, q));
  }

  void Find(const Query& q, FindDone done) override {
    std::vector<DataObject> rows;
    if (!Load(q.className, &rows)) return completions_.Failed(done, kUnreadable);
    completions_.Found(done, RunQuery(rows, q));
  }

  void Save(DataObject& obj, SaveDone done) override {
    std::string id;
    if (!Write(obj, &id)) return completions_.Failed(done, "the local ranking table cannot be written");
    // obj is not touched yet: it receives the id at delivery, through this pointer.
    completions_.Saved(done, &obj, std::move(id));
  }

  void DeliverCompletions() override { completions_.Deliver(); }

 private:
  static constexpr const char* kUnreadable = "the local ranking table cannot be read";

  bool Load(const std::string& className, std::vector<DataObject>* rows) {
    if (!db_) return false;
    // Gives one row per field, or a single row with null field columns for an object without
    // fields. Sorting by seq keeps an object's rows together and yields objects in storing order,
    // which RunQuery's stable sort builds on.
    sqlite::Statement sel(db_,
                          "SELECT o.seq, o.id, f.name, f.kind, f.int_value, f.real_value, f.text_value"
                          " FROM objects o LEFT JOIN fields f ON f.seq = o.seq"
                          " WHERE o.class = ?1 ORDER BY o.seq, f.name");
    if (!sel.ok()) return false;
    sel.Bind(1, className);
    std::int64_t current = -1;
    int rc;
    while ((rc = sel.Step()) == SQLITE_ROW) {
      const std::int64_t seq = sel.Int(0);
      // A new seq starts a new object: rows (3, a), (3, b), (5, a) give two objects, the first
      // with two fields. The start value -1 matches no stored seq, as these count up from 1.
      if (seq != current) {
        current = seq;
        rows->emplace_back(className);
        rows->back().SetObjectId(sel.Text(1));
      }
      // The object has no fields; it was added above and still counts as a row.
      if (sel.ColumnType(2) == SQLITE_NULL) continue;
      const std::string name = sel.Text(2);
      switch (sel.Int(3)) {
        case 0: rows->back().Set(name, sel.Int(4)); break;
        case 1: rows->back().Set(name, sel.Real(5)); break;
        case 2: rows->back().Set(name, sel.Text(6)); break;
        default: break;   // unknown kinds read as absent
      }
    }
    // The loop also ends on an error, and then rows may be half filled; the caller must discard
    // them.
    return rc == SQLITE_DONE;
  }

  bool Write(const DataObject& obj, std::string* id) {
    // IMMEDIATE takes the write lock at the start, so a locked database is noticed before any row
    // changes.
    if (!db_ || !sqlite::Exec(db_, "BEGIN IMMEDIATE")) return false;
    const bool ok = WriteRows(obj, id);
    if (ok && sqlite::Exec(db_, "COMMIT")) return true;
    // Also reached when COMMIT fails; a transaction left open would make the next BEGIN fail.
    sqlite::Exec(db_, "ROLLBACK");
    return false;
  }

  bool WriteRows(const DataObject& obj, std::string* id) {
    std::int64_t seq = -1;
    if (!obj.objectId().empty()) {
      sqlite::Statement find(db_, "SELECT seq FROM objects WHERE id = ?1");
      find.Bind(1, obj.objectId());
      if (find.Step() == SQLITE_ROW) seq = find.Int(0);
    }
    if (seq < 0) {
      // A new object, or one whose record is gone: stored under a new sequence number; an
      // id it already had is kept.
      sqlite::Statement ins(db_, "INSERT INTO objects (id, class) VALUES (?1, ?2)");
      // The id column is unique and not null, but a new id depends on the seq that this insert
      // creates. The placeholder is replaced within the same transaction, which frees it for the
      // next new object.
      const std::string provisional = obj.objectId().empty() ? std::string("new") : obj.objectId();
      ins.Bind(1, provisional).Bind(2, obj.className());
      if (!ins.Run()) return false;
      // Must be read before another insert on this connection changes it. A seq of 7 gives the id
      // "l7".
      seq = sqlite3_last_insert_rowid(db_);
      if (obj.objectId().empty()) {
        sqlite::Statement name(db_, "UPDATE objects SET id = ?1 WHERE seq = ?2");
        name.Bind(1, "l" + std::to_string(seq)).Bind(2, seq);
        if (!name.Run()) return false;
        *id = "l" + std::to_string(seq);
      } else {
        *id = obj.objectId();
      }
    } else {
      *id = obj.objectId();
      // The object may come back under another class; its seq stays, and so does its place in the
      // storing order.
      sqlite::Statement cls(db_, "UPDATE objects SET class = ?1 WHERE seq = ?2");
      cls.Bind(1, obj.className()).Bind(2, seq);
      if (!cls.Run()) return false;
    }
    // Old fields go first: fields the object no longer has must vanish, and inserting a kept name
    // again would break the key.
    sqlite::Statement clear(db_, "DELETE FROM fields WHERE seq = ?1");
    clear.Bind(1, seq);
    if (!clear.Run()) return false;
    sqlite::Statement put(db_,
                          "INSERT INTO fields (seq, name, kind, int_value, real_value, text_value)"
                          " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    for (const auto& [name, value] : obj.fields()) {
      // SQLite refuses new bindings on a statement that has been stepped and not reset.
      put.Reset();
      put.Bind(1, seq).Bind(2, name);
      // The kind numbers must agree with the switch in Load, which uses them to pick the value
      // column.
      if (auto* i = std::get_if<std::int64_t>(&value))
        put.Bind(3, std::int64_t(0)).Bind(4, *i);
      else if (auto* d = std::get_if<double>(&value))
        put.Bind(3, std::int64_t(1)).Bind(5, *d);
      else
        put.Bind(3, std::int64_t(2)).Bind(6, std::get<std::string>(value));
      if (!put.Run()) return false;
    }
    return true;
  }

  sqlite3* db_;
  CompletionQueue completions_;
};

}  // namespace

// Ownership of the handle passes to LocalBackend. A null handle still gives a backend, whose
// requests then complete with errors.
std::unique_ptr<Backend> OpenLocalBackend(const std::string& dataDir) {
  sqlite3* db = sqlite::OpenOrMoveAside(std::filesystem::path(dataDir) / "backend.db", kSchema, kProbe,
                                        "local ranking table");
  return std::make_unique<LocalBackend>(db);
}

}  // namespace platform
