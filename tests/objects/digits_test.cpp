// Window sprites and digits: placement, the four digit routines, alignment, the marks, and
// cells that stay inside the pool and the window range.
#include <vector>

#include "objects_fixture.h"
#include "screens/screens_state.h"

namespace objects_test {
namespace {

// Draws numbers into the object pool and reads the cells back as slot, frame and x. Digits take
// consecutive slots from the start slot, highest digit first, while alignment changes only their
// x. A routine also clears the unused slots it reserved, so a shorter number leaves nothing
// behind. Drawing changes pool entries only; MenuDraw then shows or hides the sprites, and some
// tests copy onflag to onflagback afterwards to begin a new frame. W gives the pool slot of a
// window sprite.
class Digits : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    // The flag picks the digit faces: with 4, DrawNumberRW uses other frames, so the tests start
    // from an ordinary screen.
    g::MenuFlag = 1;
  }
  struct Cell {
    int slot, frame;
    float x;
  };
  // The live cells from `first` to `last`, as (slot, frame, x).
  static std::vector<Cell> Live(int first, int last) {
    std::vector<Cell> out;
    for (int s = first; s <= last; ++s) {
      if (g::obje[s].onflag == 1) out.push_back({s, g::obje[s].color, g::obje[s].px});
    }
    return out;
  }
  static void ExpectCells(const std::vector<Cell>& got, const std::vector<Cell>& want) {
    // Returns from this helper when the sizes differ, which keeps the loop from reading past the
    // end of the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].slot, want[i].slot) << i;
      EXPECT_EQ(got[i].frame, want[i].frame) << i;
      EXPECT_FLOAT_EQ(got[i].x, want[i].x) << i;
    }
  }
};

TEST_F(Digits, PlacingAWindowSpriteKeepsItsScaleAndColour) {
  Obje& o = g::obje[W(5)];
  o = Obje{};
  o.sx = 2.5f;
  o.sy = -1;
  o.alpha = 0.4f;
  // Childnum and data get nonzero values to show that placing clears them, while the scale and
  // alpha above must survive.
  o.childnum = 3;
  o.data = 1;
  g::timemeterall = 777;
  g::SetObjeWindow(W(5), g::GLISTALL, 12, 300, 400);
  EXPECT_EQ(o.onflag, 1);
  EXPECT_EQ(o.data, 0);
  EXPECT_EQ(o.type, g::TWINDOW);
  EXPECT_EQ(o.gr, g::GLISTALL);
  EXPECT_EQ(o.color, 12);
  EXPECT_EQ(o.px, 300);
  EXPECT_EQ(o.py, 400);
  EXPECT_EQ(o.childnum, 0);
  EXPECT_EQ(o.parent, -1);
  EXPECT_EQ(o.thisnum, W(5));
  EXPECT_EQ(o.frametimemeter, 777);
  EXPECT_EQ(o.sx, 2.5f);
  EXPECT_EQ(o.sy, -1);
  EXPECT_EQ(o.alpha, 0.4f);
  EXPECT_FALSE(Spr(W(5)).activeSelf());  // drawing shows it
  g::SetObjeScale(W(5), 0.5f, 0.75f);
  EXPECT_EQ(o.sx, 0.5f);
  EXPECT_EQ(o.sy, 0.75f);
  // Placing again must not undo a scale set in between, so callers can set the scale once and go
  // on placing.
  g::SetObjeWindow(W(5), g::GLISTALL, 13, 300, 400);
  EXPECT_EQ(o.sx, 0.5f);
}

TEST_F(Digits, NumbersAreLaidOutLeftOrRightInTheirCells) {
  const int s = W(60);
  struct Case {
    int num;
    bool right;
    std::vector<Cell> cells;
  };
  // Four cells of 24 from x 100 put the last one at 100 + 3 * 24 = 172, where right-aligned
  // numbers end. A one-digit number still takes slot s, whatever its x.
  const Case cases[] = {
      {0, false, {{s, 0, 100}}},
      {1, false, {{s, 1, 100}}},
      {10, false, {{s, 1, 100}, {s + 1, 0, 124}}},
      {5, true, {{s, 5, 172}}},
      {1, true, {{s, 1, 172}}},
      {907, true, {{s, 9, 124}, {s + 1, 0, 148}, {s + 2, 7, 172}}},
      {1234, true, {{s, 1, 100}, {s + 1, 2, 124}, {s + 2, 3, 148}, {s + 3, 4, 172}}},
      {5, false, {{s, 5, 100}}},
  };
  for (const Case& c : cases) {
    // Fills six slots with live sprites first, so an unused cell that the routine fails to clear
    // shows up in the comparison.
    for (int k = 0; k < 6; ++k) g::SetObjeWindow(s + k, g::GFONTALL, 8, 0, 0);
    if (c.right) g::DrawNumberR(c.num, s, 100, 50, 24, 4);
    else g::DrawNumber(c.num, s, 100, 50, 24, 4);
    // Cells past the reserved four are not the routine's.
    std::vector<Cell> want = c.cells;
    want.push_back({s + 4, 8, 0});
    want.push_back({s + 5, 8, 0});
    ExpectCells(Live(s, s + 5), want);
    EXPECT_EQ(g::obje[s].gr, g::GFONTALL);
    EXPECT_EQ(g::obje[s].py, 50);
  }
  g::DrawNumber(123, s, 10, 20);  // nine cells of 24
  ExpectCells(Live(s, s + 8), {{s, 1, 10}, {s + 1, 2, 34}, {s + 2, 3, 58}});
}

