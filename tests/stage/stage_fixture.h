#pragma once
// Fixture of the stage tests: the shared null game over a scratch resource folder, with
// writers for song headers and stage files in their binary layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/g.h"
#include "objects/objects.h"
#include "platform/services.h"
#include "stage/stage.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace stage_test {

using Ints = std::vector<std::int32_t>;

inline platform::Bytes ToBytes(const Ints& v) {
  platform::Bytes b;
  for (std::int32_t x : v) {
    const std::uint32_t u = std::uint32_t(x);
    for (int k = 0; k < 4; ++k) b.push_back(std::uint8_t(u >> (8 * k)));
  }
  return b;
}

// A song header of 163 integers: tempo, levels, end tick; everything else 0 unless set.
struct Header {
  Ints v = Ints(163, 0);
  Header(int bpm = 120, int endtick = 600) {
    v[0] = bpm;
    v[5] = endtick;
  }
  Header& Level(int d, int level) { v[1 + d] = level; return *this; }
  Header& Back(int n) { v[4] = n; return *this; }
  Header& Ground(int y) { v[6] = y; return *this; }
  // Layer L: base y, x factor, y factor, each stored times 100.
  Header& Layer(int L, int y100, int fx100, int fy100) {
    v[13 + 3 * L] = y100;
    v[14 + 3 * L] = fx100;
    v[15 + 3 * L] = fy100;
    return *this;
  }
  Header& Fades(int L, std::array<int, 6> t) {
    for (int k = 0; k < 6; ++k) v[31 + 6 * L + k] = t[k];
    return *this;
  }
  // Key K: time, x speed, y speed, each stored times 100.
  Header& Key(int K, int t100, int vx100, int vy100) {
    v[67 + 3 * K] = t100;
    v[68 + 3 * K] = vx100;
    v[69 + 3 * K] = vy100;
    return *this;
  }
};

// A stage record as a file stores it: 119 integers.
inline Ints RecordInts(const Monos& m) {
  Ints v = {m.onflag, m.type, m.movetype, m.shottype, m.gr, m.color,
            int(m.px), int(m.py), m.number, m.parent};
  v.insert(v.end(), m.inputdata.begin(), m.inputdata.end());
  v.insert(v.end(), m.inputtoggle.begin(), m.inputtoggle.end());
  return v;
}

// A stage file holding `records`; its first value is `last` (by default the last index).
inline Ints StageFile(const std::vector<Monos>& records, int last) {
  Ints v = {last};
  for (const Monos& m : records) {
    const Ints r = RecordInts(m);
    v.insert(v.end(), r.begin(), r.end());
  }
  return v;
}
inline Ints StageFile(const std::vector<Monos>& records) { return StageFile(records, int(records.size()) - 1); }

// An enemy record waiting on the beat grid at (px, py).
inline Monos Enemy(float px, float py, int number = 0) {
  Monos m;
  m.onflag = 1;
  m.type = 1;
  m.gr = g::GZAKO02;
  m.px = px;
  m.py = py;
  m.number = number;
  m.inputdata[63] = 10;
  return m;
}

// The start marker record at x `px`; it counts when `counts`.
inline Monos StartMarker(float px, bool counts) {
  Monos m;
  m.onflag = 1;
  m.type = 2;
  m.gr = g::GSTART + 2 * g::MAX_LIST + 21;
  m.px = px;
  m.inputtoggle[0] = counts ? 0 : 1;
  return m;
}

class StageTest : public zt_test::GameFixture {
 protected:
  void SetUp() override {
    zt_test::GameFixture::SetUp();
    std::filesystem::create_directories(dir.path() / "stagedata");
    platform::resources().SetRoot(dir.path());
  }

  void WriteBytes(const std::string& name, const platform::Bytes& b) {
    std::ofstream out(dir.path() / "stagedata" / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  }
  void WriteHeader(int song, const Header& h) { WriteBytes("as" + std::to_string(song) + ".xlsm", ToBytes(h.v)); }
  void WriteStage(int stage, const Ints& v) { WriteBytes("stage" + std::to_string(stage), ToBytes(v)); }

  // Loads stage song * 10 + dif as song select does.
  static void Load(int song, int dif) {
    g::songpointer = song;
    g::difpointer = dif;
    g::LoadFile();
  }
  // Sets up and starts the loaded stage with no screen up.
  static void Start() {
    g::MenuFlag = 0;
    g::GlStageStartInit();
    g::GlStageStart();
  }

  zt_test::TempDir dir;
};

}  // namespace stage_test
