// The saved-settings file store: durability across processes, crashes and damaged files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/store.h"
#include "support/temp_dir.h"

namespace {

using platform::OpenFileStore;

// Runs `body` in a child process and returns how it ended (exit status or signal).
template <typename F>
int InChild(F body) {
  // fork copies the stdio buffers, so text still pending here could be printed a second time by
  // the child; flushing first leaves it nothing to repeat.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    // _exit skips exit handlers, static destructors and the stdio flush, so the child never
    // returns into the test runner. A body that comes back by itself counts as status 0.
    _exit(0);
  }
  int status = 0;
  // The status is the raw wait value, so callers must decode it with WIFEXITED, WEXITSTATUS or
  // WIFSIGNALED.
  waitpid(pid, &status, 0);
  return status;
}

// Reads the whole file unchanged, zero bytes included. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Collects the databases set aside in dir, in no fixed order. Names containing "-journal" are left
// out, so a journal kept beside its database does not count as a second one.
std::vector<std::filesystem::path> Aside(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0 &&
        e.path().filename().string().find("-journal") == std::string::npos)
      out.push_back(e.path());
  return out;
}

TEST(FileStore, SavedValuesReachAnotherProcess) {
  zt_test::TempDir dir;
  static const char kOdd[] = "it's \"quoted\"'); DROP TABLE entries; --\nあ\0z";
  // The length is passed because the text has a zero byte inside; sizeof less one drops just the
  // terminator.
  const std::string oddWithNul(kOdd, sizeof kOdd - 1);
  const int status = InChild([&] {
    auto s = OpenFileStore(dir.path());
    s->SetString("name", "And123456");
    s->SetInt("score", -5);
    s->SetInt("big", 2147483647);
    // Key and value are four characters with a zero in second place; cut at the zero they would
    // shrink to "k" and "v".
    s->SetString(std::string("k\0ey", 4), std::string("v\0al", 4));
    s->SetString("odd", oddWithNul);
    s->SetString("gone", "x");
    s->DeleteKey("gone");
    // Leaving here means s is never destroyed, so whatever the parent reads was written by Save
    // and not by a destructor. Status 3 marks a failed save.
    _exit(s->Save() ? 0 : 3);
  });
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  auto s = OpenFileStore(dir.path());
  EXPECT_EQ(s->GetString("name"), "And123456");
  EXPECT_EQ(s->GetInt("score"), -5);
  EXPECT_EQ(s->GetInt("big"), 2147483647);
  EXPECT_EQ(s->GetString(std::string("k\0ey", 4)), std::string("v\0al", 4));
  EXPECT_EQ(s->GetString("odd"), oddWithNul);
  EXPECT_FALSE(s->HasKey("gone"));
  // Kinds are kept: an int does not read as a string and the other way round.
  EXPECT_EQ(s->GetString("score", "def"), "def");
  EXPECT_EQ(s->GetInt("name", 7), 7);
  // Five remain: name, score, big, the key with the zero, and odd; "gone" was deleted before the
  // save.
  EXPECT_EQ(s->values().size(), 5u);
  EXPECT_TRUE(Aside(dir.path()).empty());
}

