#pragma once
// Each generator run leaves a record of its start and end (milliseconds since the epoch) in
// a folder beside the pack, so the report step can say how long the last regeneration took.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace ztool {

class RunTimer {
 public:
  RunTimer(std::filesystem::path dir, std::string name)
      : dir_(std::move(dir)), name_(std::move(name)), start_(Now()) {}
  ~RunTimer() {
    if (dir_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    std::ofstream(dir_ / (name_ + ".time")) << start_ << ' ' << Now() << '\n';
  }
  static long long Now() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }

 private:
  std::filesystem::path dir_;
  std::string name_;
  long long start_;
};

}  // namespace ztool
