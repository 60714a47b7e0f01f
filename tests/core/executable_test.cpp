// The game from outside: the loading schedule hands over to the title in 200 frames, and
// the saved settings file holds only enciphered entries that a second start reads back.
#include <gtest/gtest.h>

#include <string>

#include "core/settings_store.h"
#include "platform/services.h"
#include "platform/store.h"
#include "support/game_fixture.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

class Executable : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP in SetUp also keeps the test body from running, so a build without the executable
    // or its pack reports a skip, not a failure.
    if (!zt_test::GameExecutableAndPackPresent()) GTEST_SKIP() << "the executable or the resource pack is not built";
  }
  zt_test::TempDir tempDir;
  // Refers into tempDir, so it must be declared after it: members are initialised in order of
  // declaration. GoogleTest builds a new fixture for each test, so the two tests never share saved
  // data.
  const std::filesystem::path& dataDir = tempDir.path();
};

TEST_F(Executable, LoadingHandsOverToTheTitleWithin200Frames) {
  const auto run = zt_test::RunGameExecutable(
      {"--headless", "--frames", "200", "--dump-state", "--data-dir", dataDir.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto dump = run.Dump();
  ASSERT_TRUE(dump.is_object()) << run.out;
  EXPECT_EQ(dump["MenuFlag"], 3);
  EXPECT_EQ(dump["timemeterall"], 200);
  // The title takes over in step 174, which leaves 200 - 174 = 26 steps for its own counter.
  EXPECT_EQ(dump["menutimemeter"], 200 - 1 - 173);
}

TEST_F(Executable, SavedSettingsAreEncipheredAndReadBack) {
  auto first = zt_test::RunGameExecutable({"--headless", "--frames", "5", "--data-dir", dataDir.string()});
  ASSERT_EQ(first.status, 0) << first.err;
  // Opens the store afresh on each call, so it sees what the last run of the executable left on
  // disk.
  auto readStore = [&] {
    zt_test::InstallNullGame();
    auto store = platform::OpenFileStore(dataDir);
    std::map<std::string, std::string> plain;
    for (const auto& [k, v] : store->values()) {
      std::string key, value;
      // The checks in this lambda are EXPECTs because a fatal ASSERT returns void, which a lambda
      // returning a map cannot do.
      EXPECT_TRUE(g::Enc::TryDecryptString(k, &key)) << "key stored in clear: " << k;
      const std::string* sv = std::get_if<std::string>(&v);
      EXPECT_TRUE(sv && g::Enc::TryDecryptString(*sv, &value)) << key;
      plain[key] = value;
    }
    return plain;
  };
  const auto once = readStore();
  ASSERT_TRUE(once.count("timenumber"));
  ASSERT_TRUE(once.count("playername"));
  // The name is "And" plus the last six characters of timenumber, so one ending in 123456 gives
  // "And123456"; the static default "And1234" would not pass.
  EXPECT_EQ(once.at("playername"), "And" + once.at("timenumber").substr(once.at("timenumber").size() - 6));

  auto second = zt_test::RunGameExecutable({"--headless", "--frames", "5", "--data-dir", dataDir.string()});
  ASSERT_EQ(second.status, 0) << second.err;
  // Compares the deciphered maps, so the test asks for equal contents and not for equal cipher
  // text.
  EXPECT_EQ(readStore(), once) << "the second start keeps the identity it read back";
}

}  // namespace
