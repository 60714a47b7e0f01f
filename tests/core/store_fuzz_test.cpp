// Seeded mutations of damaged saved-settings stores, always run (the libFuzzer target of the
// same harness runs only where clang is available).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "../fuzz/store_harness.h"
#include "support/game_fixture.h"

namespace {

TEST(DamagedStore, LoadsGiveValuesWhereWholeAndDefaultsWhereDamaged) {
  std::mt19937 rng(20260305);
  std::vector<std::uint8_t> input;
  for (int round = 0; round < 300; ++round) {
    // Grow, shrink and flip the previous input, as a mutating fuzzer would.
    const int op = round % 4;
    if (op == 0 || input.size() < 8) {
      for (int k = 0; k < 64; ++k) input.push_back(std::uint8_t(rng()));
    } else if (op == 1) {
      input.resize(input.size() * 3 / 4);
    } else {
      for (int k = 0; k < 8; ++k) input[rng() % input.size()] ^= std::uint8_t(1u << (rng() % 8));
    }
    const std::string problem = zt_fuzz::RunStoreCase(input.data(), input.size());
    ASSERT_EQ(problem, "") << "round " << round;
  }
  // Leave the usual test services for the suites that follow.
  zt_test::InstallNullGame();
}

TEST(DamagedStore, EveryKindOfDamageOnEveryKey) {
  for (std::uint8_t kind = 0; kind < 6; ++kind) {
    std::vector<std::uint8_t> input(4096, kind);
    ASSERT_EQ(zt_fuzz::RunStoreCase(input.data(), input.size()), "") << int(kind);
  }
  zt_test::InstallNullGame();
}

}  // namespace