TEST_F(Digits, AShorterNumberLeavesNoStaleDigits) {
  const int s = W(7);
  g::DrawNumberR(98765, s, 0, 0, 24, 9);
  g::MenuDraw();
  // Ends the frame by hand: the next MenuDraw can then tell which sprites were on before and have
  // to be hidden.
  for (Obje& o : g::obje) o.onflagback = o.onflag;
  g::DrawNumberR(42, s, 0, 0, 24, 9);
  g::MenuDraw();
  // In nine cells of 24 the last digit stands at 8 * 24 = 192 and the one before it at 168.
  ExpectCells(Live(s, s + 8), {{s, 4, 168}, {s + 1, 2, 192}});
  for (int k = 2; k < 9; ++k) EXPECT_FALSE(Spr(s + k).activeSelf()) << k;
  EXPECT_TRUE(Spr(s).activeSelf());
  EXPECT_TRUE(Spr(s + 1).activeSelf());
}

TEST_F(Digits, TooManyDigitsStartLeftOfTheCellsAndUseTheSlotsAfterThem) {
  const int s = W(80);
  g::DrawNumberR(12345, s, 0, 0, 10, 3);
  // The last digit stays in the third cell at 20 and the others extend left to 20 - 4 * 10 = -20.
  // Five slots are used although three were reserved.
  ExpectCells(Live(s, s + 6), {{s, 1, -20}, {s + 1, 2, -10}, {s + 2, 3, 0}, {s + 3, 4, 10}, {s + 4, 5, 20}});
}

TEST_F(Digits, ScaledDigitsShowTheirUnitMark) {
  const int s = W(30);
  g::DrawNumberRW(1234, s, 100, 50, 20, 8, 0.8f);
  // Faces are 80 plus the digit, and the last of eight cells is at 100 + 7 * 20 = 240. The mark,
  // frame 123, sits nine slots after the start.
  ExpectCells(Live(s, s + 9), {{s + 0, 81, 180}, {s + 1, 82, 200}, {s + 2, 83, 220},
                               {s + 3, 84, 240}, {W(39), 123, 100 + 180 + 9}});
  for (int slot : {s, s + 3, W(39)}) {
    EXPECT_EQ(g::obje[slot].gr, g::GDIFNUM);
    EXPECT_FLOAT_EQ(g::obje[slot].sx, 0.8f);
    EXPECT_FLOAT_EQ(g::obje[slot].sy, 0.8f);
  }
  // A later number that reserves the mark's slot clears it again.
  g::DrawNumberR(7, W(38), 0, 0, 20, 3);
  EXPECT_EQ(g::obje[W(39)].onflag, 0);

  g::MenuFlag = 4;  // the bonus run's own faces
  // Here the faces are 112 plus the digit, so 9 gives 121 and 0 gives 112. DrawNumberRWS below
  // keeps 80 plus the digit on the same screen.
  g::DrawNumberRW(90, s, 0, 0, 20, 2, 1);
  ExpectCells(Live(s, s + 1), {{s, 121, 0}, {s + 1, 112, 20}});
  g::DrawNumberRWS(90, s, 0, 0, 25, 6, 1);
  EXPECT_EQ(g::obje[s].color, 89);
}

