// Drawing of field objects: explosions, coins, items, bullets and lasers, notes, blocks,
// the player side, shake and hit flash, the transform rule and the stage flush.
#include <cmath>

#include "objects_fixture.h"

namespace objects_test {
namespace {

// Fixture for the remaining object kinds. It hands out their sheets and fixes the tempo, but
// leaves the stage clock to the tests, because many frames here depend on the object's own meters
// instead.
class DrawField : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    GiveSheets({g::GBOMB, g::GITEM, g::GTAMA, g::GOTOGE, g::GLISTALL, g::GJSHOT, g::GJIKI,
                g::GBUKI, g::GBACK, g::GSHOTFIRE, g::GOPTION, g::GJIKIFLASH, g::GZAKO02,
                g::GZAKO, g::BLOCKCOLOR1});
    g::bpm = 120;
  }
  // These helpers read what reached the sprite, not the fields of the object. The two can differ,
  // since during a stage an unchanged scale is not written again.
  static platform::Vec3 Pos(int slot) { return Spr(slot).transform.localPosition; }
  static platform::Vec3 Scale(int slot) { return Spr(slot).transform.localScale; }
  static platform::Vec3 Rot(int slot) { return Spr(slot).transform.localEulerAngles; }
};

TEST_F(DrawField, ExplosionsRunTheirAnimationAndEndThemselves) {
  struct Case {
    int color;
    float size;
    int lastDraw;  // the draw that ends it, 0 for a loop
    // Expected frame for draw number h, counted from 1. The lambdas in the table capture nothing,
    // so they convert to this plain function pointer.
    int (*frame)(int h);
  };
  // Colour 11 runs at half speed when its size is 3.0: draw 40 shows 160 + 20, and the 32 frames
  // last 64 draws instead of 32.
  const Case cases[] = {
      {0, 1.5f, 48, [](int h) { return h - 1; }},
      {1, 1.5f, 40, [](int h) { return 48 + h - 1; }},
      {2, 2.0f, 0, [](int h) { return 88 + h % 32; }},
      {11, 2.0f, 32, [](int h) { return 160 + h % 32; }},
      {11, 3.0f, 64, [](int h) { return 160 + (h / 2) % 32; }},
  };
  for (const Case& c : cases) {
    Obje& o = Live(12, g::TBOMB, g::GBOMB, c.color);
    o.scaletamadel = c.size;
    // The looping colour gets 120 draws, more than three rounds of its 32 frames, to show that it
    // does not stop.
    const int draws = c.lastDraw ? c.lastDraw : 120;
    for (int h = 1; h <= draws; ++h) {
      o.onflagback = o.onflag;
      // Checked before each draw, so the explosion must survive up to lastDraw and end in exactly
      // that draw, which still shows its own frame.
      ASSERT_EQ(o.onflag, 1) << "colour " << c.color << " ended early at draw " << h;
      o.DrawFinal();
      ASSERT_EQ(FrameShown(12, g::GBOMB), c.frame(h)) << "colour " << c.color << " draw " << h;
      ASSERT_FLOAT_EQ(o.scalex, c.size);
    }
    EXPECT_EQ(o.onflag, c.lastDraw ? 0 : 1) << c.color;
    EXPECT_EQ(Spr(12).activeSelf(), c.lastDraw == 0) << c.color;
  }
}

TEST_F(DrawField, ARhythmSectionFreezesExplosionsCoinsAndItems) {
  Obje& bomb = Live(3, g::TBOMB, g::GBOMB, 0);
  Obje& coin = Live(4, g::TITEM, g::GCOIN);
  Obje& item = Live(5, g::TITEM, g::GIBOMB);
  bomb.frametimemeter = coin.frametimemeter = item.frametimemeter = 10;
  // These kinds advance frametimemeter inside DrawFinal, so the flag has to stop the count there.
  // Five draws leave each meter at 10 and the bomb on frame 10 - 1 = 9; the first draw after the
  // release counts to 11 and shows frame 10.
  g::StageStopFlag = 1;
  for (int i = 0; i < 5; ++i) {
    bomb.DrawFinal();
    coin.DrawFinal();
    item.DrawFinal();
  }
  EXPECT_EQ(bomb.frametimemeter + coin.frametimemeter + item.frametimemeter, 30);
  EXPECT_EQ(FrameShown(3, g::GBOMB), 9);
  g::StageStopFlag = 0;
  bomb.DrawFinal();
  EXPECT_EQ(FrameShown(3, g::GBOMB), 10);
}

