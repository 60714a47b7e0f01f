// Song header files: one small binary resource per song slot, read once at start-up into
// the per-song tables.
#include <array>
#include <string>

#include "platform/services.h"
#include "core/g.h"
#include "stage/stage.h"
#include "stage/stage_detail.h"

namespace g {

namespace {

constexpr int kHeaderInts = 163;

}  // namespace

int ReadSongHeader(int s, const platform::Bytes& bytes) {
  if (s < 0 || s >= maxsong) return 0;
  stage_detail::LeReader r(&bytes);
  std::array<int, kHeaderInts> v{};
  int n = 0;
  while (n < kHeaderInts && r.IntsLeft() > 0) v[n++] = r.Int();
  // The layout in file order; a header cut short fills the fields it reaches.
  int i = 0;
  auto take = [&](auto&& store) {
    if (i < n) store(v[i]);
    ++i;
  };
  take([&](int x) { songbpm[s] = x; });
  for (int d = 0; d < 3; ++d) take([&](int x) { songdata[s][d][SDIF] = x; });
  take([&](int x) { stagebacknum[s] = x; });
  take([&](int x) { endstage[s] = x; });
  take([&](int x) { tijousety[s] = x; });
  for (int d = 0; d < 3; ++d) {
    for (int b = 0; b < 2; ++b) take([&](int x) { scoreborder[s][d][b] = x; });
  }
  for (int k = 0; k < 18; ++k) take([&](int x) { stbys[s][k] = float(x) * 0.01f; });
  for (int k = 0; k < 36; ++k) take([&](int x) { stbon[s][k] = x; });
  for (int k = 0; k < 32; ++k) {
    for (int c = 0; c < 3; ++c) take([&](int x) { stspd[s][k][c] = float(x) * 0.01f; });
  }
  return n;
}

void Loadas() {
  for (int s = 0; s < maxsong; ++s) {
    stagedata = platform::resources().LoadBytes(std::string(pass) + "as" + std::to_string(s) + ".xlsm");
    if (!stagedata) continue;
    ReadSongHeader(s, *stagedata);
  }
}

bool StageCanStart(int song, int dif) {
  if (song < 0 || song >= maxsong || dif < 0 || dif > 2) return false;
  // A missing header leaves the tempo 0, below the lowest tempo the formulas survive.
  if (!(float(songbpm[song]) >= kMinStageTempo)) return false;
  return songdata[song][dif][SDIF] != 14;
}

}  // namespace g
