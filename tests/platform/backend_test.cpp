// The ranking backends: query semantics shared by both, completion delivery, held and
// failed replies of the memory backend, and the local backend's file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <functional>

#include "platform/backend.h"
#include "support/temp_dir.h"

namespace {

using platform::Backend;
using platform::BackendError;
using platform::DataObject;
using platform::MemoryBackend;
using platform::Query;

// Exercises the score storage behind the Backend interface, in memory and on disk. Requests only
// queue a completion, and DeliverCompletions runs it, so the helpers SaveNow, FindNow and CountNow
// pair each request with a delivery and return finished results. BackendContract runs the same
// tests on both backends, while HeldReplies steers the memory backend's pending requests by index
// to reorder or fail them. The remaining tests call RunQuery directly, reopen or damage the local
// backend's file, and read DataObject fields by kind.
DataObject Score(const std::string& name, std::int64_t score, const std::string& player) {
  DataObject o("HighScore");
  o.Set("Name", name);
  o.Set("Score", score);
  o.Set("PlayerName", player);
  return o;
}

// Saves and delivers, so the object has its id.
void SaveNow(Backend& b, DataObject& o) {
  // The lambda refers to this local and the backend fills in the caller's object on delivery, so
  // both must stay alive until DeliverCompletions returns. The flag catches a completion that is
  // not run at all, which the error check inside the lambda could not notice.
  bool done = false;
  b.Save(o, [&](const BackendError* e) {
    EXPECT_EQ(e, nullptr);
    done = true;
  });
  b.DeliverCompletions();
  ASSERT_TRUE(done);
}

std::vector<DataObject> FindNow(Backend& b, const Query& q) {
  std::vector<DataObject> out;
  // Counting calls rather than setting a flag also catches a completion that runs twice. Without
  // the count, a lost completion would look like an empty result.
  int calls = 0;
  b.Find(q, [&](const BackendError* e, std::vector<DataObject> found) {
    EXPECT_EQ(e, nullptr);
    out = std::move(found);
    ++calls;
  });
  b.DeliverCompletions();
  EXPECT_EQ(calls, 1);
  return out;
}

int CountNow(Backend& b, const Query& q) {
  // Starts at -1 so that a completion that did not run cannot pass for a genuine count of zero.
  int n = -1;
  b.Count(q, [&](const BackendError* e, int c) {
    EXPECT_EQ(e, nullptr);
    n = c;
  });
  b.DeliverCompletions();
  return n;
}

// Reduces rows to their names, so one vector comparison checks both which rows matched and their
// order.
std::vector<std::string> Names(const std::vector<DataObject>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.GetString("Name"));
  return out;
}

// --- The same query table on both backends ----------------------------------------------

struct Flavour {
  // Ends up as the suffix of the generated test name, so it may hold only letters, digits and
  // underscores.
  const char* name;
  // Receives the fixture's temporary directory. The local backend opens its storage there and the
  // memory backend ignores it.
  std::function<std::unique_ptr<Backend>(const std::filesystem::path&)> make;
};

class BackendContract : public ::testing::TestWithParam<Flavour> {
 protected:
  // Runs before each test, so every test starts from the same seven HighScore rows. Saving them
  // one at a time fixes the storing order that the tie checks depend on.
  void SetUp() override {
    backend = GetParam().make(dir.path());
    // Stored in this order; b, c and d share a score.
    const std::pair<const char*, int> rows[] = {{"a", 500}, {"b", 300}, {"c", 300}, {"d", 300},
                                                {"e", 900}, {"f", 100}, {"g", 0}};
    for (auto [n, s] : rows) {
      DataObject o = Score(n, s, std::string("a") + n);
      SaveNow(*backend, o);
    }
    // A row of another class with the highest score of all. If a query forgot to filter by class,
    // this row would come first in descending order and raise the counts.
    DataObject other("Other");
    other.Set("Score", std::int64_t(10000));
    SaveNow(*backend, other);
  }
  // Declared before the backend, so it is created first and destroyed last: the backend is gone
  // before its directory is removed.
  zt_test::TempDir dir;
  std::unique_ptr<Backend> backend;
};

