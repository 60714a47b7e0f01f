// Prints the size of the generated pack and how long its last regeneration took, from the
// run records the generators leave behind.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/timing.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  fs::path root, times;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i];
    if (k == "--root") root = argv[i + 1];
    else if (k == "--times") times = argv[i + 1];
  }
  std::uintmax_t bytes = 0, files = 0;
  std::error_code ec;
  if (fs::exists(root, ec))
    for (const auto& e : fs::recursive_directory_iterator(root, ec))
      if (e.is_regular_file(ec)) bytes += e.file_size(ec), ++files;
  // Only the runs since the previous report belong to this regeneration.
  const fs::path mark = times / "last-report";
  long long since = 0;
  if (std::ifstream in(mark); in) in >> since;
  long long first = 0, last = 0, cpu = 0;
  int runs = 0;
  if (fs::exists(times, ec))
    for (const auto& e : fs::directory_iterator(times, ec)) {
      if (e.path().extension() != ".time") continue;
      long long a = 0, b = 0;
      std::ifstream in(e.path());
      if (!(in >> a >> b) || b < since) continue;
      first = runs ? std::min(first, a) : a;
      last = runs ? std::max(last, b) : b;
      cpu += b - a;
      ++runs;
    }
  if (runs)
    std::printf("resource pack: %d generator runs in %.1f s wall time (%.1f s summed)\n", runs,
                double(last - first) / 1000.0, double(cpu) / 1000.0);
  else
    std::printf("resource pack: up to date, nothing regenerated\n");
  std::printf("resource pack: %ju files, %.1f MB in %s\n", files, double(bytes) / (1024.0 * 1024.0), root.string().c_str());
  fs::create_directories(times, ec);
  std::ofstream(mark) << ztool::RunTimer::Now() << '\n';
  return 0;
}
