// The executable's command line from outside: a short headless run prints one JSON
// object, a bad argument exits 2 with one line, a missing scene file exits 1.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Executable : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("zt_e2e_engine_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  Outcome Start(std::vector<std::string> args) {
    args.insert(args.begin(), ZT_TEST_EXE);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    Outcome r;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
      int st = 0;
      waitpid(pid, &st, 0);
      r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
  }
  std::string DataDir() { return (dir / "data").string(); }

  std::filesystem::path dir;
};

int Lines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

TEST_F(Executable, HeadlessRunPrintsOneJsonObject) {
  Outcome r = Start({"--headless", "--frames", "120", "--dump-state", "--data-dir", DataDir()});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(Lines(r.out), 1) << r.out;
  const auto j = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_TRUE(j.is_object()) << r.out;
  EXPECT_TRUE(j.contains("MenuFlag")) << r.out;
  EXPECT_TRUE(std::filesystem::is_directory(DataDir()));  // made when missing
}

TEST_F(Executable, ScreenshotsAreWrittenOnlyForTheirFrames) {
  const auto shot = dir / "f3.png";
  Outcome r = Start({"--headless", "--frames", "4", "--screenshot", "3:" + shot.string(), "--data-dir", DataDir()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string png = Slurp(shot);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Width and height from the header: the 1280 x 720 game screen.
  auto be32 = [&](std::size_t at) {
    return (unsigned(std::uint8_t(png[at])) << 24) | (unsigned(std::uint8_t(png[at + 1])) << 16) |
           (unsigned(std::uint8_t(png[at + 2])) << 8) | unsigned(std::uint8_t(png[at + 3]));
  };
  EXPECT_EQ(be32(16), 1280u);
  EXPECT_EQ(be32(20), 720u);
  // A frame past the end of the run writes nothing; an unwritable file fails the run.
  r = Start({"--headless", "--frames", "2", "--screenshot", "9:" + (dir / "late.png").string(), "--data-dir",
             DataDir()});
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "late.png"));
  r = Start({"--headless", "--frames", "2", "--screenshot", "1:" + (dir / "no/such/dir/x.png").string(),
             "--data-dir", DataDir()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("x.png"), std::string::npos) << r.err;
}

TEST_F(Executable, BadArgumentExitsTwoWithOneLine) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--frames", "ten"}, {"--bogus"}, {"--tap", "5:2000,1"}}) {
    Outcome r = Start(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

TEST_F(Executable, MissingSceneFileExitsOneWithOneLine) {
  Outcome r = Start({"--headless", "--frames", "5", "--resources", (dir / "nothing").string(), "--data-dir", DataDir()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("scene.json"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());
}

}  // namespace
