// Sorting layers: the base of every rule table, serial orders of shots and bullets, and
// the songs that lift some bullets over the others.
#include <utility>
#include <vector>

#include "objects_fixture.h"
#include "screens/screens_state.h"

namespace objects_test {
namespace {

// Checks the sortingOrder that SetSprOrder writes to a slot's renderer. Table rows describe an
// object and the base of its layer; Check builds each one, lets SetSprOrder choose, and expects
// the base plus the slot number modulo 100, so neighbours within a layer still have a fixed order.
// Player shots and most field bullets use their serial number against a global counter instead.
// The result also depends on the screen, song and time globals, so these are set before the call.
// B is the group number that the bullet rows count their offsets from.
constexpr int B = g::GSTART + 3 * g::MAX_LIST;

// One rule to check: the screen, the record's identity, and the layer base without the slot part
// that Check adds.
struct Row {
  int menu, slot, type, gr, color;
  int base;
};

class Order : public PoolTest {
 protected:
  void Check(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
      g::MenuFlag = r.menu;
      // The remainder modulo 100 keeps an object inside its layer: slot 926 on base 900 gives 926,
      // not 1826.
      EXPECT_EQ(OrderOf(r.slot, r.type, r.gr, r.color), r.base + r.slot % 100)
          << "menu " << r.menu << " slot " << r.slot << " gr " << r.gr << " colour " << r.color;
    }
  }
  // Builds the record anew, runs only the ordering step and returns what the renderer received.
  // The scale has to be written after Live, which clears the whole record, including its serial
  // order.
  int OrderOf(int slot, int type, int gr, int color, float sx = 1, float sy = 1) {
    Obje& o = Live(slot, type, gr, color);
    o.sx = sx;
    o.sy = sy;
    o.SetSprOrder();
    return Ren(slot).sortingOrder;
  }
};

TEST_F(Order, StageLayersStackFromTheBackgroundToTheClosePanels) {
  // Group alone does not settle the layer. Explosions of colours 0, 1, 11 and 192 land on four
  // different bases, and player shots of colours 7 and 9 rise above the ship flash's neighbours at
  // 3200. Among windows the slot counts too: GWINDOWALL sits at 10000 in slot 2 but at 13000 in
  // slot 50. Bullet groups B + 9 and B + 12 go beneath the enemies, B + 13 and B + 16 above the
  // items.
  const std::vector<Row> rows = {
      {0, g::MAX_SPR2D_BACK3, g::TBACK, g::GBACK, 0, -10000},
      {0, 15, g::TBLOCK, g::BLOCKCOLOR3, 1, -5000},
      {0, 16, g::TITEMSET, 90, 0, 0},
      {0, 17, g::TTEKI, g::GZAKO39, 0, 0},
      {0, 18, g::TTEKI, g::GZAKO28, 0, 100},
      {0, 19, g::TTEKI, g::GZAKO21, 0, 200},
      {0, 20, g::TTEKI, g::GZAKO15, 0, 300},
      {0, 21, g::TTEKI, g::GZAKO07, 0, 400},
      {0, 22, g::TTEKI, g::GZAKO02, 0, 500},
      {0, 23, g::TTEKI, g::GZAKO, 0, 600},
      {0, 24, g::TTEKI, g::GZAKO49, 0, 600},
      {0, 25, g::TTEKI, g::GZAKO48, 0, 1500},
      {0, 926, g::TTBUKI, g::GBUKI, 0, 900},
      {0, 27, g::TBOMB, g::GBOMB, 0, 2500},
      {0, 28, g::TBOMB, g::GBOMB, 2, 2500},
      {0, 29, g::TBOMB, g::GBOMB, 1, 3700},
      {0, 30, g::TBOMB, g::GBOMB, 11, 3000},
      {0, 31, g::TBOMB, g::GBOMB, 192, 5000},
      {0, g::MAX_SPR2D_OPTION1, g::TJIKI, g::GOPTION, 0, 3000},
      {0, 745, g::TJSHOT, g::GJSHOT, 8, 3200},
      {0, 746, g::TJSHOT, g::GJSHOT, 7, 3700},
      {0, 747, g::TJSHOT, g::GJSHOT, 9, 3700},
      {0, 32, g::TITEM, g::GCOIN, 0, 3300},
      {0, g::MAX_SPR2D_JIKIFLASH, g::TJIKI, g::GJIKIFLASH, 0, 3900},
      {0, g::jikiobj, g::TJIKI, g::GJIKI, 0, 4000},
      {0, g::MAX_SPR2D_SHOTFIRE2, g::TJIKI, g::GSHOTFIRE, 0, 4000},
      {0, 33, g::TITEM, g::GPOWER, 0, 4500},
      {0, 34, g::TITEM, g::GHYPER, 0, 4500},
      {0, 35, g::TITEM, g::GIFLYING, 0, 4500},
      {0, 36, g::TTAMA, B + 9, 0, -1000},
      {0, 37, g::TTAMA, B + 12, 1, -1000},
      {0, 38, g::TTAMA, B + 13, 0, 5500},
      {0, 39, g::TTAMA, B + 16, 2, 5500},
      {0, 40, g::TOTOGE, g::GOTOGE, 2, 11000},
      {0, 41, g::TOTOGE, g::GOTOGE, 0, 12000},
      {0, W(42), g::TWINDOW, g::GOTOGE, 200, 12500},
      {0, W(40), g::TWINDOW, g::GOTOGE, 4, 10500},
      {0, W(44), g::TWINDOW, g::GFONTALL, 3, 12500},
      {0, W(2), g::TWINDOW, g::GWINDOWALL, 2, 10000},
      {0, W(12), g::TWINDOW, g::GFONTALL, 2, 10000},
      {0, W(50), g::TWINDOW, g::GWINDOWALL, 8, 13000},
      {0, W(123), g::TWINDOW, g::GWINDOWALL, 1, 16000},
      {0, W(117), g::TWINDOW, g::GWINDOWALL, 68, 16000},
      {0, W(119), g::TWINDOW, g::GWINDOWALL, 1, 15000},
      {0, W(125), g::TWINDOW, g::GCHARA, 3, 14500},
      {0, W(127), g::TWINDOW, g::GBONUSBACK, 3, 14000},
      {0, W(128), g::TWINDOW, g::GSERIFU, 3, 14000},
      {0, W(112), g::TWINDOW, g::GBOMB, 170, 15000},
      {0, W(113), g::TWINDOW, g::GBOMB, 100, 10000},
      {0, W(60), g::TWINDOW, g::GTITLEALL, 9, 6000},
  };
  Check(rows);
}

TEST_F(Order, ScreenLayers) {
  // The same picture can change layer with the screen or slot: GLISTALL 20 is at 11000 on screen 1
  // and 15500 on screen 8, and GSONGLIST moves from 13000 in slot 29 to 15500 in slot 120. A
  // change to one screen's rule therefore needs its rows for the other screens checked as well.
  const std::vector<Row> rows = {
      {1, W(10), g::TWINDOW, g::GSTAGESELECTBACK, 0, -1000},
      {6, W(10), g::TWINDOW, g::GSHOP, 0, -1000},
      {1, W(11), g::TWINDOW, g::GLISTALL, 60, 1100},
      {10, W(11), g::TWINDOW, g::GLISTALL, 61, 15600},
      {1, W(12), g::TWINDOW, g::GBONUSBACK, 0, 3000},
      {3, W(13), g::TWINDOW, g::GTITLEALL, 3, 5000},
      {3, W(14), g::TWINDOW, g::GTITLEALL, 7, 6000},
      {3, W(15), g::TWINDOW, g::GTITLEALL, 14, 6000},
      {3, W(16), g::TWINDOW, g::GTITLEALL, 22, 13000},
      {3, W(17), g::TWINDOW, g::GTITLEALL, 52, 13000},
      {3, W(18), g::TWINDOW, g::GTITLEALL, 40, 14000},
      {3, W(19), g::TWINDOW, g::GTITLEALL, 44, 15000},
      {3, W(20), g::TWINDOW, g::GTITLEALL, 49, 15500},
      {1, W(21), g::TWINDOW, g::GCHARA, 7, 8000},
      {1, W(22), g::TWINDOW, g::GCHARA, 8, 7000},
      {1, W(23), g::TWINDOW, g::GCHARA, 2, 9000},
      {1, W(24), g::TWINDOW, g::GCHARABOSS, 2, 9000},
      {1, W(25), g::TWINDOW, g::GWINDOWALL, 2, 10000},
      {1, W(26), g::TWINDOW, g::GBANNER, 2, 11000},
      {1, W(27), g::TWINDOW, g::GLISTALL, 20, 11000},
      {8, W(27), g::TWINDOW, g::GLISTALL, 20, 15500},
      {1, W(28), g::TWINDOW, g::GDIFNUM, 80, 12000},
      {8, W(28), g::TWINDOW, g::GDIFNUM, 80, 15500},
      {1, W(29), g::TWINDOW, g::GSONGLIST, 0, 13000},
      {1, W(120), g::TWINDOW, g::GSONGLIST, 0, 15500},
      {1, W(30), g::TWINDOW, g::GWINDOWALL, 6, 13900},
      {2, W(30), g::TWINDOW, g::GWINDOWALL, 6, 13900},
      {3, W(30), g::TWINDOW, g::GWINDOWALL, 6, 10000},
      {2, W(109), g::TWINDOW, g::GWINDOWALL, 1, 14000},
      {1, W(109), g::TWINDOW, g::GWINDOWALL, 1, 10000},
      {1, W(31), g::TWINDOW, g::GLISTALL, 58, 14000},
      {1, W(32), g::TWINDOW, g::GWINDOWALL, 52, 15000},
      {1, W(33), g::TWINDOW, g::GWINDOWALL, 5, 15300},
      {1, W(34), g::TWINDOW, g::GLISTALL, 95, 15500},
      {1, W(35), g::TWINDOW, g::GLISTALL, 104, 15500},
      {1, W(36), g::TWINDOW, g::GLISTALL, 97, 15600},
      {1, W(37), g::TWINDOW, g::GLISTALL, 111, 15600},
      {1, W(117), g::TWINDOW, g::GWINDOWALL, 68, 15700},
      {1, W(112), g::TWINDOW, g::GBOMB, 170, 16000},
      {8, W(112), g::TWINDOW, g::GBOMB, 170, 17000},
      {1, W(38), g::TWINDOW, g::GBOMB, 192, 5000},
      {8, W(39), g::TWINDOW, g::GTROPHY, 39, 16200},
      {8, W(40), g::TWINDOW, g::GTROPHYEN, 3, 16300},
      {8, W(41), g::TWINDOW, g::GTAMA, 3, 16400},
      {1, W(41), g::TWINDOW, g::GTAMA, 3, 11000},
      {1, W(42), g::TWINDOW, g::GFONTALL, 3, 11000},
      {2, W(43), g::TWINDOW, g::GSERIFU, 3, 14000},
  };
  Check(rows);
}

TEST_F(Order, TheLoadingScreenHasItsOwnTable) {
  // The last count before the switch tested at the end, where GOTOGE 20 is still low at 3000.
  g::menutimemeter = 99;
  // Slots 120 and 200 are background whatever they show: GCHARABOSS 18 is at -1000 in slot 200 but
  // at 8000 in slot 21.
  std::vector<Row> rows = {
      {11, W(120), g::TWINDOW, g::GWINDOWALL, 1, -1000},
      {11, W(200), g::TWINDOW, g::GCHARABOSS, 18, -1000},
      {11, W(20), g::TWINDOW, g::GOTOGE, 20, 3000},
      {11, W(21), g::TWINDOW, g::GCHARABOSS, 18, 8000},
      {11, W(22), g::TWINDOW, g::GCHARABOSS, 3, 12000},
      {11, W(23), g::TWINDOW, g::GOTOGE, 19, 15000},
      {11, W(24), g::TWINDOW, g::GOTOGE, 25, 11000},
      {11, W(25), g::TWINDOW, g::GCHARA, 3, 11500},
      {11, W(26), g::TWINDOW, g::GBANNER, 3, 11300},
      {11, W(27), g::TWINDOW, g::GLISTALL, 3, 11100},
      {11, W(28), g::TWINDOW, g::GWINDOWALL, 3, 0},
      {11, W(29), g::TWINDOW, g::GTITLEALL, 9, 0},
      {11, W(30), g::TWINDOW, g::GOTOGE, 3, 0},
      {11, W(31), g::TWINDOW, g::GOPTION, 3, 3000},
  };
  Check(rows);
  // One count later the same sprite jumps from 3000 to 15000, which pins the boundary at exactly
  // 100.
  g::menutimemeter = 100;
  Check({{11, W(20), g::TWINDOW, g::GOTOGE, 20, 15000}});
}

TEST_F(Order, ResultDigitsOfAtLeastSixTenthsSitHigher) {
  g::MenuFlag = 2;
  struct Case {
    float sx, sy;
    int base;
  };
  // Both axes have to reach 0.6. A scale of 1 by 0.5 or 0.59 by 1 stays on the lower base, and 0.6
  // by 0.6 is just enough.
  for (Case c : {Case{0.6f, 0.6f, 12500}, Case{1, 2, 12500}, Case{0.59f, 1, 12000}, Case{1, 0.5f, 12000}}) {
    EXPECT_EQ(OrderOf(W(70), g::TWINDOW, g::GDIFNUM, 80, c.sx, c.sy), c.base + 70) << c.sx << "x" << c.sy;
  }
  g::MenuFlag = 1;
  // On another screen a large digit gets no lift: 12000 + 70.
  EXPECT_EQ(OrderOf(W(70), g::TWINDOW, g::GDIFNUM, 80, 1, 1), 12070);
}

TEST_F(Order, NewerPlayerShotsCoverOlderOnes) {
  // Run for the stage and for a screen, because shots keep their serial order on both.
  for (int menu : {0, 1}) {
    g::MenuFlag = menu;
    g::jshotorderp = 500;
    const int older = 741, newer = 742;
    // The serial is written after Live, which resets it, and the counter moves on after each shot
    // as it would when firing. It ends at 502.
    Live(older, g::TJSHOT, g::GJSHOT, 0).order = 500;
    ++g::jshotorderp;
    Live(newer, g::TJSHOT, g::GJSHOT, 3).order = 501;
    ++g::jshotorderp;
    O(older).SetSprOrder();
    O(newer).SetSprOrder();
    // The order is 3200 minus the shot's age, counter minus serial: 502 - 501 = 1 gives 3199, and
    // 502 - 500 = 2 gives 3198.
    EXPECT_EQ(Ren(newer).sortingOrder, 3199);
    EXPECT_EQ(Ren(older).sortingOrder, 3198);
    g::jshotorderp = 600;  // 99 more followed the newer shot, 100 the older one
    O(older).SetSprOrder();
    O(newer).SetSprOrder();
    // The age wraps at 100. The older shot's 600 - 500 = 100 counts as 0 and gives 3200, while the
    // newer one's 99 gives 3101.
    EXPECT_EQ(Ren(older).sortingOrder, 3200);
    EXPECT_EQ(Ren(newer).sortingOrder, 3101);
  }
}

TEST_F(Order, BulletBandsBySongAndStageTime) {
  // The band is the layer in hundreds. The values -10 and 55 mark bullets that are ordered by slot
  // and not by serial.
  struct Case {
    int song, t, gr, color;
    int band;
  };
  // Pairs on either side of a limit fix when a song's lift begins: in song 8, B + 2 rises at 6500
  // and B + 6 colour 1 at 6000. The other rows show that the lift depends on song, group and
  // colour together, with 60 as the usual band.
  const Case cases[] = {
      {8, 6499, B + 2, 0, 60}, {8, 6500, B + 2, 0, 62}, {8, 5999, B + 6, 1, 58},
      {8, 6000, B + 6, 1, 62}, {8, 6000, B + 6, 0, 58}, {17, 0, B + 5, 0, 62},
      {17, 0, B + 5, 1, 60},   {28, 0, B + 2, 0, 62},   {30, 0, B + 3, 4, 57},
      {30, 0, B + 6, 0, 57},   {33, 0, B + 3, 1, 62},   {33, 0, B + 5, 0, 64},
      {18, 0, B + 2, 0, 62},   {18, 0, B + 5, 0, 60},   {21, 0, B + 0, 0, 62},
      {21, 0, B + 4, 1, 60},   {3, 0, B + 1, 0, 58},    {3, 0, B + 8, 2, 58},
      {3, 0, B + 0, 0, 60},    {3, 0, B + 17, 0, 60},   {21, 0, B + 9, 0, -10},
      {8, 7000, B + 14, 1, 55},
  };
  g::MenuFlag = 0;
  // The bullet counter stands one past the serial 999 given below, so each bullet has age 1.
  g::dannmakuorderp = 1000;
  for (const Case& c : cases) {
    g::presentstage10 = c.song;
    g::stagetimemetero = c.t;
    Obje& b = Live(64, g::TTAMA, c.gr, c.color);
    b.order = 999;  // the newest bullet
    b.SetSprOrder();
    // A serial bullet gets band * 100 + 200 minus its age, so band 60 gives 6199. The two marked
    // bands use their base plus slot 64 instead, giving -936 and 5564.
    const int want = c.band == -10 ? -1000 + 64 : c.band == 55 ? 5500 + 64 : c.band * 100 + 199;
    EXPECT_EQ(Ren(64).sortingOrder, want) << "song " << c.song << " t " << c.t << " gr " << c.gr;
  }
  // The order repeats every 200 bullets.
  g::presentstage10 = 3;
  Obje& b = Live(65, g::TTAMA, B, 0);
  // With the counter at 1000, serial 801 has age 199 and gives 6001. Serial 800 has age 200, which
  // wraps to 0 and gives 6200, and 799 wraps to 1. A band thus spans 200 orders, which is why
  // bands two apart, such as 58, 60 and 62, never overlap.
  for (auto [order, want] : {std::pair{999, 6199}, std::pair{801, 6001}, std::pair{800, 6200},
                             std::pair{799, 6199}}) {
    b.order = order;
    b.SetSprOrder();
    EXPECT_EQ(Ren(65).sortingOrder, want) << order;
  }
}

TEST_F(Order, DrawingEndsWithTheSortingOrder) {
  g::MenuFlag = 0;
  Obje& coin = Live(77, g::TITEM, g::GCOIN);
  // DrawFinal has to refresh the order by itself, as nothing here calls SetSprOrder: 3300 + 77 in
  // the stage.
  coin.DrawFinal();
  EXPECT_EQ(Ren(77).sortingOrder, 3377);
  g::MenuFlag = 5;
  // Only the screen changed, so the new value proves that the order is worked out again on each
  // draw and not kept from the spawn.
  coin.DrawFinal();
  EXPECT_EQ(Ren(77).sortingOrder, 11077);
}

}  // namespace
}  // namespace objects_test
