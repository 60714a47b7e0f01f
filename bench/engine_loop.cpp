// Cost of the engine loop itself per frame (fixed step, UI delivery and scroll update,
// backend completions, null audio), with the game's scene file and a full sprite pool but
// empty game hooks. Budget: 0.05 ms per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine.h"
#include "platform/services.h"

namespace {

bool SetUpServices(benchmark::State& state) {
  platform::Install(platform::NullServices());
  std::string err;
  if (!platform::ui().LoadSceneFile(std::string(ZT_TEST_RESOURCES) + "/scene.json", &err)) {
    state.SkipWithError(("build the resources first: " + err).c_str());
    return false;
  }
  platform::Scene& scene = platform::scene();
  if (platform::SceneObject* tmpl = scene.Find("sprite2d")) {
    for (int i = 0; i < 1346; ++i) scene.Clone(*tmpl, "spr2d" + std::to_string(i), {}, {});
  }
  for (int i = 0; i < 78; ++i) platform::audio().CreateChannel();
  platform::app().SetMaxFrameDelta(3.0);
  return true;
}

void BM_EngineFrame(benchmark::State& state) {
  if (!SetUpServices(state)) return;
  platform::Engine engine;
  platform::Hooks hooks;
  hooks.fixedStep = [] {};
  hooks.frame = [] {};
  int steps = 0;
  for (auto _ : state) steps += engine.Advance(platform::Engine::kFixedStep, hooks);
  benchmark::DoNotOptimize(steps);
  state.counters["budget_ms"] = 0.05;
  platform::Install(platform::Services{});
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// A frame with pointer traffic: a press, moves and a release on the song list.
void BM_EngineFrameWithPointer(benchmark::State& state) {
  if (!SetUpServices(state)) return;
  if (platform::SceneObject* menu = platform::scene().Find("Menu")) menu->SetActive(true);
  platform::Engine engine;
  platform::Hooks hooks;
  int frame = 0;
  for (auto _ : state) {
    const float y = 100.0f + float(frame % 30) * 5.0f;
    if (frame % 30 == 0) platform::PointerDown({700, y}, true);
    platform::PointerMove({700, y}, true);
    if (frame % 30 == 29) platform::PointerUp({700, y}, true);
    platform::input().BeginFrame();
    engine.Advance(platform::Engine::kFixedStep, hooks);
    ++frame;
  }
  platform::Install(platform::Services{});
}
BENCHMARK(BM_EngineFrameWithPointer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