TEST_F(DrawField, NeighbouringCoinsSpinOutOfStep) {
  for (int slot : {10, 11}) {
    Obje& c = Live(slot, g::TITEM, g::GCOIN);
    c.frametimemeter = 20;
    c.scaletamadel = 1.5f;
    c.DrawFinal();
  }
  // The draw first counts 20 up to 21, then adds 7 per slot number. Slot 10 shows 91 % 16 = 11 and
  // slot 11 shows 98 % 16 = 2, so coins in a row do not turn in step.
  EXPECT_EQ(FrameShown(10, g::GITEM), (21 + 70) % 16);
  EXPECT_EQ(FrameShown(11, g::GITEM), (21 + 77) % 16);
  EXPECT_EQ(Scale(11), (platform::Vec3{1.5f, 1.5f, 0}));
}

TEST_F(DrawField, ItemsAndItemSetsFollowTheBeat) {
  // 124 % 8 = 4 is the step that loose items and item sets both add to their base frame. Loose
  // items take their size from scaletamadel, while sets bring a fixed size of their own.
  g::stagetimemeter = 465;  // B8 = int(120 * 465 * 8 / 3600) = 124
  const int bases[] = {16, 24, 32, 40, 48, 56, 64, 72};
  for (int k = 0; k < 8; ++k) {
    Obje& o = Live(20, g::TITEM, g::GPOWER + k);
    o.scaletamadel = 1.4f;
    o.DrawFinal();
    EXPECT_EQ(FrameShown(20, g::GITEM), bases[k] + 4) << k;
    Obje& set = Live(21, g::TITEMSET, 88 + 2 + k);
    set.DrawFinal();
    EXPECT_EQ(FrameShown(21, g::GITEM), bases[k] + 4) << k;
    EXPECT_FLOAT_EQ(set.scalex, k == 1 ? 1.3f : 1.4f);
  }
  struct Pulse {
    int st, frame;
  };
  // Both groups show the same pulse frame and differ only in size. At 120 bpm tick 30 is one full
  // beat, 120 * 30 / 3600 = 1, so it lands on the same frame as tick 0.
  for (Pulse p : {Pulse{5, 80}, Pulse{10, 87}, Pulse{30, 88}, Pulse{0, 88}}) {
    g::stagetimemeter = p.st;
    for (int gr : {88, 89}) {
      Obje& set = Live(22, g::TITEMSET, gr);
      set.DrawFinal();
      EXPECT_EQ(FrameShown(22, g::GITEM), p.frame) << p.st;
      EXPECT_FLOAT_EQ(set.scalex, gr == 88 ? 0.8f : 1.2f);
    }
  }
  // Other item-set groups keep their frame at scale 1.
  Obje& other = Live(23, g::TITEMSET, 100);
  other.animp = 7;
  other.DrawFinal();
  EXPECT_EQ(FrameShown(23, g::GITEM), 7);
  EXPECT_FLOAT_EQ(other.scalex, 1);
}

TEST_F(DrawField, BulletKindsPickFrameScaleAndTurn) {
  g::stagetimemeter = 75;  // B4 mod 4 = 2
  struct Case {
    int kind, frame;
    float scale, spinw;
  };
  // Kinds 0 to 8 show base + 4 * colour + 2, with the 2 coming from the beat. Kind 17 has eight
  // frames per colour: 176 + 8 * 1 + 20 % 8 = 188. It is also the only row that takes its size
  // from scaletamadel.
  const Case cases[] = {
      {0, 48 + 4 + 2, 1.4f, 0},     {1, 4 + 2, 1.7f, 0},        {2, 32 + 6, 1.1f, 0},
      {3, 112 + 6, 1.1f, 0},        {4, 16 + 6, 1.5f, 1125},    {5, 80 + 6, 1.1f, 150},
      {6, 128 + 6, 1.1f, 150},      {7, 64 + 6, 1.1f, 150},     {8, 96 + 6, 1.1f, 150},
      {17, 176 + 8 + 4, 0.7f, 0},
  };
  // Every kind gets its own slot, so a rotation left by a spinning bullet cannot reach the next
  // check.
  int slot = 40;
  for (const Case& c : cases) {
    Obje& b = Live(slot, g::TTAMA, 117 + c.kind, 1);
    b.fw = 30;
    b.frametimemeter = 9;
    b.scaletamadel = 0.7f;
    b.DrawFinal();
    EXPECT_EQ(FrameShown(slot, g::GTAMA), c.frame) << c.kind;
    EXPECT_FLOAT_EQ(b.scalex, c.scale) << c.kind;
    EXPECT_FLOAT_EQ(b.scaley, c.scale) << c.kind;
    EXPECT_FLOAT_EQ(b.spinw, c.spinw) << c.kind;
    EXPECT_FLOAT_EQ(Rot(slot).z, c.spinw) << c.kind;
    ++slot;
  }
}

