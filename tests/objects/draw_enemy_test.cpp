// Enemy, boss and companion sprites: frames by group, aim sectors, facing, mouths, corpse
// fades and the shield child.
#include <cmath>

#include "objects_fixture.h"
#include "sound/sound_state.h"

namespace objects_test {
namespace {

// Fixture that freezes the beat counters before each enemy test, so frame expectations can be
// plain numbers. A counter follows bpm * stagetimemeter * n / 3600; with n = 4 that is 120 * 75 *
// 4 / 3600 = 10. Changing the tempo or the stage time here shifts the beat-driven frames in the
// tests.
class DrawEnemy : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    GiveSheets({g::GZAKO, g::GBOSS, g::GNAKAMA, g::GZAKO02, g::GZAKO07, g::GZAKO15, g::GZAKO21,
                g::GZAKO28, g::GZAKO39, 0});
    // The frame table expects index 261 from this shared sheet for GZAKO06, so it needs more than
    // 261 images.
    GiveSheet(g::GZAKO02, 300);
    g::bpm = 120;
    g::stagetimemeter = 75;  // B4 10, B8 20, B16 40, B32 80
  }
  // Draws once with death still far off and hands back the pool object itself, so a test can read
  // the scale that the draw left in it.
  Obje& Enemy(int slot, int gr, int color = 1, int ft = 7) {
    Obje& e = Live(slot, g::TTEKI, gr, color);
    e.frametimemeter = ft;  // T3 = 2
    e.DrawFinal();
    return e;
  }
  static int WorldToPixelX(float x) { return int(std::lround(x * 100 + 640)); }
};

// Groups in a range share the sheet numbered after the first group of that range. The second loop
// probes the gaps and both ends, where the answer has to be 0.
TEST_F(DrawEnemy, GroupsMapToTheirSharedSheets) {
  struct Case {
    int first, last, sheet;
  };
  for (Case c : {Case{32, 36, 32}, Case{37, 44, 37}, Case{45, 50, 45}, Case{51, 57, 51},
                 Case{58, 68, 58}, Case{69, 78, 69}}) {
    for (int gr = c.first; gr <= c.last; ++gr) {
      Obje& o = Live(1, g::TTEKI, gr);
      EXPECT_EQ(o.Getg(), c.sheet) << gr;
    }
  }
  for (int gr : {0, 30, 31, 79, 80, 87, 200, -3}) EXPECT_EQ(Live(1, g::TTEKI, gr).Getg(), 0) << gr;
}

