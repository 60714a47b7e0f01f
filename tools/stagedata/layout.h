#pragma once
// The game's binary stage-data layouts: song header, stage records and chart rows, all
// little-endian signed 32-bit integers.
#include <array>
#include <cstdint>
#include <vector>

namespace stagedata {

using Bytes = std::vector<std::uint8_t>;

// One song header: 163 integers, 652 bytes. The two scaled tables are stored times 100.
struct SongHeader {
  int bpm = 0;
  std::array<int, 3> levels{};
  int back = 0;
  int endtick = 0;
  int ground = 0;
  std::array<int, 6> borders{};  // per difficulty: S border, SSS border
  std::array<int, 18> layers{};  // per layer: base y, x factor, y factor (x100)
  std::array<int, 36> fades{};   // per layer: six scroll-clock thresholds
  std::array<int, 96> keys{};    // per key: time, x speed, y speed (x100)
};
inline constexpr int kHeaderBytes = 652;

// Word positions inside a record's data words.
namespace word {
inline constexpr int V = 0, A = 1, W = 2, VX = 3, VY = 4, AX = 5, AY = 6, VW = 7, CX = 8, CY = 9,
                     CXL = 10, CYL = 11, T0 = 12, T1 = 13;
inline constexpr int KeyTime(int k) { return 14 + 3 * k; }
inline constexpr int KeyAngle(int k) { return 15 + 3 * k; }
inline constexpr int KeySpeed(int k) { return 16 + 3 * k; }
inline constexpr int SPEED = 62, HP = 63, XSPEED = 64, YSPEED = 65, SHOTTIME = 66, WAY = 82,
                     HABA = 83, RENNZOKU = 84, HEIRETU = 85, SPIN = 86, KASOKURENN = 87,
                     OIKOSI = 88, SHOTITI = 89, SD2 = 90, KAKUDO = 91;
}  // namespace word

// Switch positions inside a record's switches.
namespace toggle {
inline constexpr int TIJOU = 0, JIKIHANN = 1, TAMAHANN = 2, MUTEKI = 3, KODASI = 4, OYAITI = 5,
                     SYOUSITU = 6, DATA = 11, JIKINERAI = 12, RANDOM = 13, KASANNRESET = 14,
                     RENNKOTEI = 15, KAKUDOHIKITUGI = 16;
}  // namespace toggle

// One stage record: 119 integers, 476 bytes.
struct StageRecord {
  int onflag = 1, type = 0, movetype = 0, shottype = 0, gr = 0, color = 0;
  int px = 0, py = 0, number = 0, parent = -1;
  std::array<int, 92> input{};
  std::array<int, 17> toggle{};
};
inline constexpr int kRecordBytes = 476;

// One chart row: kind (1 tap, 2 long start, 3 long end, 4 countdown beat, 5 section end),
// lane 0..6, chart step (1/12 beat).
struct ChartRow {
  int kind = 0, lane = 0, step = 0;
};
namespace chart {
inline constexpr int TAP = 1, LONG_START = 2, LONG_END = 3, COUNTDOWN = 4, SECTION_END = 5;
}

Bytes EncodeHeader(const SongHeader& h);
// The file starts with the index of the last record (-1 for none).
Bytes EncodeStage(const std::vector<StageRecord>& records);
// The file starts with the number of rows.
Bytes EncodeChart(const std::vector<ChartRow>& rows);

}  // namespace stagedata
