// The fixed-step tick g::upd: on the loading screen and title, and in a stage pipeline with
// a full pool of live objects; and the whole start-up with the loading schedule over the
// generated resource pack (wall time and resident memory once loaded).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/g.h"
#include "core/gl.h"
#include "core/startup.h"
#include "core/tick.h"
#include "objects/obje.h"
#include "objects/objects.h"
#include "platform/services.h"
#include "screens/screens.h"
#include "stage/stage.h"

namespace {

double ResidentMegabytes() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

void Step() {
  platform::input().BeginStep();
  g::upd();
  platform::input().EndStep();
}

// Null services over the generated pack, the scene file read, the start-up run.
bool StartGame(benchmark::State& state) {
  platform::Services s = platform::NullServices(ZT_TEST_RESOURCES);
  platform::Install(std::move(s));
  g::ApplyStaticDefaults();
  platform::Hooks hooks = gl::MakeHooks();
  hooks.prepare();
  std::string error;
  if (!platform::ui().LoadSceneFile(std::string(ZT_TEST_RESOURCES) + "/scene.json", &error) ||
      !g::StartUp(&error)) {
    state.SkipWithError(("no generated pack: " + error).c_str());
    return false;
  }
  return true;
}

void RunToTitle() {
  for (int i = 0; i < 400 && g::MenuFlag != 3; ++i) Step();
}

// A live enemy in motion in loop slot n, with a sheet frame to draw.
void MakeMovingEnemy(int n) {
  Obje& o = g::obje[n];
  o.onflag = 1;
  o.thisnum = n;
  o.type = g::TTEKI;
  o.gr = g::GZAKO02;
  o.color = n % 4;
  o.parent = -1;
  o.px = float(100 + n % 1000);
  o.py = float(100 + n % 500);
  o.v = 1.5f;
  o.w = float(n % 360);
  o.xspeed = o.yspeed = 1;
  o.movev[0] = 0.1f;
}

// Every loop slot holds a live enemy in motion.
void FillLoopSlots() {
  for (int n = 0; n < g::MAX_SPR2D_LOOP; ++n) MakeMovingEnemy(n);
}

// Every free slot of the stage's rings holds a live object: enemies in the loop slots,
// shots in the player-shot ring, weapons on the first enemy in the enemy-weapon ring.
void FillFreeSlots() {
  for (int n = 0; n < g::MAX_SPR2D_LOOP; ++n) {
    Obje& o = g::obje[n];
    if (o.onflag != 0) continue;
    o = Obje{};
    MakeMovingEnemy(n);
  }
  for (int n = g::MAX_SPR2D_SHOT; n < g::MAX_SPR2D_SHOT + g::MAX_JSHOT; ++n) {
    g::SetObjejshot(n);
    Obje& o = g::obje[n];
    o.gr = g::GJSHOT;
    o.px = float(200 + n % 800);
    o.py = float(100 + n % 500);
    o.v = 20;
  }
  for (int n = g::MAX_SPR2D_TBUKI; n < g::MAX_SPR2D_TBUKI + g::MAX_TBUKI; ++n) {
    g::SetObjetbuki(n, 0);
    g::obje[n].gr = g::GBUKI;
  }
}

void BM_StartUpAndLoadingSchedule(benchmark::State& state) {
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!StartGame(state)) return;
    RunToTitle();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(seconds);
    state.counters["seconds"] = seconds;
    state.counters["rss_mb"] = ResidentMegabytes();
    state.counters["title"] = g::MenuFlag == 3 ? 1 : 0;
  }
}
BENCHMARK(BM_StartUpAndLoadingSchedule)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_UpdLoadingScreen(benchmark::State& state) {
  if (!StartGame(state)) return;
  Step();
  FillLoopSlots();
  for (auto _ : state) {
    // Replay the splash ticks without the resource loads of the schedule's batches.
    if (g::menutimemeter >= 170 || (g::menutimemeter >= 17 && g::menutimemeter < 60)) g::menutimemeter = 125;
    Step();
  }
}
BENCHMARK(BM_UpdLoadingScreen)->Unit(benchmark::kMicrosecond);

void BM_UpdTitle(benchmark::State& state) {
  if (!StartGame(state)) return;
  RunToTitle();
  Step();
  FillLoopSlots();
  for (auto _ : state) Step();
}
BENCHMARK(BM_UpdTitle)->Unit(benchmark::kMicrosecond);

// A busy stage: stage 20 of the pack started as song select starts it and run for ten
// seconds, then every free slot of the loop slots, the player-shot ring and the enemy-weapon
// ring filled with live objects in motion. The target is at most 0.2 ms per step.
void BM_UpdStagePipeline(benchmark::State& state) {
  if (!StartGame(state)) return;
  RunToTitle();
  if (!g::StartStageFromCommandLine(2, 0)) {
    state.SkipWithError("stage 20 cannot start");
    return;
  }
  g::endstage[2] = 1000000;  // the stage never reaches its end while measured
  for (int i = 0; i < 600; ++i) Step();
  FillFreeSlots();
  for (auto _ : state) Step();
  state.counters["live"] = [] {
    int n = 0;
    for (const Obje& o : g::obje) n += o.onflag != 0;
    return n;
  }();
}
BENCHMARK(BM_UpdStagePipeline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