// A negative sx mirrors the sprite. GZAKO49 is the exception in the table: it borrows the boss
// sheet and stays unmirrored at 1.3.
TEST_F(DrawEnemy, EachGroupShowsItsFrameAtItsScale) {
  struct Case {
    int gr, sheet, frame;
    float sx, sy;
  };
  const Case cases[] = {
      {g::GZAKO03, 32, 80, -1.3f, 1.3f},   {g::GZAKO04, 32, 155, -0.6f, 0.6f},
      {g::GZAKO05, 32, 198, -1, 1},        {g::GZAKO06, 32, 261, -1, 1},
      {g::GZAKO07, 37, 6, -1, 1},          {g::GZAKO08, 37, 22, -1, 1},
      {g::GZAKO09, 37, 57, -1.3f, 1.3f},   {g::GZAKO10, 37, 88, -1, 1},
      {g::GZAKO11, 37, 108, -1.3f, 1.3f},  {g::GZAKO15, 45, 7, -1, 1},
      {g::GZAKO18, 45, 150, -1, 1},        {g::GZAKO19, 45, 158, -1, 1},
      {g::GZAKO20, 45, 166, -1, 1},        {g::GZAKO21, 51, 5, -1, 1},
      {g::GZAKO22, 51, 13, -1, 1},         {g::GZAKO23, 51, 21, -1.3f, 1.3f},
      {g::GZAKO24, 51, 29, -1, 1},         {g::GZAKO25, 51, 38, -1, 1},
      {g::GZAKO26, 51, 46, -1.3f, 1.3f},   {g::GZAKO27, 51, 62, -1, 1},
      {g::GZAKO28, 58, 5, -1, 1},          {g::GZAKO29, 58, 13, -1, 1},
      {g::GZAKO30, 58, 22, -1, 1},         {g::GZAKO31, 58, 25, -1, 1},
      {g::GZAKO34, 58, 31, -1, 1},         {g::GZAKO37, 58, 37, -1, 1},
      {g::GZAKO38, 58, 39, -1, 1},         {g::GZAKO39, 69, 25, -1.3f, 1.3f},
      {g::GZAKO40, 69, 69, -1, 1},         {g::GZAKO41, 69, 71, -1, 1},
      {g::GZAKO42, 69, 73, -1, 1},         {g::GZAKO43, 69, 75, -1, 1},
      {g::GZAKO44, 69, 77, -1, 1},         {g::GZAKO47, 69, 93, -1.3f, 1.3f},
      {g::GZAKO49, g::GBOSS, 11, 1.3f, 1.3f},
  };
  for (const Case& c : cases) {
    Obje& e = Enemy(10, c.gr);
    EXPECT_EQ(FrameShown(10, c.sheet), c.frame) << c.gr;
    EXPECT_FLOAT_EQ(e.scalex, c.sx) << c.gr;
    EXPECT_FLOAT_EQ(e.scaley, c.sy) << c.gr;
  }
  // Groups 80-87 keep the image they show, at scale 1.
  Ren(11).sprite = g::sprr[0][5];
  // The image is planted before the draw, so frame 5 can only be seen afterwards if the draw left
  // the sprite alone.
  Obje& e = Enemy(11, 83);
  EXPECT_EQ(FrameShown(11, 0), 5);
  EXPECT_FLOAT_EQ(e.scalex, 1);
}

TEST_F(DrawEnemy, TurningGroupsPointAlongTheirPath) {
  int slot = 20;
  for (int gr : {g::GZAKO05, g::GZAKO06, g::GZAKO11, g::GZAKO15}) {
    Obje& e = Live(slot, g::TTEKI, gr);
    e.fw = 33;
    // Seven ticks is late enough for the path angle to last. At tick 0 the draw writes spinw as
    // the rotation, which would hide the -fw checked here.
    e.frametimemeter = 7;
    e.DrawFinal();
    EXPECT_EQ(Spr(slot).transform.localEulerAngles, (platform::Vec3{0, 0, -33})) << gr;
    // A fresh slot per group keeps the rotation of one enemy from satisfying the check of the
    // next.
    ++slot;
  }
  // Control case: the same path angle on a group that does not turn has to leave the rotation at
  // zero.
  Obje& still = Live(slot, g::TTEKI, g::GZAKO07);
  still.fw = 33;
  still.frametimemeter = 7;
  still.DrawFinal();
  EXPECT_EQ(Spr(slot).transform.localEulerAngles, (platform::Vec3{0, 0, 0}));
}