TEST_F(DrawField, LasersWidenHoldAndNarrowToTheirEnd) {
  struct Case {
    int gr, maxtime, t;
    float scaley;
    bool ended;
  };
  // The last 400 ticks narrow the beam by (maxtime - t) / 400: at 1800 of 2000 that is 0.5 * 0.55
  // = 0.275. The opening rows fit a thin beam that widens from tick 400 to 600, so 500 gives 0.1 +
  // 0.9 * 0.5 = 0.55 of full width. With maxtime 800 the widening still runs at 599, then
  // narrowing takes over at 600 with 200 / 400. Past maxtime the factor turns negative and the
  // beam ends.
  const Case cases[] = {
      {126, 2000, 5, 0, false},           {126, 2000, 200, 0.055f, false},
      {126, 2000, 500, 0.55f * 0.55f, false}, {126, 2000, 600, 0.55f, false},
      {126, 2000, 1599, 0.55f, false},    {126, 2000, 1800, 0.275f, false},
      {126, 2000, 2000, 0, true},         {129, 2000, 1700, 0.75f * 3.4f, false},
      {130, 800, 599, 0.9975f * 1.2f, false}, {130, 800, 600, 0.5f * 1.2f, false},
      {133, 800, 100, 0.5f * 2.9f, false},    {130, 800, 900, -0.25f * 1.2f, true},
  };
  // The stage clock is the same for all rows, so the animation step stays at 3 and only timemeter
  // changes the width.
  g::stagetimemeter = 7;
  for (const Case& c : cases) {
    Obje& l = Live(50, g::TTAMA, c.gr, 1);
    l.maxtime = c.maxtime;
    l.timemeter = c.t;
    l.fw = -20;
    l.onflagback = 1;
    Spr(50).SetActive(true);
    l.DrawFinal();
    EXPECT_NEAR(l.scaley, c.scaley, 1e-5) << c.gr << " at " << c.t;
    EXPECT_NEAR(Scale(50).y, c.scaley, 1e-5) << c.gr << " at " << c.t;
    // Groups up to 129 keep a fixed length and change only in height; from 130 on both axes follow
    // the same width.
    if (c.gr <= 129) EXPECT_FLOAT_EQ(l.scalex, 2.9f);
    else EXPECT_NEAR(l.scalex, c.scaley, 1e-5);
    EXPECT_EQ(l.onflag == 0, c.ended) << c.gr << " at " << c.t;
    EXPECT_EQ(Spr(50).activeSelf(), !c.ended);
    EXPECT_EQ(FrameShown(50, g::GTAMA), (c.gr <= 129 ? 160 : 144) + 8 + 3);
    EXPECT_FLOAT_EQ(l.spinw, 200);
  }
}

