// libFuzzer target: the saved-settings loaders over a damaged store.
#include <cstdio>
#include <cstdlib>

#include "store_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = zt_fuzz::RunStoreCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "damaged store read wrongly: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
