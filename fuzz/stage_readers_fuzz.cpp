// libFuzzer target: song headers and stage files as damaged files, through the game's
// readers and the stage set-up that uses what they read.
#include <cstdio>
#include <cstdlib>

#include "stage_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = zt_fuzz::RunStageCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "damaged stage data read wrongly: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
