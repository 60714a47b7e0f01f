// Seeded mutations of song headers and stage files through the readers, always run (the
// libFuzzer target of the same harness runs where clang is available).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <random>
#include <vector>

#include "../fuzz/stage_harness.h"
#include "support/game_fixture.h"

namespace {

std::vector<std::uint8_t> PackFile(const std::string& name) {
  std::ifstream in(std::filesystem::path(ZT_TEST_RESOURCES) / "stagedata" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Song, difficulty, header length, header, stage file: the harness's input.
std::vector<std::uint8_t> Case(int song, int dif, const std::vector<std::uint8_t>& header,
                               const std::vector<std::uint8_t>& stage) {
  std::vector<std::uint8_t> in = {std::uint8_t(song), std::uint8_t(dif), std::uint8_t(header.size() & 0xff),
                                  std::uint8_t(header.size() >> 8)};
  in.insert(in.end(), header.begin(), header.end());
  in.insert(in.end(), stage.begin(), stage.end());
  return in;
}

TEST(DamagedStageData, MutatedPackFilesReadAsTheirBytesSay) {
  const std::vector<std::uint8_t> header = PackFile("as2.xlsm"), stage = PackFile("stage20");
  ASSERT_EQ(header.size(), 652u);
  ASSERT_GT(stage.size(), 480u);
  // The pack's own files first: a whole header and a whole stage.
  std::vector<std::uint8_t> input = Case(2, 0, header, stage);
  ASSERT_EQ(zt_fuzz::RunStageCase(input.data(), input.size()), "");
  std::mt19937 rng(20261227);
  for (int round = 0; round < 400; ++round) {
    std::vector<std::uint8_t> in = input;
    switch (round % 5) {
      case 0:  // cut anywhere
        in.resize(4 + rng() % (in.size() - 4));
        break;
      case 1:  // flip bits, the counts and tempo included
        for (int k = 0; k < 16; ++k) in[4 + rng() % (in.size() - 4)] ^= std::uint8_t(1u << (rng() % 8));
        break;
      case 2: {  // a record count or tempo of any size
        const std::size_t at = rng() % 2 ? 4 : 4 + header.size();
        for (int k = 0; k < 4; ++k) in[at + k] = std::uint8_t(rng());
        break;
      }
      case 3:  // another header length, so the files overlap
        in[2] = std::uint8_t(rng());
        in[3] = std::uint8_t(rng() % 4);
        break;
      default:  // bytes appended past the layouts
        for (int k = 0; k < 700; ++k) in.push_back(std::uint8_t(rng()));
        break;
    }
    ASSERT_EQ(zt_fuzz::RunStageCase(in.data(), in.size()), "") << "round " << round;
  }
  zt_test::InstallNullGame();
}

TEST(DamagedStageData, ExtremeTemposAndCounts) {
  for (std::int32_t tempo : {0, 1, 8, 9, -9, -1, 2147483647, -2147483647 - 1, 100000}) {
    for (std::int32_t last : {-2147483647 - 1, -1, 0, 1345, 1346, 2147483647}) {
      std::vector<std::uint8_t> header(652, 0), stage(4 + 476 * 3, 0);
      std::memcpy(header.data(), &tempo, 4);
      std::memcpy(stage.data(), &last, 4);
      // Record 0: a counting start marker far out on the grid.
      const std::int32_t marker[] = {1, 2, 0, 0, 109, 0, 2147483647};
      std::memcpy(stage.data() + 4, marker, sizeof marker);
      const auto in = Case(7, 1, header, stage);
      ASSERT_EQ(zt_fuzz::RunStageCase(in.data(), in.size()), "") << tempo << " " << last;
    }
  }
  zt_test::InstallNullGame();
}

}  // namespace