TEST_F(DrawEnemy, AimSectorsFollowTheAimOfThePreviousDraw) {
  Obje& ship = O(g::jikiobj);
  ship.px = 640;
  ship.py = 360;
  struct Case {
    float dx, dy;  // from the ship, game pixels
    int wd, a, b;
  };
  // wd is the angle of the enemy seen from the ship plus 191, modulo 360 and truncated. For {100,
  // 100} that is 45 + 191 = 236. Column b is its 22.5 degree sector turned by half a circle: 236 /
  // 22.5 gives 10, and (10 + 8) % 16 = 2. Column a counts the other way round, (16 - 2) % 16 = 14.
  // The row {-100, 1} checks the wrap past 360.
  const Case cases[] = {
      {100, 0, 191, 0, 0},   {0, 100, 281, 12, 4},   {-100, 0, 11, 8, 8},
      {0, -100, 101, 4, 12}, {100, 100, 236, 14, 2}, {-100, 1, 10, 8, 8},
  };
  for (const Case& c : cases) {
    for (int gr : {g::GZAKO02, g::GZAKO12, g::GZAKO16, g::GZAKO17, g::GZAKO13, g::GZAKO14}) {
      Obje& t = Live(30, g::TTEKI, gr, 1);
      t.px = 640 + c.dx;
      t.py = 360 + c.dy;
      t.frametimemeter = 5;
      t.DrawFinal();  // takes the aim
      t.DrawFinal();  // shows it
      // wd is a global that a draw overwrites, so it has to be read before another object is
      // drawn.
      EXPECT_EQ(g::wd, c.wd) << c.dx << "," << c.dy;
      const int sheet = t.Getg();
      int frame = 0;
      switch (gr) {
        case g::GZAKO02: frame = 4 * c.a + 1; break;
        case g::GZAKO12: frame = 128 + 16 + c.b; break;
        case g::GZAKO16: frame = 16 + 16 + c.a; break;
        case g::GZAKO17: frame = 80 + 16 + c.a; break;
        case g::GZAKO13: frame = 160 + 16 * 1 + c.b; break;
        case g::GZAKO14: frame = 240 + c.b; break;
      }
      EXPECT_EQ(FrameShown(30, sheet), frame) << gr << " at " << c.dx << "," << c.dy;
    }
  }
  // The first draw aims from an aim angle of 0: to the right of the ship.
  Obje& fresh = Live(31, g::TTEKI, g::GZAKO02);
  // This position is well off the horizontal through the ship, so a first draw that used the fresh
  // aim would not give 191. The nonzero mukiw afterwards shows that the aim was stored for the
  // next draw.
  fresh.px = 100;
  fresh.py = 700;
  fresh.DrawFinal();
  EXPECT_EQ(g::wd, 191);
  EXPECT_EQ(FrameShown(31, g::GZAKO02), 0);
  EXPECT_NE(fresh.mukiw, 0);

  // A moving GZAKO14 flies on the beat and keeps its aim.
  Obje& flyer = Live(32, g::TTEKI, g::GZAKO14);
  // Horizontal speed moves this group from the aiming frames at 240 to the flying frames at 224.
  // The odd value 77 in mukiw would be replaced if the draw still took aim.
  flyer.fvx = 2;
  flyer.mukiw = 77;
  flyer.DrawFinal();
  EXPECT_EQ(FrameShown(32, g::GZAKO07), 224 + 8);
  EXPECT_EQ(flyer.mukiw, 77);
}

TEST_F(DrawEnemy, SmallEnemiesFaceTheirMotionAndShowTheirDeathFrame) {
  struct Case {
    float fvx, fvy;
    int ft, frame;
  };
  // Moving left or down adds 4, right or up adds 8, and speeds of 0.5 are too small to turn the
  // sprite. The 2 is frametimemeter 7 / 3. Past BIGNUM the death frame 26 + 12 = 38 replaces the
  // facing, even while the enemy still moves.
  const Case cases[] = {
      {-1, 0, 7, 26 + 2 + 4},  {1, 0, 7, 26 + 2 + 8},  {0, -1, 7, 26 + 2 + 8},
      {0, 1, 7, 26 + 2 + 4},   {0, 0, 7, 26 + 2},      {-1, 1, 7, 26 + 2 + 4},
      {0.5f, 0.5f, 7, 26 + 2}, {-1, 1, g::BIGNUM + 1, 38},
      {-1, 0, g::BIGNUM, 26 + 1 + 4},  // exactly at the marker it still lives
  };
  for (const Case& c : cases) {
    Obje& e = Live(40, g::TTEKI, g::GZAKO, 2);
    e.fvx = c.fvx;
    e.fvy = c.fvy;
    e.frametimemeter = c.ft;
    e.DrawFinal();
    EXPECT_EQ(FrameShown(40, g::GZAKO), c.frame) << c.fvx << "," << c.fvy << " ft " << c.ft;
  }
  Obje& b = Live(41, g::TTEKI, g::GZAKO39, 5);
  b.frametimemeter = g::BIGNUM + 9;
  b.DrawFinal();
  EXPECT_EQ(FrameShown(41, g::GZAKO39), 65);
}