TEST_F(DrawField, GroupsWithoutSheetsAndFramesPastTheSheetShowNothing) {
  GiveSheet(35, 10);
  Obje& generic = Live(60, g::TTAMA, 150);  // band sheet 35, frame 4
  generic.DrawFinal();
  EXPECT_EQ(FrameShown(60, 35), 4);
  Obje& bullet20 = Live(61, g::TTAMA, 137);  // sheet 34 holds nothing
  bullet20.DrawFinal();
  EXPECT_EQ(Ren(61).sprite, nullptr);

  // Four images make 0 to 3 the valid frames. Colour 3 is the last that shows, 4 clears the
  // sprite, and a negative frame falls back to frame 0 instead of clearing it.
  GiveSheet(g::BLOCKCOLOR1, 4);
  Obje& block = Live(62, g::TBLOCK, g::BLOCKCOLOR1, 3);
  block.DrawFinal();
  EXPECT_EQ(FrameShown(62, g::BLOCKCOLOR1), 3);
  block.color = 4;  // one past the last frame
  block.DrawFinal();
  EXPECT_EQ(Ren(62).sprite, nullptr);
  block.color = -2;  // negative frames show frame 0
  block.DrawFinal();
  EXPECT_EQ(FrameShown(62, g::BLOCKCOLOR1), 0);

  // Group numbers without a sheet, a negative one among them, must end in an empty sprite for
  // window slots and pool slots alike.
  for (int gr : {-5, 400, 12345}) {
    Obje& w = Live(g::SPR2D_WINDOW + 70, g::TWINDOW, gr);
    w.animp = 2;
    w.DrawFinal();
    EXPECT_EQ(Ren(g::SPR2D_WINDOW + 70).sprite, nullptr) << gr;
    Obje& b = Live(63, g::TBOMB, gr);
    b.DrawFinal();
    EXPECT_EQ(Ren(63).sprite, nullptr) << gr;
  }
}

TEST_F(DrawField, HitEnemiesShakeByTheirHitPointsAndFlash) {
  // The return type is spelled out because a deduced one would drop the reference and return a
  // copy of the pool object.
  auto hit = [&](int slot, int hp, int hitmeter) -> Obje& {
    Obje& e = Live(slot, g::TTEKI, g::GZAKO07);
    e.px = 400;
    e.py = 300;
    e.hp = hp;
    e.hitmeter = hitmeter;
    e.frametimemeter = 50;
    e.DrawFinal();
    return e;
  };
  random().seeds.clear();
  hit(30, 10, 204);
  // The shake is seeded from hit points, once with hp and once with 2 * hp. Slot 31 has the same
  // hp as slot 30 and therefore lands on exactly the same offset.
  EXPECT_EQ(random().seeds, (std::vector<std::int32_t>{10, 20}));
  const platform::Vec3 a = Pos(30);
  EXPECT_LE(std::fabs(a.x - g::repx(400)) * 100, 6.4f + 1e-3);
  EXPECT_LE(std::fabs(a.y - g::repy(300)) * 100, 6.4f + 1e-3);
  // The bounds above would also pass for an enemy that did not move, so this check demands a real
  // shift.
  EXPECT_NE(a, (platform::Vec3{g::repx(400), g::repy(300), 0}));
  EXPECT_EQ(Ren(30).color, (platform::Color{1, 1 - 0.126f * 4, 1 - 0.126f * 4, 1}));
  EXPECT_NEAR(Ren(30).color.g, 0.496f, 1e-6);
  hit(31, 10, 204);
  EXPECT_EQ(Pos(31), a);

  struct Flash {
    int hitmeter;
    platform::Color color;
    int after;
  };
  // 1 and 201 are the last steps of their ranges: the draw restores white and clears the meter. 0
  // and 100 are rest values that leave the colour alone. Elsewhere the draw does not count the
  // meter down, and at 99 the colour goes below zero without being clamped.
  const Flash flashes[] = {
      {4, {1 - 0.36f, 1 - 0.36f, 1, 1}, 4},
      {99, {1 - 0.09f * 99, 1 - 0.09f * 99, 1, 1}, 99},
      {201, {1, 1, 1, 1}, 0},
      {1, {1, 1, 1, 1}, 0},
      {0, {0.5f, 0.5f, 0.5f, 0.5f}, 0},
      {100, {0.5f, 0.5f, 0.5f, 0.5f}, 100},
  };
  for (const Flash& f : flashes) {
    Ren(32).color = {0.5f, 0.5f, 0.5f, 0.5f};
    Obje& e = hit(32, 5, f.hitmeter);
    EXPECT_EQ(Ren(32).color, f.color) << f.hitmeter;
    EXPECT_EQ(e.hitmeter, f.after) << f.hitmeter;
  }
}

