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
  Query() = default;
  explicit Query(std::string cls) : className(std::move(cls)) {}

  std::string className;
  std::vector<Condition> conditions;
  static constexpr int kDefaultLimit = 100;
  std::string orderDescendingBy;   // empty: no order (the order of storing)
  int limit = 0;                   // 0: the backend's default (kDefaultLimit)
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
  // Counts the objects meeting the conditions (order, limit and skip do not apply).
  virtual void Count(const Query& q, CountDone done) = 0;
  // The objects meeting the conditions, ordered, after `skip`, at most `limit`.
  virtual void Find(const Query& q, FindDone done) = 0;
  // Inserts the object (no id yet) or updates the stored one with its id; on success the
  // object's id is set before `done` runs. `obj` must outlive the request.
  virtual void Save(DataObject& obj, SaveDone done) = 0;
  // Runs the completions that have arrived, in arrival order, on the calling thread.
  virtual void DeliverCompletions() = 0;
};

// Completions of the local backends, waiting for the main thread: Deliver runs them in
// arrival order; those queued while it runs wait for the next delivery. A successful save
// sets the object's id just before its completion runs.
class CompletionQueue {
 public:
  void Counted(const Backend::CountDone& done, int count);
  void Found(const Backend::FindDone& done, std::vector<DataObject> found);
  void Saved(const Backend::SaveDone& done, DataObject* target, std::string id);
  void Failed(const Backend::CountDone& done, std::string message);
  void Failed(const Backend::FindDone& done, std::string message);
  void Failed(const Backend::SaveDone& done, std::string message);
  void Deliver();
  std::size_t size() const { return ready_.size(); }

 private:
  std::vector<std::function<void()>> ready_;
};

// In-memory backend for tests. By default a request is answered at once and its completion
// runs at the next DeliverCompletions. With `holdReplies` set, requests wait unanswered:
// Release(i) answers the i-th waiting request (from the tables as they are at that moment)
// and Fail(i) answers it with an error; either way it leaves the waiting list (so later
// ones move down by one) and its completion runs at the next DeliverCompletions.
class MemoryBackend : public Backend {
 public:
  void Count(const Query& q, CountDone done) override;
  void Find(const Query& q, FindDone done) override;
  void Save(DataObject& obj, SaveDone done) override;
  void DeliverCompletions() override;

  bool holdReplies = false;
  std::size_t pending() const { return pending_.size(); }   // requests waiting
  std::size_t ready() const { return completions_.size(); } // completions due at delivery
  void Release(std::size_t index);
  void Fail(std::size_t index, std::string msg);
  void ReleaseAll();                                        // in the order made
  // The stored objects of a class, in the order stored (tests may fill or read it).
  std::vector<DataObject>& table(const std::string& className) { return tables_[className]; }

 private:
  struct PendingReply {
    std::function<void()> work;
    std::function<void(const std::string&)> fail;
  };
  void Submit(std::function<void()> work, std::function<void(const std::string&)> fail);
  std::vector<PendingReply> pending_;
  CompletionQueue completions_;
  std::map<std::string, std::vector<DataObject>> tables_;
  int nextId_ = 1;
};

// Local store in the data directory (SQLite file "backend.db"): the embedded default, so the
// game runs offline. It answers at once but completes only through DeliverCompletions.
// A damaged file is moved aside like the saved settings; without a usable file every
// request completes with an error.
std::unique_ptr<Backend> OpenLocalBackend(const std::string& dataDir);

// Query semantics shared by the local backends. A condition holds when the object has the
// field and its value compares (numbers with numbers, texts with texts, byte order);
// Equal and GreaterThan as named. Descending order is stable: numbers (ints and reals
// together), then texts, then objects with no usable value (field absent or NaN).
bool Matches(const DataObject& row, const Query& q);
int CountMatches(const std::vector<DataObject>& rows, const Query& q);
std::vector<DataObject> RunQuery(const std::vector<DataObject>& rows, const Query& q);

}  // namespace platform