TEST_F(DrawEnemy, MouthsOpenInTheFirstHalfOfEachTenTicksOfTheFirstFifty) {
  struct Case {
    int v;
    bool open;
  };
  // The mouth is open when the last digit is below 5, but not at zero or less. 62 stays closed
  // although it ends in 2, because it lies past the first fifty; at 70 and 71 the mouth moves
  // again.
  const Case cases[] = {{0, false}, {1, true},   {3, true},   {4, true},  {5, false},
                        {7, false}, {10, true},  {49, false}, {44, true}, {50, false},
                        {62, false}, {70, true}, {71, true},  {-3, false}};
  for (const Case& c : cases) {
    // The sprites below read different voice counters, so all of them get the same value and one
    // table serves every character.
    g::vaqiv = g::vanadria = g::vaboss = c.v;
    Enemy(50, g::GZAKO46, 0);
    EXPECT_EQ(FrameShown(50, g::GNAKAMA), c.open ? 2 + 24 : 2 + 9) << c.v;
    Obje& first = Enemy(51, g::GZAKO45, 0);
    EXPECT_EQ(FrameShown(51, g::GNAKAMA), c.open ? 2 + 20 : 2) << c.v;
    EXPECT_FLOAT_EQ(first.scalex, 1.3f);
    Enemy(52, g::GBOSS, 3);
    EXPECT_EQ(FrameShown(52, g::GBOSS), 27 + 2 + (c.open ? 5 : 0)) << c.v;
  }
}

TEST_F(DrawEnemy, TheFirstCompanionHoldsItsThrowingPose) {
  g::vanadria = 3;
  Obje& c = Live(53, g::TTEKI, g::GZAKO45);
  c.frametimemeter = 7;
  // The pose lasts as long as this meter is above zero and costs one per draw. It outranks the
  // open mouth that vanadria = 3 would show, which is why +20 appears only on the third draw. The
  // meter then rests at 0 and does not go negative.
  c.triggermeter = 2;
  c.DrawFinal();
  EXPECT_EQ(FrameShown(53, g::GNAKAMA), 2 + 4);
  EXPECT_EQ(c.triggermeter, 1);
  c.DrawFinal();
  EXPECT_EQ(c.triggermeter, 0);
  c.DrawFinal();
  EXPECT_EQ(FrameShown(53, g::GNAKAMA), 2 + 20);
  EXPECT_EQ(c.triggermeter, 0);
}

TEST_F(DrawEnemy, OnSong37OnlyTheSpeakingBossOpensItsMouth) {
  g::presentstage10 = 37;
  g::vaboss = 2;
  struct Case {
    int color, vabossc;
    bool open;
  };
  // vabossc names the speaker: 0 stands for colour 2 and 1 for colour 6. Colour 1 stays silent
  // with either value, even though vaboss = 2 lies in the open half.
  for (Case c : {Case{2, 0, true}, Case{2, 1, false}, Case{6, 1, true}, Case{6, 0, false},
                 Case{1, 0, false}, Case{1, 1, false}}) {
    g::vabossc = c.vabossc;
    Enemy(54, g::GBOSS, c.color);
    EXPECT_EQ(FrameShown(54, g::GBOSS), 9 * c.color + 2 + (c.open ? 5 : 0)) << c.color;
  }
  g::vaboss = 6;  // the closed half of the ten ticks
  g::vabossc = 1;
  Enemy(54, g::GBOSS, 6);
  EXPECT_EQ(FrameShown(54, g::GBOSS), 56);
  // The death frame is 9 * 6 + 4 = 58, and the voice state no longer matters.
  Obje& dying = Live(55, g::TTEKI, g::GBOSS, 6);
  dying.frametimemeter = g::BIGNUM + 1;
  dying.DrawFinal();
  EXPECT_EQ(FrameShown(55, g::GBOSS), 58);
}