TEST_F(DrawField, RecoilBlocksBelowTheScreenAndWeaponsShakingWithTheirParent) {
  Obje& z = Live(33, g::TTEKI, g::GZAKO);
  z.px = 500;
  z.py = 200;
  z.shotmeter = 6;
  z.frametimemeter = 40;
  z.DrawFinal();
  EXPECT_FLOAT_EQ(Pos(33).x, g::repx(509));
  EXPECT_FLOAT_EQ(Pos(33).y, g::repy(200));

  // 1792 is the last position that counts as on screen. A block beyond it is drawn 2000 lower, at
  // 2100 instead of 100. The exact positions also show that a hit block flashes but does not
  // shake.
  for (float px : {1792.0f, 1800.0f}) {
    Obje& b = Live(34, g::TBLOCK, g::BLOCKCOLOR1);
    b.px = px;
    b.py = 100;
    b.hp = 3;
    b.hitmeter = 4;
    b.frametimemeter = 40;
    b.DrawFinal();
    EXPECT_EQ(Pos(34), (platform::Vec3{g::repx(px), g::repy(px > 1792 ? 2100 : 100), 0}));
    EXPECT_NEAR(Ren(34).color.r, 0.64f, 1e-6);  // blocks still flash
  }

  Obje& parent = Live(35, g::TTEKI, g::GSTART + 1);
  parent.hp = 17;
  parent.hitmeter = 5;
  Obje& gun = Live(g::MAX_SPR2D_TBUKI, g::TTBUKI, g::GBUKI);
  // The weapon finds its parent through this slot number and shakes by the parent's hp and
  // hitmeter, hence the seeds 17 and 34. Its offset lies between 4 and 8 pixels on each axis, so
  // unlike an enemy's shake it is never zero.
  gun.parent = 35;
  gun.px = 100;
  gun.py = 100;
  gun.frametimemeter = 40;
  random().seeds.clear();
  gun.DrawFinal();
  EXPECT_EQ(random().seeds, (std::vector<std::int32_t>{17, 34}));
  const float dx = Pos(g::MAX_SPR2D_TBUKI).x * 100 - g::repx(100) * 100;
  const float dy = g::repy(100) * 100 - Pos(g::MAX_SPR2D_TBUKI).y * 100;
  EXPECT_GE(dx, 4 - 1e-3);
  EXPECT_LE(dx, 8 + 1e-3);
  EXPECT_GE(dy, 4 - 1e-3);
  EXPECT_LE(dy, 8 + 1e-3);
  parent.hitmeter = 0;
  random().seeds.clear();
  gun.DrawFinal();
  EXPECT_TRUE(random().seeds.empty());
  EXPECT_FLOAT_EQ(Pos(g::MAX_SPR2D_TBUKI).x, g::repx(100));
}

TEST_F(DrawField, NotesSitInTheLaneViewWithTheirKindsFrames) {
  g::judgemeter = 40;
  g::osp = 3.5f;
  struct Case {
    int color, ft, muteki;
    int sheet, frame;
    float sx, sy;
  };
  // Colour 2 stretches with the note speed: 2 * osp = 7. With muteki set, its frame is 5 + (50 -
  // ft) / 2, capped at 17: tick 30 gives 15, ticks 24 and 26 both give 17, and tick 50 is back at
  // 5.
  const Case cases[] = {
      {0, 0, 0, g::GOTOGE, 0, 2, 2.6f},      {1, 0, 0, g::GOTOGE, 1, 2, 2.6f},
      {2, 0, 0, g::GOTOGE, 5, 1, 7},         {2, 24, 1, g::GOTOGE, 17, 1, 7},
      {2, 26, 1, g::GOTOGE, 17, 1, 7},       {2, 50, 1, g::GOTOGE, 5, 1, 7},
      {2, 30, 1, g::GOTOGE, 15, 1, 7},       {3, 0, 0, g::GOTOGE, 1, 2, 2.6f},
      {4, 0, 0, g::GOTOGE, 18, 28.4f, 1.7f}, {5, 0, 0, g::GOTOGE, 2, 2, 2.6f},
      {120, 40, 0, g::GBOMB, 128, 2, 2},     {200, 0, 0, g::GLISTALL, 2, 2, 2},
      {9, 0, 0, g::GOTOGE, 9, 2, 2.6f},
  };
  for (const Case& c : cases) {
    Obje& n = Live(70, g::TOTOGE, g::GOTOGE, c.color);
    n.sx = n.sy = 2;
    n.px = 256;
    n.py = -1600;
    n.frametimemeter = c.ft;
    n.muteki = c.muteki;
    n.DrawFinal();
    EXPECT_EQ(FrameShown(70, c.sheet), c.frame) << c.color << " ft " << c.ft;
    EXPECT_FLOAT_EQ(n.scalex, c.sx) << c.color;
    EXPECT_FLOAT_EQ(n.scaley, c.sy) << c.color;
    // The lane view lies 6000 pixels to the right, so 256 becomes 6256. Colours 0 to 5 also move
    // by judgemeter, -1600 + 40 = -1560, while the other colours keep their height.
    EXPECT_FLOAT_EQ(Pos(70).x, g::repx(6256));
    EXPECT_FLOAT_EQ(Pos(70).y, g::repy(c.color <= 5 ? -1560 : -1600)) << c.color;
  }
  // The judgement burst lies tilted back in the lane view.
  Obje& burst = Live(71, g::TOTOGE, g::GOTOGE, 120);
  burst.frametimemeter = 5;
  burst.sx = burst.sy = 2.3f;
  burst.DrawFinal();
  EXPECT_EQ(Rot(71), (platform::Vec3{-47, 0, 0}));
}

