#pragma once
// Damaged song headers and stage files fed to the game's readers and to the stage set-up
// that uses their values (the per-stage reset and the start marker). Every value read is
// checked against an independent decoding of the bytes: the integers a file holds land in
// their cells, the cells past its end keep what they held, the record count is bounded by
// the record table and by the whole records present. Shared by the libFuzzer target and the
// always-run test.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/g.h"
#include "stage/stage.h"

namespace zt_fuzz {

inline std::vector<std::int32_t> DecodeInts(const std::uint8_t* d, std::size_t n) {
  std::vector<std::int32_t> v(n / 4);
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::uint32_t u = std::uint32_t(d[4 * i]) | std::uint32_t(d[4 * i + 1]) << 8 |
                            std::uint32_t(d[4 * i + 2]) << 16 | std::uint32_t(d[4 * i + 3]) << 24;
    std::memcpy(&v[i], &u, 4);
  }
  return v;
}

constexpr std::int32_t kSentinel = 777777;

// Cell i of song s's row, in the header's file order, as the game keeps it; `set` writes
// the sentinel there first.
inline double HeaderCell(int s, int i, bool set) {
  auto integer = [&](int& cell) {
    if (set) cell = kSentinel;
    return double(cell);
  };
  auto scaled = [&](float& cell) {
    if (set) cell = float(kSentinel);
    return double(cell);
  };
  if (i == 0) return integer(g::songbpm[s]);
  if (i <= 3) return integer(g::songdata[s][i - 1][g::SDIF]);
  if (i == 4) return integer(g::stagebacknum[s]);
  if (i == 5) return integer(g::endstage[s]);
  if (i == 6) return integer(g::tijousety[s]);
  if (i <= 12) return integer(g::scoreborder[s][(i - 7) / 2][(i - 7) % 2]);
  if (i <= 30) return scaled(g::stbys[s][i - 13]);
  if (i <= 66) return integer(g::stbon[s][i - 31]);
  return scaled(g::stspd[s][(i - 67) / 3][(i - 67) % 3]);
}

inline double Expected(int i, std::int32_t v) {
  const bool scaled = (i >= 13 && i <= 30) || i >= 67;
  return scaled ? double(float(v) * 0.01f) : double(v);
}

// Runs one case; returns "" when everything read is as expected, else what differs.
// Input: song, difficulty, two bytes of header length, the header, then the stage file.
inline std::string RunStageCase(const std::uint8_t* data, std::size_t size) {
  // The readers and the reset need no services: no scene object is looked up here.
  g::ApplyStaticDefaults();
  if (size < 4) return "";
  const int song = data[0] % g::maxsong, dif = data[1] % 3;
  std::size_t headerLen = (std::size_t(data[2]) | std::size_t(data[3]) << 8) % 1024;
  data += 4;
  size -= 4;
  if (headerLen > size) headerLen = size;
  const platform::Bytes header(data, data + headerLen);
  const platform::Bytes stage(data + headerLen, data + size);

  // Header.
  for (int i = 0; i < 163; ++i) HeaderCell(song, i, true);
  const std::vector<std::int32_t> hv = DecodeInts(header.data(), header.size());
  const int n = g::ReadSongHeader(song, header);
  const int want = hv.size() < 163 ? int(hv.size()) : 163;
  if (n != want) return "header: read " + std::to_string(n) + " integers of " + std::to_string(want);
  for (int i = 0; i < 163; ++i) {
    // The sentinel is exact in a float too, so cells past the end read as it either way.
    const double got = HeaderCell(song, i, false);
    const double expect = i < n ? Expected(i, hv[i]) : double(kSentinel);
    if (got != expect) {
      return "header cell " + std::to_string(i) + ": " + std::to_string(got) + ", expected " + std::to_string(expect);
    }
  }

  // The per-stage reset on that tempo.
  if (g::songbpm[song] == kSentinel) g::songbpm[song] = 0;
  g::presentstage = song * 10 + dif;
  g::difpointer = dif;
  g::StageInit();
  if (g::loop < 1) return "reset: loop " + std::to_string(g::loop);
  if (g::stagetimemeter != g::stagetimemetero) return "reset: the two stage clocks differ";
  if (g::bpm < g::kMinStageTempo && g::tspeed != 0) return "reset: a path step below the lowest tempo";

  // Stage file.
  for (Monos& m : g::mono) m.onflag = 1;
  const std::vector<std::int32_t> sv = DecodeInts(stage.data(), stage.size());
  const long long last = sv.empty() ? -1 : sv[0];
  const long long whole = sv.empty() ? 0 : ((long long)sv.size() - 1) / 119;
  long long count = last + 1;
  if (count < 0) count = 0;
  if (count > g::MAX_SPR2D) count = g::MAX_SPR2D;
  if (count > whole) count = whole;
  const int read = g::ReadStageFile(&stage);
  if (read != count) return "stage: read " + std::to_string(read) + " records of " + std::to_string(count);
  if (g::sprpointer != read - 1) return "stage: selection " + std::to_string(g::sprpointer);
  for (int r = 0; r < g::MAX_SPR2D; ++r) {
    const Monos& m = g::mono[r];
    if (r >= read) {
      if (m.onflag != 0) return "stage: record " + std::to_string(r) + " past the file stays in use";
      continue;
    }
    const std::int32_t* v = &sv[1 + 119 * std::size_t(r)];
    const bool same = m.onflag == v[0] && m.type == v[1] && m.movetype == v[2] && m.shottype == v[3] &&
                      m.gr == v[4] && m.color == v[5] && m.px == float(v[6]) && m.py == float(v[7]) &&
                      m.number == v[8] && m.parent == v[9] &&
                      std::memcmp(m.inputdata.data(), v + 10, sizeof(int) * g::MAX_INPUTNUM) == 0 &&
                      std::memcmp(m.inputtoggle.data(), v + 102, sizeof(int) * g::MAX_INPUTTOGGLE) == 0;
    if (!same) return "stage: record " + std::to_string(r) + " differs from the file";
  }

  // Every record as a counting start marker, on the song's tempo.
  for (int r = 0; r < read && r < 64; ++r) {
    g::timemeterstage = 0;
    g::SetStartMarker(g::mono[r]);
    if (g::bpm < g::kMinStageTempo && g::timemeterstage != 0) return "marker: moved the clock below the lowest tempo";
    if ((long long)g::stagetimemetero - g::stagetimemeter != g::alloth) return "marker: clocks apart by more than the sections";
  }
  return "";
}

}  // namespace zt_fuzz