// Conditions are combined with AND and compare numbers by value, so the real 500.0 finds the
// integer 500. Text is not converted, so "300" does not match 300, and a row without the field
// fails the condition even for a bound as low as -1.
TEST_P(BackendContract, QuerySemantics) {
  const struct {
    const char* label;
    Query q;
    std::vector<std::string> expected;
  } cases[] = {
      {"all in storing order", Query{"HighScore"}, {"a", "b", "c", "d", "e", "f", "g"}},
      {"equal text", Query{"HighScore"}.WhereEqual("Name", std::string("d")), {"d"}},
      {"equal number", Query{"HighScore"}.WhereEqual("Score", std::int64_t(300)), {"b", "c", "d"}},
      {"equal real against int", Query{"HighScore"}.WhereEqual("Score", 500.0), {"a"}},
      {"greater is strict", Query{"HighScore"}.WhereGreaterThan("Score", std::int64_t(300)), {"a", "e"}},
      {"number against text matches nothing", Query{"HighScore"}.WhereEqual("Score", std::string("300")), {}},
      {"missing field matches nothing", Query{"HighScore"}.WhereGreaterThan("Rank", std::int64_t(-1)), {}},
      {"both conditions", Query{"HighScore"}.WhereGreaterThan("Score", std::int64_t(100)).WhereEqual("Name", std::string("c")), {"c"}},
      {"descending, ties in storing order", Query{"HighScore"}.OrderByDescending("Score"), {"e", "a", "b", "c", "d", "f", "g"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Names(FindNow(*backend, c.q)), c.expected) << c.label;

  // The full descending order is e, a, b, c, d, f, g. Skipping applies after sorting and before
  // the limit: skip 2 with limit 3 gives b, c, d, and skip 6 leaves only g although three rows
  // were asked for.
  Query top = Query{"HighScore"}.OrderByDescending("Score");
  top.limit = 3;
  EXPECT_EQ(Names(FindNow(*backend, top)), (std::vector<std::string>{"e", "a", "b"}));
  top.skip = 2;
  EXPECT_EQ(Names(FindNow(*backend, top)), (std::vector<std::string>{"b", "c", "d"}));
  top.skip = 6;
  EXPECT_EQ(Names(FindNow(*backend, top)), (std::vector<std::string>{"g"}));
  // A skip far past the last row gives an empty list, not an error.
  top.skip = 999999 - 5;
  EXPECT_TRUE(FindNow(*backend, top).empty());

  // Count takes the conditions only.
  Query better = Query{"HighScore"}.WhereGreaterThan("Score", std::int64_t(300));
  // Only a (500) and e (900) lie above 300. If Count honoured the limit or the skip, the answer
  // would be 1 instead of 2.
  better.limit = 1;
  better.skip = 1;
  EXPECT_EQ(CountNow(*backend, better), 2);
  EXPECT_EQ(CountNow(*backend, Query{"HighScore"}), 7);
  EXPECT_EQ(CountNow(*backend, Query{"Nothing"}), 0);
}

// The id is written into the caller's own object during delivery, just before the completion runs.
// That id is what turns a later Save of the object into an update instead of a second record.
TEST_P(BackendContract, SavedObjectGetsAnIdOnDeliveryAndLaterSavesUpdateIt) {
  DataObject me = Score("12345678", 100, "aAnd345678");
  int calls = 0;
  backend->Save(me, [&](const BackendError* e) {
    EXPECT_EQ(e, nullptr);
    EXPECT_FALSE(me.objectId().empty());   // set before the completion runs
    ++calls;
  });
  EXPECT_TRUE(me.objectId().empty());
  EXPECT_EQ(calls, 0);                     // never inside the call
  backend->DeliverCompletions();
  EXPECT_EQ(calls, 1);
  backend->DeliverCompletions();
  EXPECT_EQ(calls, 1);                     // exactly once
  const std::string id = me.objectId();

  me.Set("Score", std::int64_t(250));
  SaveNow(*backend, me);
  EXPECT_EQ(me.objectId(), id);
  // Exactly one row under this name shows that the second save replaced the first. The player
  // name, which was not set again, must still be there.
  const auto found = FindNow(*backend, Query{"HighScore"}.WhereEqual("Name", std::string("12345678")));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].GetInt("Score"), 250);
  EXPECT_EQ(found[0].GetString("PlayerName"), "aAnd345678");
  EXPECT_EQ(found[0].objectId(), id);

  // A found object saved again changes the stored record, not a copy.
  DataObject row = found[0];
  // The copy keeps the stored id, so saving it addresses the same record. The count of 1 rules out
  // a duplicate, and the search by the new name proves that the change arrived.
  row.Set("PlayerName", std::string("cNew"));
  SaveNow(*backend, row);
  EXPECT_EQ(CountNow(*backend, Query{"HighScore"}.WhereEqual("Name", std::string("12345678"))), 1);
  EXPECT_EQ(FindNow(*backend, Query{"HighScore"}.WhereEqual("PlayerName", std::string("cNew"))).size(), 1u);
}