TEST_F(DrawField, PlayerShotsMirrorBySlot) {
  struct Case {
    int color, slot;
    int sheet, frame;
    float sx, sy;
  };
  const float s = 0.8f;
  // Colour 7 mirrors by slot % 4: 1 flips x, 2 flips y and 3 flips both, so four neighbouring
  // shots cover all orientations. Colour 9 flips only x on odd slots. Colour 128 always flips x
  // and adds y on odd slots. Colours 2 and 4 are 1 and 3 turned upside down.
  const Case cases[] = {
      {0, 740, g::GJSHOT, 1, 1, 1},        {1, 740, g::GJSHOT, 25, 1, 1},
      {2, 740, g::GJSHOT, 25, 1, -1},      {3, 740, g::GJSHOT, 30, 1, 1},
      {4, 740, g::GJSHOT, 30, 1, -1},      {6, 740, g::GJSHOT, 40 + 3, 1, 1},
      {7, 740, g::GBOMB, 48 + 12, s, s},   {7, 741, g::GBOMB, 60, -s, s},
      {7, 742, g::GBOMB, 60, s, -s},       {7, 743, g::GBOMB, 60, -s, -s},
      {9, 741, g::GBOMB, 12, -s, s},       {9, 742, g::GBOMB, 12, s, s},
      {10, 740, g::GJSHOT, 48, 1, 1},      {12, 740, g::GJSHOT, 54, 1, s},
      {128, 741, g::GJSHOT, 20, -s, -s},   {128, 742, g::GJSHOT, 20, -s, s},
  };
  for (const Case& c : cases) {
    Obje& o = Live(c.slot, g::TJSHOT, g::GJSHOT, c.color);
    o.timemeter = 7;
    o.frametimemeter = 12;
    o.scaletamadel = s;
    o.DrawFinal();
    EXPECT_EQ(FrameShown(c.slot, c.sheet), c.frame) << c.color << " in " << c.slot;
    EXPECT_FLOAT_EQ(o.scalex, c.sx) << c.color << " in " << c.slot;
    EXPECT_FLOAT_EQ(o.scaley, c.sy) << c.color << " in " << c.slot;
  }
  // Colours 5 and 12 point along their angle; colour 8 spins by slot.
  Obje& beam = Live(744, g::TJSHOT, g::GJSHOT, 5);
  beam.w = 30;
  beam.frametimemeter = 5;
  beam.DrawFinal();
  EXPECT_EQ(Rot(744), (platform::Vec3{0, 0, -30}));
  for (int slot : {745, 746}) {
    Obje& b = Live(slot, g::TJSHOT, g::GJSHOT, 8);
    b.v = 10;
    b.timemeter = 2;
    b.scaletamadel = 1;
    b.DrawFinal();
    // The slot also picks the direction: 7 * 745 % 11 = 1 is below 6 and spins forward, 7 * 746 %
    // 11 = 8 spins backward.
    const float spin = (3.0f + float(slot % 8) / 3.0f) * 4.0f + 111.0f * float(slot);
    EXPECT_FLOAT_EQ(b.spinw, (7 * slot) % 11 < 6 ? spin : -spin) << slot;
  }
}