TEST_F(DrawEnemy, CorpsesFadeOutAfterSixtyFourTicks) {
  struct Case {
    int after;  // ticks past the death marker
    float alpha;
  };
  for (int gr : {g::GZAKO38, g::GZAKO42, g::GZAKO43, g::GZAKO44}) {
    // Alpha is 1 - (after - 64) / 16, so 69 ticks give 1 - 5 / 16 = 0.6875 and 80 ticks reach
    // zero.
    for (Case c : {Case{64, 1}, Case{69, 0.6875f}, Case{72, 0.5f}, Case{75, 0.3125f},
                   Case{80, 0}}) {
      Obje& e = Live(60, g::TTEKI, gr);
      e.frametimemeter = g::BIGNUM + c.after;
      e.DrawFinal();
      EXPECT_FLOAT_EQ(Ren(60).color.a, c.alpha) << gr << " +" << c.after;
    }
  }
  // An unusual colour is planted so that any write would show: at 63 ticks the draw must not touch
  // the colour at all.
  Ren(61).color = {0.3f, 0.3f, 0.3f, 0.3f};
  Obje& young = Live(61, g::TTEKI, g::GZAKO38);
  young.frametimemeter = g::BIGNUM + 63;
  young.DrawFinal();
  EXPECT_EQ(Ren(61).color, (platform::Color{0.3f, 0.3f, 0.3f, 0.3f}));
  // A hit flash in the same draw wins over the fade.
  Obje& hit = Live(62, g::TTEKI, g::GZAKO38);
  hit.frametimemeter = g::BIGNUM + 72;
  // The fade alone would leave alpha at 0.5 here. The flash writes the whole colour, alpha 1
  // included, so it has to be applied after the fade.
  hit.hitmeter = 5;
  hit.DrawFinal();
  EXPECT_EQ(Ren(62).color, (platform::Color{1 - 0.09f * 5, 1 - 0.09f * 5, 1, 1}));
}

TEST_F(DrawEnemy, TheShieldFadesInSwellsOutAndEndsItself) {
  int& meter = g::nsemeter[g::WSYSTEM * g::MAX_SE + g::WSHIELD];
  struct Case {
    int ft, t;
    float scale, alpha;
    bool sounds, ends;
  };
  // With maxtime 1000 the closing phase starts at 1000 - 128 = 872. From there scale grows and
  // alpha falls by 1/128 per tick. Before it, ft drives the entry: at 8 the scale is 2.3 - 8 / 16
  // = 1.8 and alpha is 9 / 16. In the last row ft is still in the entry range, yet the closing
  // formula decides both values.
  const Case cases[] = {
      {0, 0, 2.3f, 1.0f / 16, false, false},     {8, 0, 1.8f, 9.0f / 16, false, false},
      {16, 0, 1.3f, -1, false, false},           {40, 871, 1.3f, -1, false, false},
      {40, 872, 1.3f, 1, true, false},           {40, 883, 1.3f + 11.0f / 128, 1 - 11.0f / 128, true, false},
      {40, 900, 1.3f + 28.0f / 128, 1 - 28.0f / 128, false, false},
      {40, 963, 1.3f + 91.0f / 128, 1 - 91.0f / 128, false, false},
      {40, 964, 1.3f + 92.0f / 128, 1, false, true},  // ended: killed back to white
      {15, 970, 1.3f + 98.0f / 128, 1 - 98.0f / 128, false, false},
  };
  for (const Case& c : cases) {
    Obje& s = Live(70, g::TTEKI, g::GZAKO48);
    s.maxtime = 1000;
    s.timemeter = c.t;
    s.frametimemeter = c.ft;
    s.onflagback = 1;
    Spr(70).SetActive(true);
    // Alpha -1 marks a colour nobody wrote; rows that expect -1 require the draw to leave it
    // alone. The meter gets 1000 for the same reason, since a sound request sets it to 0.
    Ren(70).color = {1, 1, 1, -1};
    meter = 1000;
    s.DrawFinal();
    EXPECT_FLOAT_EQ(s.scalex, c.scale) << c.ft << "/" << c.t;
    EXPECT_FLOAT_EQ(s.scaley, c.scale);
    EXPECT_FLOAT_EQ(Ren(70).color.a, c.alpha) << c.ft << "/" << c.t;
    EXPECT_EQ(meter == 0, c.sounds) << c.ft << "/" << c.t;
    EXPECT_EQ(s.onflag == 0, c.ends) << c.ft << "/" << c.t;
    EXPECT_EQ(Spr(70).activeSelf(), !c.ends);
    EXPECT_EQ(FrameShown(70, g::GZAKO39), 146);
  }
}

}  // namespace
}  // namespace objects_test
