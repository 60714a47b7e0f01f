// One frame of a full sprite pool rendered offscreen and read back, as headless runs and
// screenshots do: 1346 visible 64 x 64 sprites from several sheets, in sorting layers,
// some additive, tilted or mirrored, a part of them in the lane view, and a few labels.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/renderer.h"
#include "platform/ui.h"

namespace {

constexpr int kSprites = 1346;
constexpr int kSheets = 8;

std::shared_ptr<const platform::Image> MakeSheet(int seed) {
  // 512 x 512: 64 frames of 64 x 64, each a filled disc of its own colour.
  std::vector<std::uint8_t> px(512 * 512 * 4);
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) {
      const int fx = x / 64, fy = y / 64, lx = x % 64 - 32, ly = y % 64 - 32;
      std::uint8_t* p = &px[(std::size_t(y) * 512 + x) * 4];
      // lx and ly run from -32 to 31 around the frame's middle; a radius of 30 leaves a
      // transparent edge of at least two pixels, so discs in neighbouring frames never touch.
      const bool inside = lx * lx + ly * ly < 30 * 30;
      // The casts keep the low 8 bits, so red can wrap: column 7 of sheet 7 gives 40 + 175 + 91 =
      // 306, stored as 50.
      p[0] = std::uint8_t(40 + 25 * fx + 13 * seed);
      p[1] = std::uint8_t(40 + 25 * fy);
      p[2] = std::uint8_t(200 - 20 * seed);
      p[3] = inside ? 255 : 0;
    }
  }
  return platform::MakeImage(512, 512, std::move(px));
}

struct BenchScene {
  platform::Scene scene;
  std::vector<platform::SpriteSheet> sheets;

  explicit BenchScene(bool laneView) {
    platform::SceneObject* main = scene.Create("Main Camera");
    main->camera = std::make_unique<platform::Camera>();
    main->transform.localPosition = {0, 1, -10};
    platform::SceneObject* sub = scene.Create("SubCamera");
    sub->camera = std::make_unique<platform::Camera>();
    sub->camera->orthographic = false;
    sub->camera->fieldOfViewDeg = platform::kLaneViewFieldOfViewDeg;
    sub->camera->depth = 1;
    // The second camera exists in both modes and is only switched on for the lane view. Its
    // position below has the same figures as scxd, scyd and sczd in the game's constants.
    sub->camera->enabled = laneView;
    sub->transform.localPosition = {60, 17.9f, -4.8f};
    sub->transform.localEulerAngles = {platform::kLaneViewPitchDeg, 0, 0};

    auto additive = std::make_shared<platform::Material>();
    additive->blend = platform::Material::Blend::Additive;
    for (int s = 0; s < kSheets; ++s) {
      auto img = MakeSheet(s);
      platform::SpriteSheet sheet;
      for (int f = 0; f < 64; ++f) {
        auto sp = std::make_shared<platform::Sprite>();
        sp->image = img;
        sp->x = (f % 8) * 64;
        sp->y = (f / 8) * 64;
        sp->w = sp->h = 64;
        sheet.push_back(sp);
      }
      sheets.push_back(std::move(sheet));
    }
    // A fixed seed gives the same scene on every run. Each call advances the state, so adding,
    // removing or reordering one changes the sprites after it. The shift drops the low bits, which
    // repeat with short periods in this kind of generator.
    std::uint32_t r = 12345;
    auto next = [&r](int n) {
      r = r * 1103515245u + 12345u;
      return int((r >> 8) % std::uint32_t(n));
    };
    for (int i = 0; i < kSprites; ++i) {
      platform::SceneObject* o = scene.Create("spr2d" + std::to_string(i));
      o->spriteRenderer = std::make_unique<platform::SpriteRenderer>();
      // Sheets follow the pool's bands, so neighbouring slots mostly share one.
      const int sheet = (i * kSheets) / kSprites;
      o->spriteRenderer->sprite = sheets[sheet][next(64)];
      // Orders are ten per sheet plus 0 to 2, so sprites of one sheet never sort in among
      // another's: sheet 3 uses 30 to 32.
      o->spriteRenderer->sortingOrder = sheet * 10 + next(3);
      if (i % 10 == 0) o->spriteRenderer->material = additive;
      o->spriteRenderer->color = {1, 1, 1, i % 7 == 0 ? 0.6f : 1.0f};
      const bool lane = laneView && i % 4 == 0;
      if (lane) {
        // Seven columns 1.28 apart, from 56.16 to 63.84, are centred on the second camera's x of
        // 60. Braces evaluate left to right, so x takes its number before y does.
        o->transform.localPosition = {56.16f + 1.28f * next(7), 20.44f + 0.4f * next(100), 0};
        o->transform.localEulerAngles = {-47, 0, 0};
      } else {
        // Spreads the sprites over 12.8 by 7.2 units around the main camera at (0, 1): x from -6.4
        // to 6.39, y from -2.6 to 4.59.
        o->transform.localPosition = {-6.4f + 0.01f * next(1280), -2.6f + 0.01f * next(720), 0};
        o->transform.localEulerAngles = {0, 0, float(next(4) == 0 ? next(360) : 0)};
        o->transform.localScale = {next(5) == 0 ? -1.3f : 1.0f, 1, 1};
      }
    }
    for (int i = 0; i < 4; ++i) {
      platform::SceneObject* t = scene.Create("label" + std::to_string(i));
      t->rect = std::make_unique<platform::RectTransform>();
      t->rect->size = {300, 40};
      t->transform.localPosition = {150.0f + 200 * i, 480, 0};
      t->text = std::make_unique<platform::TextLabelWidget>();
      t->text->text = "SCORE 00123456\nスコア " + std::to_string(i);
    }
  }
};

// Creates the renderer on the first call and hands the same one to both benchmarks. A failed
// attempt is kept too: the message prints once, and later calls return null without trying again.
platform::Renderer* SharedRenderer() {
  static std::unique_ptr<platform::Renderer> r = [] {
    std::string error;
    auto made = platform::CreateRenderer(platform::RenderTarget::Offscreen, &error);
    if (!made) std::fprintf(stderr, "no renderer: %s\n", error.c_str());
    else std::fprintf(stderr, "renderer: %s\n", made->description().c_str());
    return made;
  }();
  return r.get();
}

// Building the scene stays outside the timed loop, while the read-back is inside it as part of the
// measured cost. Without a renderer the run is marked as an error and returns before the loop.
void RenderAndReadBack(benchmark::State& state, bool laneView) {
  platform::Renderer* r = SharedRenderer();
  if (!r) {
    state.SkipWithError("no renderer");
    return;
  }
  BenchScene bs(laneView);
  platform::FrameImage frame;
  for (int i = 0; i < 3; ++i) {   // textures and text uploaded before timing
    r->Render(bs.scene);
    r->ReadFrame(&frame);
  }
  for (auto _ : state) {
    r->Render(bs.scene);
    r->ReadFrame(&frame);
    benchmark::DoNotOptimize(frame.rgba.data());
  }
}

void BM_RenderFrameMainView(benchmark::State& state) { RenderAndReadBack(state, false); }
void BM_RenderFrameWithLaneView(benchmark::State& state) { RenderAndReadBack(state, true); }

BENCHMARK(BM_RenderFrameMainView)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RenderFrameWithLaneView)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
