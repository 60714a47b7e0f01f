/*
 * Starts the game as a child process, waits for it to end and hands back its exit status and
 * captured output. Standard output and error go to two temporary files, which are read into the
 * GameRun and then deleted, and Dump later parses JSON out of the captured text. The call blocks
 * until the child exits.
 */
#include "run_game.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace zt_test {

namespace {

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

nlohmann::json GameRun::Dump() const {
  std::string s = out;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  // Trailing newlines are gone by now, so "log\n{}\n\n" gives "{}". Text with no newline left is
  // parsed whole.
  const std::size_t nl = s.rfind('\n');
  const std::string last = nl == std::string::npos ? s : s.substr(nl + 1);
  return nlohmann::json::parse(last, nullptr, /*allow_exceptions=*/false);
}

std::filesystem::path FreshTestDir(const std::string& tag) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("zt_" + tag + "_" + std::to_string(getpid()) + "_" +
                               (info ? info->name() : "run"));
  // Clears what an earlier call with the same tag, process and test name left behind.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

bool GameExecutableAndPackPresent() {
  return std::filesystem::exists(ZT_TEST_EXE) &&
         std::filesystem::exists(std::filesystem::path(ZT_TEST_RESOURCES) / "scene.json");
}

GameRun RunGameExecutable(const std::vector<std::string>& args) {
  static int serial = 0;
  const std::filesystem::path outFile = std::filesystem::temp_directory_path() /
                                        ("zt_run_" + std::to_string(getpid()) + "_" +
                                         std::to_string(++serial));
  const std::string outPath = outFile.string() + ".out", errPath = outFile.string() + ".err";
  std::vector<std::string> all = {ZT_TEST_EXE, "--resources", ZT_TEST_RESOURCES};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers refer to the strings in `all`, which must stay unchanged until the spawn.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Writing to files means the child cannot stall on a full pipe while the parent waits.
  posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  GameRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
    int st = 0;
    waitpid(pid, &st, 0);
    // A child killed by a signal keeps status -1, as does a failed spawn.
    if (WIFEXITED(st)) run.status = WEXITSTATUS(st);
  }
  posix_spawn_file_actions_destroy(&fa);
  run.out = Slurp(outPath);
  run.err = Slurp(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return run;
}

}  // namespace zt_test