TEST(FileStore, ProcessKilledBeforeItsSaveLosesOnlyTheUnsavedWrites) {
  zt_test::TempDir dir;
  const int status = InChild([&] {
    auto s = OpenFileStore(dir.path());
    s->SetInt("kept", 1);
    s->SetString("changed", "before");
    // A failed save exits normally, so the WIFSIGNALED check below fails instead of taking it for
    // the kill.
    if (!s->Save()) _exit(3);
    s->SetInt("lost", 2);
    s->SetString("changed", "after");
    s->DeleteKey("kept");
    // SIGKILL cannot be caught, so no handler or destructor gets a chance to write the three
    // changes made since Save.
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(status));

  auto s = OpenFileStore(dir.path());
  EXPECT_EQ(s->GetInt("kept", 0), 1);
  EXPECT_EQ(s->GetString("changed"), "before");
  EXPECT_FALSE(s->HasKey("lost"));
}

TEST(FileStore, DeletionsAndRewritesAreSavedWhole) {
  zt_test::TempDir dir;
  {
    auto s = OpenFileStore(dir.path());
    for (int i = 0; i < 50; ++i) s->SetInt("toro" + std::to_string(i), i);
    ASSERT_TRUE(s->Save());
    s->DeleteAll();
    s->SetInt("only", 9);
    // This save must also take the 50 earlier rows off the disk; if they stayed, the reopened
    // store would hold 51 values.
    ASSERT_TRUE(s->Save());
  }
  auto s = OpenFileStore(dir.path());
  EXPECT_EQ(s->values().size(), 1u);
  EXPECT_EQ(s->GetInt("only"), 9);
}

// How a store file gets damaged, and the bytes it then holds.
struct Damage {
  const char* name;
  void (*apply)(const std::filesystem::path& file);
};

// Replaces the content with 5014 bytes that are no database. It also creates the file when there
// is none.
void Garbage(const std::filesystem::path& f) {
  std::ofstream(f, std::ios::binary | std::ios::trunc) << std::string(5000, 'Z') << "not a database";
}
// The leading half stays byte for byte, so the file still starts like a database while its end is
// gone.
void Truncated(const std::filesystem::path& f) {
  std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
}
// An SQLite header is exactly 100 bytes, so the header survives and everything after it is lost.
void HeaderOnly(const std::filesystem::path& f) { std::filesystem::resize_file(f, 100); }
void OtherLayout(const std::filesystem::path& f) {
  // A sound database whose table of that name has other columns.
  std::filesystem::remove(f);
  sqlite3* db = nullptr;
  sqlite3_open(f.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE entries (k TEXT, v BLOB); INSERT INTO entries VALUES ('a', x'01')", nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
}

class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsMovedAsideKeptAndTheGameStartsEmpty) {
  zt_test::TempDir dir;
  const auto file = dir.path() / "settings.db";
  {
    auto s = OpenFileStore(dir.path());
    // 400 values of 120 characters come to 48,000 characters, so halving the file should cut into
    // stored rows.
    for (int i = 0; i < 400; ++i) s->SetString("rankingname100" + std::to_string(i), std::string(120, 'a' + i % 26));
    ASSERT_TRUE(s->Save());
  }
  GetParam().apply(file);
  // Taken before the reopen, because opening moves the file away; the copy set aside is compared
  // with these bytes.
  const std::string damaged = ReadFile(file);

  ::testing::internal::CaptureStderr();
  auto s = OpenFileStore(dir.path());
  const std::string err = ::testing::internal::GetCapturedStderr();

  EXPECT_TRUE(s->values().empty());
  const auto aside = Aside(dir.path());
  ASSERT_EQ(aside.size(), 1u) << err;
  EXPECT_EQ(ReadFile(aside[0]), damaged);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("moved aside"), std::string::npos) << err;

  // The fresh store works and the copy set aside stays.
  s->SetInt("kaikinn", 3);
  ASSERT_TRUE(s->Save());
  // Closes the store first. Assignment alone would open the new one while the old was still open.
  s.reset();
  ::testing::internal::CaptureStderr();
  s = OpenFileStore(dir.path());
  // Silence shows that the file written by the fresh store is accepted as sound.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(s->GetInt("kaikinn"), 3);
  EXPECT_EQ(Aside(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStore,
                         ::testing::Values(Damage{"Garbage", Garbage}, Damage{"Truncated", Truncated},
                                           Damage{"HeaderOnly", HeaderOnly}, Damage{"OtherLayout", OtherLayout}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileStore, SecondDamageIsMovedAsideBesideTheFirst) {
  zt_test::TempDir dir;
  // The store of the first round is closed at the end of the loop body, before the file is
  // overwritten again. Were both copies given one name, the second would replace the first and the
  // count below would be 1.
  for (int round = 0; round < 2; ++round) {
    Garbage(dir.path() / "settings.db");
    ::testing::internal::CaptureStderr();
    auto s = OpenFileStore(dir.path());
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(s->values().empty());
  }
  EXPECT_EQ(Aside(dir.path()).size(), 2u);
}

TEST(FileStore, MissingDirectoryIsCreated) {
  zt_test::TempDir dir;
  // Neither level exists yet, so opening has to create both.
  const auto deep = dir.path() / "a" / "b";
  {
    auto s = OpenFileStore(deep);
    s->SetInt("x", 4);
    ASSERT_TRUE(s->Save());
  }
  EXPECT_EQ(OpenFileStore(deep)->GetInt("x"), 4);
}

TEST(FileStore, UnusableDataDirectoryLeavesAWorkingStoreWhoseSaveFails) {
  zt_test::TempDir dir;
  // The path is taken by a plain file, so no directory can be made there and no database put
  // inside it.
  const auto notADir = dir.path() / "file";
  std::ofstream(notADir) << "x";
  ::testing::internal::CaptureStderr();
  auto s = OpenFileStore(notADir);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  s->SetInt("x", 1);
  EXPECT_EQ(s->GetInt("x"), 1);
  // The value above is served from memory; only Save reports that nothing can be stored.
  EXPECT_FALSE(s->Save());
  EXPECT_EQ(ReadFile(notADir), "x");
}

}  // namespace
