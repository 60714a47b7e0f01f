#pragma once
// Mobile-backend client: data-store objects of a named class with fields, queries, and
// asynchronous count, find and save. Every request completes exactly once, with an error
// or a result, delivered on the main thread by DeliverCompletions (between fixed steps).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

using FieldValue = std::variant<std::int64_t, double, std::string>;

class DataObject {
 public:
  explicit DataObject(std::string className = "") : className_(std::move(className)) {}
  const std::string& className() const { return className_; }
  void Set(const std::string& field, FieldValue v) { fields_[field] = std::move(v); }
  const FieldValue* Get(const std::string& field) const;
  std::int64_t GetInt(const std::string& field, std::int64_t def = 0) const;
  std::string GetString(const std::string& field, const std::string& def = "") const;
  const std::map<std::string, FieldValue>& fields() const { return fields_; }
  // Empty until the object has been saved once.
  const std::string& objectId() const { return objectId_; }
  void SetObjectId(std::string id) { objectId_ = std::move(id); }

 private:
  std::string className_;
  std::map<std::string, FieldValue> fields_;
  std::string objectId_;
};

struct Query {
  struct Condition {
    enum class Op { Equal, GreaterThan } op;
    std::string field;
    FieldValue value;
  };
  std::string className;
  std::vector<Condition> conditions;
  std::string orderDescendingBy;   // empty: no order
  int limit = 0;                   // 0: the backend's default (100)
  int skip = 0;

  Query& WhereEqual(std::string f, FieldValue v) { conditions.push_back({Condition::Op::Equal, std::move(f), std::move(v)}); return *this; }
  Query& WhereGreaterThan(std::string f, FieldValue v) { conditions.push_back({Condition::Op::GreaterThan, std::move(f), std::move(v)}); return *this; }
  Query& OrderByDescending(std::string f) { orderDescendingBy = std::move(f); return *this; }
};

struct BackendError {
  std::string message;
};

class Backend {
 public:
  using CountDone = std::function<void(const BackendError*, int count)>;
  using FindDone = std::function<void(const BackendError*, std::vector<DataObject> found)>;
  using SaveDone = std::function<void(const BackendError*)>;

  virtual ~Backend() = default;
  virtual void Count(const Query& q, CountDone done) = 0;
  virtual void Find(const Query& q, FindDone done) = 0;
  // Inserts the object (no id yet) or updates the stored one with its id; on success the
  // object's id is set before `done` runs. `obj` must outlive the request.
  virtual void Save(DataObject& obj, SaveDone done) = 0;
  // Runs the completions that have arrived, in arrival order, on the calling thread.
  virtual void DeliverCompletions() = 0;
};

// In-memory backend for tests: replies are held until released (in any order) or failed.
class MemoryBackend : public Backend {
 public:
  void Count(const Query& q, CountDone done) override;
  void Find(const Query& q, FindDone done) override;
  void Save(DataObject& obj, SaveDone done) override;
  void DeliverCompletions() override;

  // When false (the default) replies complete at the next DeliverCompletions.
  bool holdReplies = false;
  std::size_t pending() const { return pending_.size(); }
  void Release(std::size_t index);               // queue the held reply for delivery
  void Fail(std::size_t index, std::string msg); // queue it as an error
  std::vector<DataObject>& table(const std::string& className) { return tables_[className]; }

 private:
  struct PendingReply {
    std::function<void(const BackendError*)> run;
  };
  std::vector<PendingReply> pending_;
  std::vector<std::function<void()>> ready_;
  std::map<std::string, std::vector<DataObject>> tables_;
  int nextId_ = 1;
};

// Local store in the data directory (SQLite): the embedded default, so the game runs offline.
std::unique_ptr<Backend> OpenLocalBackend(const std::string& dataDir);

// Applies a query to a list of objects (shared by the local backends).
std::vector<DataObject> RunQuery(const std::vector<DataObject>& rows, const Query& q);

}  // namespace platform
