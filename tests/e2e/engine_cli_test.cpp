// The executable's command line from outside: a short headless run prints one JSON
// object, a bad argument exits 2 with one line, a missing scene file exits 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_game.h"

namespace {

using zt_test::GameRun;
using zt_test::RunGameExecutable;

// Starts the built program as a separate process and judges it by exit status, output streams and
// files. The tests work in a directory that is made new for each one and removed afterwards, and
// most pass a data directory inside it, so no saved settings carry over. Output is checked by
// counting line ends and parsing the JSON, and pictures by reading their bytes here in binary
// mode, which keeps line-end translation from altering them.
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Executable : public ::testing::Test {
 protected:
  void SetUp() override { dir = zt_test::FreshTestDir("e2e_engine"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Only names the path and does not create it; the first test relies on that when it checks that
  // the program makes the directory.
  std::string DataDir() { return (dir / "data").string(); }

  std::filesystem::path dir;
};

// Counts line ends, so a last line without one is not counted and a result of 1 needs a closing
// newline.
int Lines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

TEST_F(Executable, HeadlessRunPrintsOneJsonObject) {
  GameRun r = RunGameExecutable({"--headless", "--frames", "120", "--dump-state", "--data-dir", DataDir()});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(Lines(r.out), 1) << r.out;
  // Exceptions are turned off, so output that is not JSON gives a discarded value and fails the
  // next check with the text shown.
  const auto j = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_TRUE(j.is_object()) << r.out;
  EXPECT_TRUE(j.contains("MenuFlag")) << r.out;
  EXPECT_TRUE(std::filesystem::is_directory(DataDir()));  // made when missing
}

TEST_F(Executable, ScreenshotsAreWrittenOnlyForTheirFrames) {
  const auto shot = dir / "f3.png";
  GameRun r =
      RunGameExecutable({"--headless", "--frames", "4", "--screenshot", "3:" + shot.string(), "--data-dir", DataDir()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string png = Slurp(shot);
  // The header fields read below reach up to byte 23, so a shorter file must stop the test here.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Width and height from the header: the 1280 x 720 game screen.
  auto be32 = [&](std::size_t at) {
    // The bytes go through an unsigned type first, because a signed char above 127 would spread
    // its sign bit over the higher bytes. PNG stores these numbers with the highest byte first.
    return (unsigned(std::uint8_t(png[at])) << 24) | (unsigned(std::uint8_t(png[at + 1])) << 16) |
           (unsigned(std::uint8_t(png[at + 2])) << 8) | unsigned(std::uint8_t(png[at + 3]));
  };
  EXPECT_EQ(be32(16), 1280u);
  EXPECT_EQ(be32(20), 720u);
  // A frame past the end of the run writes nothing; an unwritable file fails the run.
  r = RunGameExecutable({"--headless", "--frames", "2", "--screenshot", "9:" + (dir / "late.png").string(),
                         "--data-dir", DataDir()});
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "late.png"));
  // The parent directories do not exist, so the picture cannot be written; the error has to name
  // the file.
  r = RunGameExecutable({"--headless", "--frames", "2", "--screenshot", "1:" + (dir / "no/such/dir/x.png").string(),
                         "--data-dir", DataDir()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("x.png"), std::string::npos) << r.err;
}

TEST_F(Executable, BadArgumentExitsTwoWithOneLine) {
  // Three kinds of mistake: a count that is not a number, an unknown option, and a tap at x 2000,
  // outside the 1280-wide screen.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--frames", "ten"}, {"--bogus"}, {"--tap", "5:2000,1"}}) {
    GameRun r = RunGameExecutable(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

TEST_F(Executable, MissingSceneFileExitsOneWithOneLine) {
  GameRun r = RunGameExecutable(
      {"--headless", "--frames", "5", "--resources", (dir / "nothing").string(), "--data-dir", DataDir()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("scene.json"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());
}

}  // namespace
