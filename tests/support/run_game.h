#pragma once
// Runs the game's executable as a child process (for end-to-end tests) and collects its
// exit status and output.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zt_test {

struct GameRun {
  int status = -1;      // exit status, or -1 when the process did not exit normally
  std::string out, err;
  // The last line of standard output parsed as JSON (the --dump-state line); null when
  // there is none or it does not parse.
  nlohmann::json Dump() const;
};

// Runs ZT_TEST_EXE with `args` (no shell involved).
GameRun RunGameExecutable(const std::vector<std::string>& args);

// True when the executable and the generated resource pack exist in this build.
bool GameExecutableAndPackPresent();

// A fresh, empty directory under the system's temporary folder, unique per test.
std::filesystem::path FreshTestDir(const std::string& tag);

}  // namespace zt_test