TEST_F(Digits, TheUnitMarkNeedsThreeCellsAndALowStartAndStaysAWindowSprite) {
  struct Case {
    int startspr, maxketa;
    bool mark;
  };
  // The mark goes to the start slot plus 9. W(-9) therefore still reaches W(0), while W(-10) and
  // slot 40 end below the window range; W(99) is the last start that gets a mark.
  const Case cases[] = {
      {W(30), 3, true},    {W(30), 2, false},  {W(99), 4, true},  {W(100), 4, false},
      {W(-9), 4, true},    {W(-10), 4, false}, {40, 4, false},    {1000, 4, false},
  };
  for (const Case& c : cases) {
    for (Obje& o : g::obje) o.onflag = 0;
    g::DrawNumberRW(5, c.startspr, 0, 0, 20, c.maxketa, 1);
    const Obje& m = g::obje[c.startspr + 9];
    EXPECT_EQ(m.onflag == 1 && m.color == 123, c.mark) << c.startspr << "/" << c.maxketa;
  }
  // Clearing onflag between cases leaves the type alone, so a mark wrongly placed by the start at
  // 40 would still show here.
  EXPECT_NE(g::obje[49].type, g::TWINDOW);  // a loop slot is never made a mark
}

TEST_F(Digits, HundredthsShiftTheWholePartAndPlaceThePoint) {
  const int s = W(60);
  g::DrawNumberRWS(12345, s, 0, 0, 25, 6, 1);
  // The last two digits keep their cells at 100 and 125. The whole part moves left by 25 * 8 / 25
  // = 8, so 75 becomes 67, and the point stands at 75 + 7 = 82, six slots after the start.
  ExpectCells(Live(s, s + 6), {{s, 81, 17}, {s + 1, 82, 42}, {s + 2, 83, 67},
                               {s + 3, 84, 100}, {s + 4, 85, 125}, {s + 6, 124, 82}});
  g::MenuDraw();
  for (Obje& o : g::obje) o.onflagback = o.onflag;
  g::DrawNumberRWS(99, s, 0, 0, 25, 6, 1);
  // Below 100 there is no whole part, so only two digits are drawn and the earlier point has to
  // go.
  ExpectCells(Live(s, s + 6), {{s, 89, 100}, {s + 1, 89, 125}});
  EXPECT_FALSE(Spr(s + 6).activeSelf());  // the point was deleted at once
  g::DrawNumberRWS(100, s, 0, 0, 24, 6, 1);  // 24 * 8 / 25 = 7, 24 * 7 / 25 = 6
  ExpectCells(Live(s, s + 6), {{s, 81, 72 - 7}, {s + 1, 80, 96}, {s + 2, 80, 120}, {s + 6, 124, 78}});
}

TEST_F(Digits, NoCellIsWrittenPastTheLastPoolSlot) {
  // Six digits but only three slots left: the first three are written and the rest are dropped,
  // with x still counted as if all were there.
  g::DrawNumberR(123456, g::MAX_OBJE - 3, 0, 0, 10, 6);
  ExpectCells(Live(g::MAX_OBJE - 3, g::MAX_OBJE - 1),
              {{g::MAX_OBJE - 3, 1, 0}, {g::MAX_OBJE - 2, 2, 10}, {g::MAX_OBJE - 1, 3, 20}});
  // The shift is 10 * 8 / 25 = 3 in whole numbers, so the whole digits move from 20 and 30 to 17
  // and 27 and take the last two slots.
  g::DrawNumberRWS(5000, g::MAX_OBJE - 2, 0, 0, 10, 6, 1);  // the point would be past the end
  ExpectCells(Live(g::MAX_OBJE - 3, g::MAX_OBJE - 1),
              {{g::MAX_OBJE - 3, 1, 0}, {g::MAX_OBJE - 2, 85, 17}, {g::MAX_OBJE - 1, 80, 27}});
  // All four digits fit, and the last pool slot, reserved but unused, is cleared. The mark would
  // lie past the end and is left out.
  g::DrawNumberRW(5000, g::MAX_OBJE - 5, 0, 0, 10, 6, 1);
  ExpectCells(Live(g::MAX_OBJE - 5, g::MAX_OBJE - 1),
              {{g::MAX_OBJE - 5, 85, 20}, {g::MAX_OBJE - 4, 80, 30}, {g::MAX_OBJE - 3, 80, 40},
               {g::MAX_OBJE - 2, 80, 50}});
  g::DrawNumber(77, -1, 0, 0, 10, 3);
  ExpectCells(Live(0, 1), {{0, 7, 10}});  // the first digit had no slot
  // Slots outside the pool, above or below, must be ignored; the last real slot stays empty.
  g::SetObjeWindow(g::MAX_OBJE, g::GFONTALL, 1, 0, 0);
  g::SetObjeScale(-4, 1, 1);
  ExpectCells(Live(g::MAX_OBJE - 1, g::MAX_OBJE - 1), {});
}

}  // namespace
}  // namespace objects_test
