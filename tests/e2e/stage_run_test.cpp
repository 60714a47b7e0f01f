// Stages through the executable: the command line's stage start with its music, objects and
// scrolling picture, a whole stage into the results, and the editor's reload, restart and
// clear while a stage runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/resources.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;

class StageRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(zt_test::GameExecutableAndPackPresent());
    dir = zt_test::FreshTestDir("e2e_stage");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the game headless with `args` and returns its state dump.
  nlohmann::json Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--dump-state", "--data-dir", (dir / "data").string()});
    const zt_test::GameRun run = zt_test::RunGameExecutable(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.Dump();
  }

  fs::path dir;
};

TEST_F(StageRun, CommandLineStageRunsWithMusicObjectsAndAScrollingPicture) {
  const std::string a = (dir / "a.png").string(), b = (dir / "b.png").string();
  const nlohmann::json j =
      Run({"--frames", "700", "--stage", "2:0", "--screenshot", "450:" + a, "--screenshot", "650:" + b});
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j["MenuFlag"], 0);
  EXPECT_EQ(j["presentstage"], 20);
  EXPECT_GT(j["stagetimemetero"].get<int>(), 400);
  EXPECT_GT(j["timemeterstage"].get<int>(), 100);
  EXPECT_GT(j["liveObjects"].get<int>(), 12);
  EXPECT_GT(j["visibleSprites"].get<int>(), 12);
  EXPECT_EQ(j["music"]["clip"], "sound/bgm/song2");
  EXPECT_EQ(j["music"]["playing"], true);
  // The music runs with the unstopped stage clock: one second per 60 ticks since the start.
  EXPECT_NEAR(j["music"]["position"].get<double>(), j["stagetimemetero"].get<int>() / 60.0, 0.5);

  const auto first = platform::DecodePng(a), second = platform::DecodePng(b);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(first->rgba.size(), second->rgba.size());
  std::size_t differ = 0;
  for (std::size_t i = 0; i < first->rgba.size(); i += 4) differ += first->rgba[i] != second->rgba[i] || first->rgba[i + 1] != second->rgba[i + 1];
  // The background moves under the whole picture, not only where objects stand.
  EXPECT_GT(differ, first->rgba.size() / 4 / 5);
}

TEST_F(StageRun, WholeStageEndsInTheResults) {
  // Song 2 ends at tick 5486; the stage starts after the loading screen's 173 ticks.
  const nlohmann::json j = Run({"--frames", "5900", "--stage", "2:0"});
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j["MenuFlag"], 2);
  EXPECT_EQ(j["stagetimemetero"], 5486 + 180);
  EXPECT_EQ(j["music"]["playing"], false);
}

TEST_F(StageRun, MissingSongStaysOnTheTitle) {
  const nlohmann::json j = Run({"--frames", "300", "--stage", "40:0"});
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j["MenuFlag"], 3);
}

TEST_F(StageRun, EditorReloadsRestartsAndClearsTheRunningStage) {
  const nlohmann::json plain = Run({"--frames", "500", "--stage", "2:0"});
  const nlohmann::json restarted =
      Run({"--frames", "500", "--editor", "--stage", "2:0", "--event", "400:Load", "--event", "401:Test"});
  ASSERT_TRUE(plain.is_object() && restarted.is_object());
  EXPECT_EQ(restarted["MenuFlag"], 0);
  // Restarted by the events of frame 401: the scroll clock has counted steps 402 to 500.
  EXPECT_EQ(restarted["timemeterstage"], 99);
  EXPECT_GT(plain["timemeterstage"].get<int>(), 99 + 100);
  EXPECT_EQ(restarted["stagetimemetero"], restarted["stagetimemeter"]);
  EXPECT_GT(restarted["liveObjects"].get<int>(), 12);
  EXPECT_EQ(restarted["music"]["clip"], "sound/bgm/song2");
  EXPECT_NEAR(restarted["music"]["position"].get<double>(), 99 / 60.0, 0.05);

  const nlohmann::json cleared = Run({"--frames", "500", "--editor", "--stage", "2:0", "--event", "400:Load",
                                      "--event", "401:Test", "--event", "500:Off"});
  ASSERT_TRUE(cleared.is_object());
  EXPECT_EQ(cleared["liveObjects"], 0);
  EXPECT_EQ(cleared["visibleSprites"], 0);
}

}  // namespace