TEST_F(DrawField, PlayerSideScalesBlinkAndSpin) {
  struct Case {
    int slot, gr;
    float scale;
  };
  // Size depends on the slot as well as the group: the ship and the HANNTEI slot share GJIKI but
  // show at 1.3 and 0.6.
  for (Case c : {Case{g::jikiobj, g::GJIKI, 1.3f}, Case{g::MAX_SPR2D_HANNTEI, g::GJIKI, 0.6f},
                 Case{g::MAX_SPR2D_SHOTFIRE1, g::GSHOTFIRE, 1.15f},
                 Case{g::MAX_SPR2D_SHOTFIRE2, g::GSHOTFIRE, 0.65f},
                 Case{g::MAX_SPR2D_SHOTFIREN1, g::GSHOTFIRE, 0.65f},
                 Case{g::MAX_SPR2D_OPTION1, g::GOPTION, 1.1f},
                 Case{g::MAX_SPR2D_JIKIFLASH, g::GJIKIFLASH, 1.3f},
                 Case{g::MAX_SPR2D_BACK1, g::GBACK, 1.40625f}}) {
    Obje& o = Live(c.slot, g::TJIKI, c.gr);
    o.animp = 3;
    o.frametimemeter = 300;
    o.DrawFinal();
    EXPECT_FLOAT_EQ(o.scalex, c.scale) << c.slot;
    EXPECT_FLOAT_EQ(o.scaley, c.scale) << c.slot;
    EXPECT_EQ(FrameShown(c.slot, c.gr), 3) << c.slot;
  }
  struct Blink {
    int ft;
    float alpha;
  };
  // The ship's alpha rises for 8 ticks and falls for 8. Tick 11 is 3 into the fall, so it gives 1
  // - 3 / 8. At tick 250 the blinking stops; the pattern alone would give 0.75 there.
  for (Blink b : {Blink{3, 3.0f / 8}, Blink{11, 1 - 3.0f / 8}, Blink{240, 0}, Blink{248, 1}, Blink{249, 0.875f},
                  Blink{250, 1}}) {
    Obje& ship = Live(g::jikiobj, g::TJIKI, g::GJIKI);
    ship.frametimemeter = b.ft;
    ship.DrawFinal();
    EXPECT_FLOAT_EQ(Ren(g::jikiobj).color.a, b.alpha) << b.ft;
  }
  Obje& gun = Live(g::MAX_SPR2D_BUKI, g::TJIKI, g::GJIKI);
  gun.animp = 49;
  gun.timemeter = 5;
  gun.frametimemeter = 40;
  gun.DrawFinal();
  EXPECT_FLOAT_EQ(gun.spinw, 0);
  // The weapon watches the ship's meter, not its own, which stays at 40. It already spins when the
  // ship is exactly at BIGNUM.
  O(g::jikiobj).frametimemeter = g::BIGNUM;
  gun.DrawFinal();
  EXPECT_FLOAT_EQ(gun.spinw, -170);

  Obje& tile = Live(g::MAX_SPR2D_BACK2, g::TBACK, g::GBACK);
  tile.alpha = 0.25f;
  tile.frametimemeter = 40;
  tile.DrawFinal();
  EXPECT_EQ(Ren(g::MAX_SPR2D_BACK2).color, (platform::Color{1, 1, 1, 0.25f}));
}

TEST_F(DrawField, EnemyWeaponsMirrorAndSpinAwayFromADyingParent) {
  Obje& parent = Live(36, g::TTEKI, g::GSTART);
  Obje& gun = Live(g::MAX_SPR2D_TBUKI + 3, g::TTBUKI, g::GBUKI);
  gun.parent = 36;
  gun.frametimemeter = 30;
  struct Case {
    int parentGr, parentFt;
    float sx, spinw;
  };
  // The spin is 29 degrees per tick of the parent past BIGNUM, so 3 ticks give 87 and the marker
  // itself gives 0. A GZAKO49 parent is drawn unmirrored, and its weapon follows suit.
  for (Case c : {Case{g::GSTART, 50, -1.3f, 0}, Case{g::GZAKO49, 50, 1.3f, 0},
                 Case{g::GSTART, g::BIGNUM, -1.3f, 0}, Case{g::GSTART, g::BIGNUM + 3, -1.3f, 87},
                 Case{g::GSTART, g::BIGNUM + 61, -1.3f, 29 * 61}}) {
    parent.gr = c.parentGr;
    parent.frametimemeter = c.parentFt;
    gun.DrawFinal();
    EXPECT_FLOAT_EQ(gun.scalex, c.sx);
    EXPECT_FLOAT_EQ(gun.scaley, 1.3f);
    EXPECT_FLOAT_EQ(gun.spinw, c.spinw) << c.parentFt;
  }
  gun.parent = 77777;  // a weapon whose parent is outside the pool stays mirrored, unspun
  gun.DrawFinal();
  EXPECT_FLOAT_EQ(gun.scalex, -1.3f);
  EXPECT_FLOAT_EQ(gun.spinw, 0);
}

