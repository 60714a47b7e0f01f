// The pool: its sprites, the lifecycle of one object, the reset, and pixels to world units.
#include <cmath>

#include "objects_fixture.h"

namespace objects_test {
namespace {

using Pool = PoolTest;

// Exercises the pool as pairs: a record in g::obje holds an object's state, and the sprite and
// renderer at the same index show it. The lifecycle tests set onflag, the state now, and
// onflagback, the state when the tick began, then check which calls touch the sprite at once and
// which leave it for later. The remaining tests pin the reset, the pixel conversions and the
// screen limits.
TEST_F(Pool, SpritesArePairedOneToOneAndStartHidden) {
  for (int i : {0, 699, 700, 1099, 1100, 1345}) {
    ASSERT_NE(g::spr2d[i], nullptr);
    EXPECT_EQ(g::spr2d[i]->name(), "spr2d" + std::to_string(i));
    EXPECT_EQ(g::renderer[i], g::spr2d[i]->spriteRenderer.get());
    EXPECT_FALSE(g::spr2d[i]->activeSelf());
  }
  EXPECT_NE(g::spr2d[0], g::spr2d[1]);
  EXPECT_FALSE(platform::scene().Find("sprite2d")->activeSelf());
}

TEST_F(Pool, PixelsMapToWorldUnits) {
  struct Case {
    float px;
    float x;
  };
  // World x is (px - 640) / 100, so pixel 740 is 1 unit right of the centre.
  for (Case c : {Case{640, 0}, Case{0, -6.4f}, Case{1280, 6.4f}, Case{740, 1.0f}}) {
    EXPECT_NEAR(g::repx(c.px), c.x, 1e-5) << c.px;
  }
  // The y axis is flipped around pixel 461, not the middle of the screen: pixel 360 gives (461 -
  // 360) / 100 = 1.01. The field x holds the expected y here.
  for (Case c : {Case{461, 0}, Case{360, 1.01f}, Case{0, 4.61f}, Case{720, -2.59f}}) {
    EXPECT_NEAR(g::repy(c.px), c.x, 1e-5) << c.px;
  }
}

TEST_F(Pool, ToJikiMeasuresFromTheShipInScreenSense) {
  O(g::jikiobj).px = 300;
  O(g::jikiobj).py = 400;
  EXPECT_NEAR(g::ToJiki(400, 400), 0, 1e-4);    // right
  EXPECT_NEAR(g::ToJiki(300, 500), 90, 1e-4);   // below
  // Straight left may come out as 180 or -180, which are the same direction.
  EXPECT_NEAR(std::fabs(g::ToJiki(200, 400)), 180, 1e-4);  // left
  EXPECT_NEAR(g::ToJiki(300, 300), -90, 1e-4);  // above
}

TEST_F(Pool, ActivationFollowsTheStateAtTheStartOfTheTick) {
  struct Case {
    int onflag, onflagback;
    bool shownBefore, shownAfter;
  };
  // Values 1 and 3 count as active, 0 and 2 as inactive. The sprite is switched only when onflag
  // and onflagback disagree; otherwise it keeps what it had, as the rows with equal states show.
  const Case cases[] = {
      {1, 0, false, true},  {1, 2, false, true},  {1, 1, false, false}, {1, 3, false, false},
      {0, 1, true, false},  {2, 1, true, false},  {0, 0, true, true},   {3, 1, true, true},
  };
  for (const Case& c : cases) {
    Obje& o = Live(5, g::TTEKI, g::GZAKO);
    o.onflag = c.onflag;
    o.onflagback = c.onflagback;
    Spr(5).SetActive(c.shownBefore);
    o.UpdateActive();
    EXPECT_EQ(Spr(5).activeSelf(), c.shownAfter) << c.onflag << "/" << c.onflagback;
  }
}

TEST_F(Pool, DeleteFollowsTheStateWhileKillAlwaysHidesAndResets) {
  Obje& o = Live(7, g::TTAMA, 120);
  Spr(7).SetActive(true);
  Ren(7).color = {0.2f, 0.3f, 0.4f, 0.5f};
  Spr(7).transform.localScale = {3, 4, 1};
  // With no active state at the start of the tick, Delete clears onflag but leaves the sprite and
  // its colour untouched.
  o.onflagback = 0;  // became active in this very tick
  o.Delete();
  EXPECT_EQ(o.onflag, 0);
  EXPECT_TRUE(Spr(7).activeSelf());
  EXPECT_EQ(Ren(7).color, (platform::Color{0.2f, 0.3f, 0.4f, 0.5f}));

  o.onflagback = 1;
  o.onflag = 1;
  o.Delete();
  EXPECT_FALSE(Spr(7).activeSelf());
  // Delete hides the sprite this time but keeps its scale; only Kill puts colour and scale back to
  // their defaults.
  EXPECT_EQ(Spr(7).transform.localScale, (platform::Vec3{3, 4, 1}));

  o.onflag = 1;
  o.onflagback = 0;
  Spr(7).SetActive(true);
  o.Kill();
  EXPECT_EQ(o.onflag, 0);
  EXPECT_FALSE(Spr(7).activeSelf());
  EXPECT_EQ(Ren(7).color, (platform::Color{1, 1, 1, 1}));
  EXPECT_EQ(Spr(7).transform.localScale, (platform::Vec3{1, 1, 0}));
}

TEST_F(Pool, KillingASlotThatWasNeverSpawnedLeavesSlotZeroAlone) {
  Obje& first = Live(0, g::TTEKI, g::GZAKO02);
  Spr(0).SetActive(true);
  Spr(0).transform.localScale = {2, 2, 1};
  Obje& unused = O(g::SPR2D_WINDOW + 49);
  ASSERT_EQ(unused.thisnum, 0);  // never spawned: its slot number field is still zero
  Spr(g::SPR2D_WINDOW + 49).SetActive(true);
  unused.Kill();
  EXPECT_TRUE(Spr(0).activeSelf());
  EXPECT_EQ(Spr(0).transform.localScale, (platform::Vec3{2, 2, 1}));
  EXPECT_EQ(first.onflag, 1);
  // Kill must find the sprite from the record's place in the pool, as thisnum would point at slot
  // 0.
  EXPECT_FALSE(Spr(g::SPR2D_WINDOW + 49).activeSelf());
}

TEST_F(Pool, ResetFreesEverySlotButZeroesOnlyTheLoopSlots) {
  Obje& rec = Live(10, g::TTEKI, g::GZAKO05, 3);
  rec.parent = 4;
  rec.data = 1;
  rec.d9 = 6;
  rec.px = 500;
  rec.movetime[15] = 9;
  rec.shottime[3] = 4;
  rec.child[0] = 33;
  rec.childnum = 1;
  rec.hitbox = {1, 2, 3, 4};
  rec.order = 17;
  Obje& ship = Live(g::jikiobj, g::TJIKI, g::GJIKI);
  ship.px = 320;
  ship.py = 200;
  Obje& tile = Live(g::MAX_SPR2D_BACK1, g::TBACK, g::GBACK);
  tile.px = 1000;
  Obje& win = Live(g::SPR2D_WINDOW + 3, g::TWINDOW, g::GWINDOWALL, 2);
  for (int s : {10, g::jikiobj, g::MAX_SPR2D_BACK1, g::SPR2D_WINDOW + 3}) Spr(s).SetActive(true);

  // The reset hides the four slots alike but clears fields only in slot 10. Even there data, d9,
  // child and hitbox survive, so code that reuses a slot cannot count on a blank record.
  g::DelObjeAll();

  for (int s : {10, g::jikiobj, g::MAX_SPR2D_BACK1, g::SPR2D_WINDOW + 3}) {
    EXPECT_EQ(O(s).onflag, 0) << s;
    EXPECT_FALSE(Spr(s).activeSelf()) << s;
  }
  EXPECT_EQ(rec.parent, 0);
  EXPECT_EQ(rec.thisnum, 0);
  EXPECT_EQ(rec.type, 0);
  EXPECT_EQ(rec.gr, 0);
  EXPECT_EQ(rec.px, 0);
  EXPECT_EQ(rec.childnum, 0);
  EXPECT_EQ(rec.movetime[15], 0);
  EXPECT_EQ(rec.shottime[3], 0);
  EXPECT_EQ(rec.order, 0);
  EXPECT_EQ(rec.data, 1);  // templates stay templates
  EXPECT_EQ(rec.d9, 6);
  EXPECT_EQ(rec.child[0], 33);
  EXPECT_EQ(rec.hitbox[3], 4);
  EXPECT_EQ(ship.px, 320);
  EXPECT_EQ(ship.py, 200);
  EXPECT_EQ(ship.gr, g::GJIKI);
  EXPECT_EQ(tile.px, 1000);
  EXPECT_EQ(win.color, 2);
}

TEST_F(Pool, ScreenOutUsesTheWidthOnBothAxes) {
  Obje& o = Live(1, g::TTAMA, 120);
  struct Case {
    float px, py;
    bool out;
  };
  // The margin of 10 widens the limits to -10 and 1290. Since y is held to the width as well, 1000
  // is still inside although it lies below a 720 pixel screen.
  for (Case c : {Case{640, 360, false}, Case{1290, 360, true}, Case{-20, 360, true},
                 Case{640, -20, true}, Case{640, 1000, false}, Case{640, 1290, true}}) {
    o.px = c.px;
    o.py = c.py;
    EXPECT_EQ(o.ScreenOut(10, 10, 10, 10), c.out) << c.px << "," << c.py;
  }
}

}  // namespace
}  // namespace objects_test