TEST_P(BackendContract, CompletionsRunOnlyOnDeliveryAndRequestsMadeThereWaitForTheNext) {
  int first = 0, second = 0;
  backend->Count(Query{"HighScore"}, [&](const BackendError*, int n) {
    ++first;
    EXPECT_EQ(n, 7);
    // This request is made while completions are being delivered. It must wait for the next
    // delivery; if the backend kept draining its queue until empty, a completion that repeats its
    // request would keep one delivery running forever.
    backend->Count(Query{"HighScore"}, [&](const BackendError*, int) { ++second; });
  });
  EXPECT_EQ(first, 0);
  backend->DeliverCompletions();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  backend->DeliverCompletions();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// Creates every BackendContract test once per Flavour. The last lambda names the instances, giving
// for example Backends/BackendContract.QuerySemantics/Local, so a failure shows which backend
// broke.
INSTANTIATE_TEST_SUITE_P(
    Backends, BackendContract,
    ::testing::Values(Flavour{"Memory", [](const std::filesystem::path&) -> std::unique_ptr<Backend> {
                                return std::make_unique<MemoryBackend>();
                              }},
                      Flavour{"Local", [](const std::filesystem::path& d) { return platform::OpenLocalBackend(d.string()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// With 130 rows and no limit set, the result stops at 100. An explicit limit may go above that:
// skip 5 and limit 120 return n5 to n124.
TEST(BackendQuery, LimitZeroMeansOneHundred) {
  std::vector<DataObject> rows;
  for (int i = 0; i < 130; ++i) rows.push_back(Score("n" + std::to_string(i), i, "a"));
  EXPECT_EQ(platform::RunQuery(rows, Query{"HighScore"}).size(), 100u);
  Query q{"HighScore"};
  q.limit = 120;
  q.skip = 5;
  const auto r = platform::RunQuery(rows, q);
  ASSERT_EQ(r.size(), 120u);
  EXPECT_EQ(r.front().GetString("Name"), "n5");
}

TEST(BackendQuery, DescendingOrderMixesIntsAndRealsAndPutsUnusableValuesLast) {
  // Passing nullopt leaves the Score field out altogether, which is a different case from holding
  // a value that cannot be ranked.
  auto row = [](const char* name, std::optional<platform::FieldValue> v) {
    DataObject o("HighScore");
    o.Set("Name", std::string(name));
    if (v) o.Set("Score", *v);
    return o;
  };
  const std::vector<DataObject> rows = {
      row("none", std::nullopt),          row("nan", std::nan("")),        row("text", std::string("zz")),
      row("two", std::int64_t(2)),        row("half", 2.5),                 row("nan2", std::nan("")),
      row("ten", std::int64_t(10)),       row("text2", std::string("aa")),  row("none2", std::nullopt),
      row("minus", -1.0)};
  // Numbers come first by value, with 2.5 between the integers 10 and 2, followed by text. Missing
  // fields and NaN share the last group in storing order: none, nan, nan2, none2. NaN needs a rank
  // of its own because it compares false with every number, and a sort built on plain comparison
  // would then have no consistent order.
  const auto sorted = platform::RunQuery(rows, Query{"HighScore"}.OrderByDescending("Score"));
  EXPECT_EQ(Names(sorted), (std::vector<std::string>{"ten", "half", "two", "minus", "text", "text2", "none", "nan",
                                                     "nan2", "none2"}));
}

// --- Memory backend: held, released and failed replies ----------------------------------

class HeldReplies : public ::testing::Test {
 protected:
  // Rows go straight into the table, without Save and its completions, with scores 0, 10 and so on
  // up to 190. Replies are held from here on, so a request stays pending until the test releases
  // or fails it.
  void SetUp() override {
    for (int i = 0; i < 20; ++i) backend.table("HighScore").push_back(Score("p" + std::to_string(i), i * 10, "b"));
    backend.holdReplies = true;
  }
  MemoryBackend backend;
};

// An answer takes two steps: Release produces the reply and DeliverCompletions hands it over.
// Completion order therefore follows the releases, not the requests.
TEST_F(HeldReplies, ReleasedOutOfOrderCompleteInReleaseOrder) {
  std::vector<std::string> order;
  Query top = Query{"HighScore"}.OrderByDescending("Score");
  Query neighbours = top;
  neighbours.skip = 5;
  neighbours.limit = 10;
  std::vector<DataObject> topRows, nearRows;
  backend.Find(top, [&](const BackendError* e, std::vector<DataObject> f) {
    EXPECT_EQ(e, nullptr);
    order.push_back("top");
    topRows = std::move(f);
  });
  backend.Find(neighbours, [&](const BackendError* e, std::vector<DataObject> f) {
    EXPECT_EQ(e, nullptr);
    order.push_back("neighbours");
    nearRows = std::move(f);
  });
  EXPECT_EQ(backend.pending(), 2u);
  backend.DeliverCompletions();
  EXPECT_TRUE(order.empty());            // nothing answered yet

  // The index counts the requests still pending, oldest first. Once this one is gone, the
  // remaining top query is at index 0.
  backend.Release(1);                    // the neighbour list first
  EXPECT_EQ(backend.pending(), 1u);
  EXPECT_TRUE(order.empty());            // answered, but not yet delivered
  backend.DeliverCompletions();
  EXPECT_EQ(order, (std::vector<std::string>{"neighbours"}));
  ASSERT_EQ(nearRows.size(), 10u);
  // Descending scores start at 190, so skipping five (190 to 150) puts 140 first.
  EXPECT_EQ(nearRows[0].GetInt("Score"), 140);

  backend.Release(0);
  backend.DeliverCompletions();
  EXPECT_EQ(order, (std::vector<std::string>{"neighbours", "top"}));
  EXPECT_EQ(topRows.size(), 20u);
  backend.Release(0);                    // nothing left: ignored
  backend.DeliverCompletions();
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(HeldReplies, AnswersComeFromTheTableAsItIsWhenReleased) {
  DataObject mine = Score("me", 1000, "aMe");
  bool saved = false;
  int better = -1;
  // Save captures the field values at the call but applies them to the table only when released.
  // The change to 1 on the next line must not reach the stored record, which the final check on
  // 1000 confirms.
  backend.Save(mine, [&](const BackendError* e) { saved = e == nullptr; });
  mine.Set("Score", std::int64_t(1));    // after the call: not part of this save
  backend.Count(Query{"HighScore"}.WhereGreaterThan("Score", std::int64_t(150)), [&](const BackendError*, int n) { better = n; });
  backend.Release(1);                    // the count overtakes the save
  backend.DeliverCompletions();
  // The scores above 150 are 160, 170, 180 and 190. Had the pending save of 1000 already been
  // applied, the count would be 5.
  EXPECT_EQ(better, 4);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(mine.objectId().empty());
  backend.ReleaseAll();
  backend.DeliverCompletions();
  EXPECT_TRUE(saved);
  EXPECT_FALSE(mine.objectId().empty());
  // A new record is appended, so the saved row is the last one in the table.
  EXPECT_EQ(backend.table("HighScore").back().GetInt("Score"), 1000);
}

// A failed request still runs its completion, with an error and an empty result: zero for Count,
// no rows for Find. A failed Save stores nothing and leaves the object without an id, so it still
// counts as unsaved.
TEST_F(HeldReplies, FailedRepliesCarryTheErrorAndChangeNothing) {
  int countCalls = 0, findCalls = 0, saveCalls = 0;
  std::string message;
  DataObject mine = Score("me", 5, "aMe");
  backend.Count(Query{"HighScore"}, [&](const BackendError* e, int n) {
    ++countCalls;
    ASSERT_NE(e, nullptr);
    message = e->message;
    EXPECT_EQ(n, 0);
  });
  backend.Find(Query{"HighScore"}, [&](const BackendError* e, std::vector<DataObject> f) {
    ++findCalls;
    EXPECT_NE(e, nullptr);
    EXPECT_TRUE(f.empty());
  });
  backend.Save(mine, [&](const BackendError* e) {
    ++saveCalls;
    EXPECT_NE(e, nullptr);
  });
  // Indexes shift as requests leave the queue: 2 is the save, then 0 is the count, and the find
  // has moved to 0 by the third call.
  backend.Fail(2, "offline");
  backend.Fail(0, "offline");
  backend.Fail(0, "offline");
  EXPECT_EQ(backend.pending(), 0u);
  EXPECT_EQ(countCalls + findCalls + saveCalls, 0);
  backend.DeliverCompletions();
  // The second delivery has nothing to do; it is there to show that no completion runs twice.
  backend.DeliverCompletions();
  EXPECT_EQ(countCalls, 1);
  EXPECT_EQ(findCalls, 1);
  EXPECT_EQ(saveCalls, 1);
  EXPECT_EQ(message, "offline");
  EXPECT_TRUE(mine.objectId().empty());
  EXPECT_EQ(backend.table("HighScore").size(), 20u);
}

// --- Local backend: the file ------------------------------------------------------------

TEST(LocalBackend, RecordsSurviveReopening) {
  zt_test::TempDir dir;
  std::string id;
  {
    // The inner scope destroys this backend before the same directory is opened again, so the
    // checks below read what was stored on disk and not a live object.
    auto b = platform::OpenLocalBackend(dir.path().string());
    DataObject o = Score("26649745", 398000, "jヴェルノア");
    o.Set("Ratio", 0.25);
    SaveNow(*b, o);
    id = o.objectId();
  }
  auto b = platform::OpenLocalBackend(dir.path().string());
  const auto found = FindNow(*b, Query{"HighScore"});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].objectId(), id);
  EXPECT_EQ(found[0].className(), "HighScore");
  EXPECT_EQ(found[0].GetString("Name"), "26649745");
  EXPECT_EQ(found[0].GetInt("Score"), 398000);
  EXPECT_EQ(found[0].GetString("PlayerName"), "jヴェルノア");
  ASSERT_NE(found[0].Get("Ratio"), nullptr);
  // 0.25 has an exact binary form, so plain equality is fair. std::get would throw if the field
  // came back as an integer, so the kind is checked as well.
  EXPECT_EQ(std::get<double>(*found[0].Get("Ratio")), 0.25);
}

TEST(LocalBackend, DamagedFileIsMovedAsideAndTheTableStartsEmpty) {
  zt_test::TempDir dir;
  // The unusable content has to be in place before the backend opens; the temporary stream closes
  // at the end of the statement.
  std::ofstream(dir.path() / "backend.db", std::ios::binary) << std::string(3000, '\x7f');
  ::testing::internal::CaptureStderr();
  auto b = platform::OpenLocalBackend(dir.path().string());
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("moved aside"), std::string::npos) << err;
  EXPECT_EQ(CountNow(*b, Query{"HighScore"}), 0);
  DataObject o = Score("x", 1, "a");
  // Recovery must leave a working store, not merely an empty one, so a save and a count follow.
  SaveNow(*b, o);
  EXPECT_EQ(CountNow(*b, Query{"HighScore"}), 1);
  int aside = 0;
  // Calling rfind with position 0 tests for a prefix, and each match adds one. Exactly one file
  // must carry the prefix, so the damaged data is kept and set aside only once.
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    aside += e.path().filename().string().rfind("backend.db.damaged-", 0) == 0;
  EXPECT_EQ(aside, 1);
}

// Each getter falls back to its default when the field is absent or of another kind. Text is not
// parsed as a number and a number is not printed as text, while Get returns null for an absent
// field.
TEST(DataObject, FieldsReadByKindWithDefaults) {
  DataObject o("HighScore");
  o.Set("Score", std::int64_t(42));
  o.Set("Real", 7.0);
  o.Set("Name", std::string("n"));
  EXPECT_EQ(o.GetInt("Score"), 42);
  EXPECT_EQ(o.GetInt("Real"), 7);          // a whole real reads as an integer
  EXPECT_EQ(o.GetInt("Name", -1), -1);
  EXPECT_EQ(o.GetInt("Absent", -2), -2);
  EXPECT_EQ(o.GetString("Name"), "n");
  EXPECT_EQ(o.GetString("Score", "d"), "d");
  EXPECT_EQ(o.Get("Absent"), nullptr);
}

}  // namespace
