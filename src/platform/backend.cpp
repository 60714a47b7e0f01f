/*
 * Evaluates queries over rows in memory and turns the outcomes into callbacks that run later.
 * Matches decides on one row, CountMatches and RunQuery apply it to a whole vector, and
 * MemoryBackend calls these on its tables when a request is answered. Answering only queues a
 * closure in the CompletionQueue; the caller's callback runs once DeliverCompletions drains that
 * queue. With holdReplies set, a request first waits in pending_ until Release or Fail takes it
 * out, so it passes through two lists.
 */
#include "platform/backend.h"

#include <algorithm>

namespace platform {

// --- DataObject -------------------------------------------------------------------------

const FieldValue* DataObject::Get(const std::string& field) const {
  // The pointer refers to the map's own entry, so it is good only while this object exists and is
  // not assigned over.
  auto it = fields_.find(field);
  return it == fields_.end() ? nullptr : &it->second;
}

std::int64_t DataObject::GetInt(const std::string& field, std::int64_t def) const {
  const FieldValue* v = Get(field);
  if (!v) return def;
  if (auto* i = std::get_if<std::int64_t>(v)) return *i;
  // The bounds lie just inside the 64-bit range, because converting a real outside it is
  // undefined. NaN fails both comparisons and ends at def. 2.9 reads as 2, -2.9 as -2.
  if (auto* d = std::get_if<double>(v)) {
    // Numbers may come back as reals from a service; a real in range reads as its whole part.
    if (*d >= -9.2e18 && *d <= 9.2e18) return std::int64_t(*d);
  }
  return def;
}

// A number is not turned into text: a field holding 5 gives def.
std::string DataObject::GetString(const std::string& field, const std::string& def) const {
  const FieldValue* v = Get(field);
  if (!v) return def;
  if (auto* s = std::get_if<std::string>(v)) return *s;
  return def;
}

// --- Queries ----------------------------------------------------------------------------

namespace {

// -1, 0, 1 for comparable values; nullopt for a number against a text.
std::optional<int> Compare(const FieldValue& a, const FieldValue& b) {
  const auto* sa = std::get_if<std::string>(&a);
  const auto* sb = std::get_if<std::string>(&b);
  if (sa || sb) {
    if (!sa || !sb) return std::nullopt;
    return *sa < *sb ? -1 : (*sb < *sa ? 1 : 0);
  }
  const auto* ia = std::get_if<std::int64_t>(&a);
  const auto* ib = std::get_if<std::int64_t>(&b);
  // Two integers are compared as integers; through double, 2^53 and 2^53 + 1 would look equal.
  if (ia && ib) return *ia < *ib ? -1 : (*ib < *ia ? 1 : 0);
  // At least one side is a real here and neither is a text, so std::get<double> finds its type.
  const double da = ia ? double(*ia) : std::get<double>(a);
  const double db = ib ? double(*ib) : std::get<double>(b);
  if (da < db) return -1;
  if (db < da) return 1;
  if (da == db) return 0;
  return std::nullopt;   // NaN
}

}  // namespace

bool Matches(const DataObject& row, const Query& q) {
  // An empty class name in the query accepts rows of any class.
  if (!q.className.empty() && row.className() != q.className) return false;
  for (const auto& c : q.conditions) {
    const FieldValue* v = row.Get(c.field);
    if (!v) return false;
    const auto cmp = Compare(*v, c.value);
    // Values that cannot be compared fail the condition whichever the operator: the number 5 is
    // neither equal to nor greater than the text "5".
    if (!cmp) return false;
    if (c.op == Query::Condition::Op::Equal && *cmp != 0) return false;
    if (c.op == Query::Condition::Op::GreaterThan && *cmp <= 0) return false;
  }
  return true;
}

int CountMatches(const std::vector<DataObject>& rows, const Query& q) {
  return int(std::count_if(rows.begin(), rows.end(), [&](const DataObject& r) { return Matches(r, q); }));
}

// Filters, sorts, then cuts the page; skip and limit count positions in the sorted result, so they
// come last. With 250 matches, skip 200 and limit 0, the default of 100 applies and the last 50
// are returned.
std::vector<DataObject> RunQuery(const std::vector<DataObject>& rows, const Query& q) {
  std::vector<DataObject> out;
  for (const auto& r : rows)
    if (Matches(r, q)) out.push_back(r);
  if (!q.orderDescendingBy.empty()) {
    // Stable, so equal values keep the order in which they were stored. Numbers come first,
    // then texts, then objects without a usable value (no field, NaN), so the comparison
    // stays a strict weak order whatever the stored values are.
    const std::string& f = q.orderDescendingBy;
    const auto group = [&](const DataObject& o) {
      const FieldValue* v = o.Get(f);
      if (!v) return 2;
      if (std::holds_alternative<std::string>(*v)) return 1;
      // Only NaN differs from itself.
      if (auto* d = std::get_if<double>(v); d && *d != *d) return 2;
      return 0;
    };
    std::stable_sort(out.begin(), out.end(), [&](const DataObject& a, const DataObject& b) {
      const int ga = group(a), gb = group(b);
      if (ga != gb) return ga < gb;
      // Objects without a usable value must count as equal. Going on would dereference the null
      // that Get returns for an absent field.
      if (ga == 2) return false;
      // Both values are now numbers other than NaN, or both are texts, so Compare has a result to
      // dereference.
      return *Compare(*a.Get(f), *b.Get(f)) > 0;
    });
  }
  // The sign is tested before the cast, since a negative int would become a huge size.
  const std::size_t skip = q.skip > 0 ? std::size_t(q.skip) : 0;
  const std::size_t limit = q.limit > 0 ? std::size_t(q.limit) : std::size_t(Query::kDefaultLimit);
  // Must precede the erase, whose end iterator would otherwise lie beyond the vector.
  if (skip >= out.size()) return {};
  out.erase(out.begin(), out.begin() + std::ptrdiff_t(skip));
  // Only ever shrinks; an unguarded resize would pad a short page with empty objects.
  if (out.size() > limit) out.resize(limit);
  return out;
}

// --- Completions ------------------------------------------------------------------------

void CompletionQueue::Counted(const Backend::CountDone& done, int count) {
  ready_.push_back([done, count] { done(nullptr, count); });
}

void CompletionQueue::Found(const Backend::FindDone& done, std::vector<DataObject> found) {
  // The closure is mutable so that the rows can be moved out to the callback, which is why it may
  // run only once.
  ready_.push_back([done, found = std::move(found)]() mutable { done(nullptr, std::move(found)); });
}

void CompletionQueue::Saved(const Backend::SaveDone& done, DataObject* target, std::string id) {
  ready_.push_back([target, done, id = std::move(id)] {
    // The id reaches the caller's object at delivery, not when the row is stored, so target must
    // still exist then.
    target->SetObjectId(id);
    // A save may come without a callback; those of Count and Find are called untested and must be
    // set.
    if (done) done(nullptr);
  });
}

void CompletionQueue::Failed(const Backend::CountDone& done, std::string message) {
  ready_.push_back([done, message = std::move(message)] {
    // The error lives in the closure's call, so a callback must copy the message if it wants to
    // keep it.
    const BackendError e{message};
    done(&e, 0);
  });
}

void CompletionQueue::Failed(const Backend::FindDone& done, std::string message) {
  ready_.push_back([done, message = std::move(message)] {
    const BackendError e{message};
    done(&e, {});
  });
}

void CompletionQueue::Failed(const Backend::SaveDone& done, std::string message) {
  ready_.push_back([done, message = std::move(message)] {
    const BackendError e{message};
    if (done) done(&e);
  });
}

void CompletionQueue::Deliver() {
  std::vector<std::function<void()>> now;
  // Callbacks may make new requests, which push into ready_. Swapping first keeps those pushes
  // from reallocating the vector being looped over.
  now.swap(ready_);
  for (auto& f : now) f();
}

// --- MemoryBackend ----------------------------------------------------------------------

void MemoryBackend::Submit(std::function<void()> work, std::function<void(const std::string&)> fail) {
  // The flag is read once per request: clearing it later does not answer those already waiting.
  if (holdReplies)
    pending_.push_back({std::move(work), std::move(fail)});
  else
    work();
}

void MemoryBackend::Count(const Query& q, CountDone done) {
  // The query is captured by copy because the work may run long after the caller's one is gone.
  Submit([this, q, done] { completions_.Counted(done, CountMatches(tables_[q.className], q)); },
         [this, done](const std::string& msg) { completions_.Failed(done, msg); });
}

void MemoryBackend::Find(const Query& q, FindDone done) {
  Submit([this, q, done] { completions_.Found(done, RunQuery(tables_[q.className], q)); },
         [this, done](const std::string& msg) { completions_.Failed(done, msg); });
}

void MemoryBackend::Save(DataObject& obj, SaveDone done) {
  // The fields go out as they are now; later changes to the object belong to a later save.
  DataObject sent = obj;
  DataObject* target = &obj;
  Submit(
      [this, sent, target, done]() mutable {
        auto& rows = tables_[sent.className()];
        auto it = sent.objectId().empty()
                      ? rows.end()
                      : std::find_if(rows.begin(), rows.end(),
                                     [&](const DataObject& r) { return r.objectId() == sent.objectId(); });
        // Replacing in place keeps the row's position, and with it the order among equal values.
        // An id that is not in the table is appended unchanged.
        if (it != rows.end()) {
          *it = sent;
        } else {
          if (sent.objectId().empty()) sent.SetObjectId("m" + std::to_string(nextId_++));
          rows.push_back(sent);
        }
        completions_.Saved(done, target, sent.objectId());
      },
      [this, done](const std::string& msg) { completions_.Failed(done, msg); });
}

void MemoryBackend::Release(std::size_t index) {
  if (index >= pending_.size()) return;
  // Moved out before the erase destroys the entry, and run after it, so the work sees pending_
  // without its own request.
  auto work = std::move(pending_[index].work);
  pending_.erase(pending_.begin() + std::ptrdiff_t(index));
  work();
}

void MemoryBackend::Fail(std::size_t index, std::string msg) {
  if (index >= pending_.size()) return;
  // The work is dropped unrun, so a failed save leaves the tables as they were.
  auto fail = std::move(pending_[index].fail);
  pending_.erase(pending_.begin() + std::ptrdiff_t(index));
  fail(msg);
}

// Index 0 each time, because Release moves the others down; a rising index would skip every second
// request.
void MemoryBackend::ReleaseAll() {
  while (!pending_.empty()) Release(0);
}

void MemoryBackend::DeliverCompletions() { completions_.Deliver(); }

}  // namespace platform
