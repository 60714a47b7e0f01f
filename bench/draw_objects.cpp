// The stage's sprite flush over a full pool of live objects of every drawable kind, into
// the scene model only (no renderer). Target: at most 0.1 ms per flush.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/g.h"
#include "objects/objects.h"
#include "platform/services.h"

namespace {

// Replaces the group's sheet with sprites that carry only a name, such as "32:5" for frame 5 of
// group 32. The clear matters because the library may call the benchmark more than once, and the
// sheets would otherwise grow each time.
void GiveSheet(int group, int frames) {
  g::sprr[group].clear();
  for (int i = 0; i < frames; ++i) {
    auto s = std::make_shared<platform::Sprite>();
    s->name = std::to_string(group) + ":" + std::to_string(i);
    g::sprr[group].push_back(s);
  }
}

// Resets the slot before filling it, so nothing from an earlier run stays, and returns a reference
// into the pool for callers to adjust. The factors 37 and 53 scatter neighbours over x 100 to 1199
// and y 80 to 639: slot 40 lands at (480, 520).
Obje& Live(int slot, int type, int gr, int color) {
  Obje& o = g::obje[slot];
  o = Obje{};
  o.onflag = 1;
  o.onflagback = 1;
  o.thisnum = slot;
  o.type = type;
  o.gr = gr;
  o.color = color;
  o.parent = -1;
  o.px = float(100 + (slot * 37) % 1100);
  o.py = float(80 + (slot * 53) % 560);
  o.frametimemeter = 10 + slot % 50;
  o.scaletamadel = 1.2f;
  o.sx = o.sy = 1.1f;
  o.maxtime = 1 << 30;
  o.alpha = 1;
  return o;
}

// A stage in full swing: enemies of every group (some hit, some turning, some aiming),
// bullets and lasers, explosions, coins, items, notes, the player side, the rings and a
// full HUD.
void FillPool() {
  for (int gr = 0; gr < g::MAX_GR; ++gr) GiveSheet(gr, 300);
  g::MenuFlag = 0;
  g::bpm = 150;
  g::stagetimemeter = 1234;
  for (int i = 0; i < g::MAX_SPR2D_LOOP; ++i) {
    switch (i % 8) {
      case 0:
      case 1: {
        Obje& e = Live(i, g::TTEKI, g::GSTART + (i / 8) % 50, i % 3);
        if (e.gr == g::GZAKO48) e.gr = g::GZAKO47;  // the shield child ends itself
        e.hitmeter = i % 16 == 0 ? 4 : 0;
        e.hp = 100 + i;
        e.fw = float(i);
        break;
      }
      case 2:
      case 3:
        Live(i, g::TTAMA, 117 + (i / 8) % 18, i % 4).fw = float(i);
        break;
      case 4: Live(i, g::TBOMB, g::GBOMB, 2); break;
      // The conditional spans the whole sum, so slots with i % 16 == 5 are plain coins. The others
      // have an odd i / 8 and get odd offsets: slot 13 gives GPOWER + 1, slot 29 GPOWER + 3.
      case 5: Live(i, g::TITEM, i % 16 == 5 ? g::GCOIN : g::GPOWER + (i / 8) % 8, 0); break;
      case 6: Live(i, g::TOTOGE, g::GOTOGE, (i / 8) % 6); break;
      default: Live(i, g::TBLOCK, g::BLOCKCOLOR1 + (i / 8) % 16, (i / 8) % 20); break;
    }
  }
  for (int i = g::MAX_SPR2D_LOOP; i < g::MAX_SPR2D_SHOT; ++i) {
    // The first match wins, so the order counts: slot 712 must be picked out before the ranges, or
    // the test against MAX_SPR2D_BACK12 would make it GBACK.
    const int gr = i == g::jikiobj || i == g::MAX_SPR2D_BUKI || i == g::MAX_SPR2D_HANNTEI ? g::GJIKI
                   : i <= g::MAX_SPR2D_OPTION4 ? g::GOPTION
                   : i <= g::MAX_SPR2D_SHOTFIRE5 ? g::GSHOTFIRE
                   : i == g::MAX_SPR2D_JIKIFLASH ? g::GJIKIFLASH
                   : i <= g::MAX_SPR2D_BACK12 ? g::GBACK
                   : g::GSHOTFIRE;
    Live(i, g::TJIKI, gr, 0);
  }
  for (int i = g::MAX_SPR2D_SHOT; i < g::MAX_SPR2D_TBUKI; ++i) Live(i, g::TJSHOT, g::GJSHOT, i % 13);
  for (int i = g::MAX_SPR2D_TBUKI; i < g::MAX_SPR2D_TBUKI + g::MAX_TBUKI; ++i) {
    // Parents step by 7 from 0 to 693, so each one is a loop slot.
    Live(i, g::TTBUKI, g::GBUKI, i % 8).parent = (i - g::MAX_SPR2D_TBUKI) * 7;
  }
  for (int i = g::MAX_SPR2D_TBUKI + g::MAX_TBUKI; i < g::SPR2D_WINDOW; ++i) {
    Live(i, g::TITEM, g::GCOIN, 0);
  }
  const int windowGroups[] = {g::GWINDOWALL, g::GLISTALL, g::GFONTALL, g::GOTOGE, g::GBOMB,
                              g::GCHARA, g::GSERIFU, g::GBONUSBACK};
  for (int i = g::SPR2D_WINDOW; i < g::MAX_WINDOW; ++i) {
    Live(i, g::TWINDOW, windowGroups[i % 8], i % 40);
  }
}

void BM_DrawObjeAll(benchmark::State& state) {
  platform::Install(platform::NullServices());
  g::ApplyStaticDefaults();
  platform::SceneObject* tmpl = platform::scene().Create("sprite2d");
  tmpl->spriteRenderer = std::make_unique<platform::SpriteRenderer>();
  g::CreateSpritePool(*tmpl);
  FillPool();
  // One untimed flush comes first, so that first-use work stays out of the timing. The live count
  // is taken after it, on the pool as the timed flushes will meet it.
  g::DrawObjeAll();
  int live = 0;
  for (const Obje& o : g::obje) live += o.onflag == 1;
  for (auto _ : state) {
    g::DrawObjeAll();
    benchmark::ClobberMemory();
  }
  state.counters["live"] = live;
}
BENCHMARK(BM_DrawObjeAll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