TEST_F(DrawField, AStageWritesOnlyChangedTransformsWhileScreensWriteEveryDraw) {
  Obje& e = Live(80, g::TTEKI, g::GZAKO05);  // turns along its path
  e.fw = 25;
  e.frametimemeter = 0;
  e.DrawFinal();
  EXPECT_EQ(Rot(80), (platform::Vec3{0, 0, 0}));  // the first ticks write the rotation spinw
  EXPECT_EQ(Scale(80), (platform::Vec3{-1, 1, 0}));
  e.frametimemeter = 10;
  // This scale is planted behind the object's back. Its own scalex and scaley have not changed, so
  // a stage draw must leave the nines in place while still writing the new path rotation.
  Spr(80).transform.localScale = {9, 9, 9};
  e.fw = 26;
  e.DrawFinal();
  EXPECT_EQ(Rot(80), (platform::Vec3{0, 0, -26}));  // the rule's own rotation stays
  EXPECT_EQ(Scale(80), (platform::Vec3{9, 9, 9}));   // unchanged scale not rewritten

  // With the menu flag set nothing is skipped: the planted scale is replaced, and the rotation
  // becomes spinw again instead of the path angle.
  g::MenuFlag = 1;
  e.DrawFinal();
  EXPECT_EQ(Rot(80), (platform::Vec3{0, 0, 0}));
  EXPECT_EQ(Scale(80), (platform::Vec3{-1, 1, 0}));

  // The first ticks start from no rotation and white.
  g::MenuFlag = 0;
  Obje& b = Live(81, g::TTAMA, 117);
  Spr(81).transform.localEulerAngles = {5, 6, 7};
  Ren(81).color = {0, 0, 0, 0};
  b.frametimemeter = 1;
  b.DrawFinal();
  EXPECT_EQ(Rot(81), (platform::Vec3{0, 0, 0}));
  EXPECT_EQ(Ren(81).color, (platform::Color{1, 1, 1, 1}));
  EXPECT_EQ(Scale(81), (platform::Vec3{1.4f, 1.4f, 0}));
}

TEST_F(DrawField, TheStageFlushShowsLiveObjectsAndHidesThoseThatLeft) {
  struct Case {
    int slot, onflag, onflagback, data;
    bool drawn, shown;
  };
  // A live object is drawn and shown only while data is 0. One that was live before and now has
  // onflag 0 or 2 is hidden, but onflag 3 leaves its image standing undrawn. Slot 7 was not live
  // in either frame, so the flush must not touch it even though its sprite is active.
  const Case cases[] = {
      {1, 1, 0, 0, true, true},    {2, 1, 1, 0, true, true},   {3, 0, 1, 0, false, false},
      {4, 2, 1, 0, false, false},  {5, 3, 1, 0, false, true},  {6, 1, 1, 1, false, true},
      {7, 0, 0, 0, false, true},   {g::SPR2D_WINDOW + 9, 1, 0, 0, true, true},
      {g::SPR2D_WINDOW + 10, 0, 1, 0, false, false},
  };
  for (const Case& c : cases) {
    Obje& o = Live(c.slot, g::TTAMA, c.slot < g::SPR2D_WINDOW ? 117 : g::GTAMA);
    o.onflag = c.onflag;
    o.onflagback = c.onflagback;
    o.data = c.data;
    o.frametimemeter = 50;
    // Sprites start active only where the previous frame had them live, plus slot 7. Slot 1 starts
    // hidden, so its shown state has to come from the flush itself.
    Spr(c.slot).SetActive(c.onflagback == 1 || c.slot == 7);
    // An empty sprite serves as the marker: it is filled only if the flush really drew the slot.
    Ren(c.slot).sprite = nullptr;
  }
  g::DrawObjeAll();
  for (const Case& c : cases) {
    EXPECT_EQ(Ren(c.slot).sprite != nullptr, c.drawn) << c.slot;
    EXPECT_EQ(Spr(c.slot).activeSelf(), c.shown) << c.slot;
  }
}

}  // namespace
}  // namespace objects_test
