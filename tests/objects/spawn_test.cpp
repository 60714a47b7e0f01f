// Spawning: the allocation protocol, stage records, bullets from templates, notes, the
// small spawners, child links and block sizes.
#include <climits>
#include <cmath>
#include <functional>
#include <vector>

#include "objects_fixture.h"
#include "stage/monos.h"

namespace objects_test {
namespace {

using Spawn = PoolTest;

// The last loop slot is 699, so stepping on from it must give 0 and never 700.
TEST_F(Spawn, CursorRunsRoundTheLoopSlots) {
  g::objepointer = 698;
  g::ObjePointerAdd();
  EXPECT_EQ(g::objepointer, 699);
  g::ObjePointerAdd();
  EXPECT_EQ(g::objepointer, 0);
}

// The three occupied slots carry onflag 1, 2 and 3, because any nonzero value has to count as
// taken. The search starts on the cursor's own slot, 697, and walks over the end to slot 0.
TEST_F(Spawn, AllocationTakesTheFirstFreeSlotFromTheCursorAndStaysOnIt) {
  g::objepointer = 697;
  O(697).onflag = 1;
  O(698).onflag = 2;
  O(699).onflag = 3;
  EXPECT_EQ(g::TakeLoopSlot(), 0);  // wraps past the end
  EXPECT_EQ(g::objepointer, 0);
  // TakeLoopSlot only moves the cursor and does not mark the slot. Slot 0 is therefore still free
  // here, and SetOto looks at the cursor's own slot before any other.
  g::SetOto(1, 2.0f, 10, 20, g::GOTOGE);
  EXPECT_EQ(O(0).onflag, 1);
  EXPECT_EQ(g::objepointer, 0);  // the next allocation moves on from the taken slot
  g::SetOto(1, 2.0f, 10, 20, g::GOTOGE);
  EXPECT_EQ(O(1).onflag, 1);
  EXPECT_EQ(g::objepointer, 1);
}

// The search gives up after one full round, reports -1 and puts the cursor back at 345. The values
// 7 and i serve as sentinels, so a note written over any live object would show up in the final
// loop.
TEST_F(Spawn, AFullPoolSpawnsNothingAndLeavesTheCursorWhereItWas) {
  for (int i = 0; i < g::MAX_SPR2D_LOOP; ++i) {
    O(i).onflag = 1;
    O(i).color = 7;
    O(i).px = float(i);
  }
  g::objepointer = 345;
  EXPECT_EQ(g::TakeLoopSlot(), -1);
  g::SetOto(3, 2.0f, 10, 20, g::GOTOGE);
  EXPECT_EQ(g::objepointer, 345);
  for (int i = 0; i < g::MAX_SPR2D_LOOP; ++i) {
    ASSERT_EQ(O(i).color, 7) << i;
    ASSERT_EQ(O(i).px, float(i)) << i;
    ASSERT_NE(O(i).type, g::TOTOGE) << i;
  }
}

// Slot 0 is filled with leftovers first, since a freed slot keeps its old data and the spawner has
// to clear it. The test depends on slot 0 being the first free slot from where the fixture leaves
// the cursor.
TEST_F(Spawn, SetOtoMakesANoteOfTheGivenKindAndSize) {
  Obje& prev = O(0);
  prev.frametimemeter = 55;
  prev.childnum = 4;
  prev.v = 3;
  g::SetOto(120, 2.3f, 600, -1560, g::GOTOGE);
  const Obje& n = O(0);
  EXPECT_EQ(n.onflag, 1);
  EXPECT_EQ(n.type, g::TOTOGE);
  EXPECT_EQ(n.gr, g::GOTOGE);
  EXPECT_EQ(n.color, 120);
  EXPECT_FLOAT_EQ(n.sx, 2.3f);
  EXPECT_FLOAT_EQ(n.sy, 2.3f);
  EXPECT_EQ(n.px, 600);
  EXPECT_EQ(n.py, -1560);
  EXPECT_EQ(n.parent, -1);
  EXPECT_EQ(n.childnum, 0);
  EXPECT_EQ(n.frametimemeter, 0);
  EXPECT_EQ(n.v, 0);
  EXPECT_EQ(n.thisnum, 0);
}

// A record whose 92 data words are all different, so a word read into the wrong field shows.
Monos DistinctRecord() {
  Monos m;
  m.onflag = 1;
  m.type = 1;
  m.gr = g::GZAKO07;
  m.color = 3;
  m.px = 900;
  m.py = 250;
  m.number = 42;
  m.parent = 12;
  // Word i holds 100 * i + 1, so word 15 is 1501, and toggle i holds 20 + i. A wrong value in a
  // failed check thus tells which word was read instead.
  for (int i = 0; i < g::MAX_INPUTNUM; ++i) m.inputdata[i] = 100 * i + 1;
  for (int i = 0; i < g::MAX_INPUTTOGGLE; ++i) m.inputtoggle[i] = 20 + i;
  // These two toggles are zeroed because they alter other fields: the first shifts py by the
  // stage's ground offset, and the other keeps the object from waiting and from aiming.
  m.inputtoggle[0] = 0;   // not a ground object
  m.inputtoggle[11] = 0;  // not a template
  return m;
}

// A record goes into the pool slot with its own number, so record 50 is checked in slot 50. The
// expected values are computed from the word index by the same rule that DistinctRecord uses.
TEST_F(Spawn, SetObjeCarriesEveryDataWordIntoItsField) {
  g::presentstage = 31;  // song 3, speed 1
  g::mono[50] = DistinctRecord();
  g::SetObje(50);
  const Obje& o = O(50);
  auto in = [](int i) { return 100 * i + 1; };
  // Fractions are stored as whole hundredths: word 3 is 301 and becomes 3.01.
  auto hundredth = [&](int i) { return float(in(i)) / 100.0f; };

  EXPECT_EQ(g::presentstage10, 3);
  EXPECT_EQ(o.type, g::TTEKI);
  EXPECT_EQ(o.onflag, 2);  // an enemy waits for the beat grid
  EXPECT_EQ(o.gr, g::GZAKO07);
  EXPECT_EQ(o.color, 3);
  EXPECT_EQ(o.px, 900);
  EXPECT_EQ(o.py, 250);
  EXPECT_EQ(o.number, 42);
  EXPECT_EQ(o.parent, 12);
  EXPECT_EQ(o.childnum, 0);
  EXPECT_EQ(o.thisnum, 50);

  // Words 83 and 91 are the exceptions in this table, as haba and kakudo take them unscaled. Words
  // 64 and 65 follow the cylinder of 0 to 11 only in scale, not in position.
  const std::vector<std::pair<float, float>> floats = {
      {o.v, hundredth(0)},    {o.a, hundredth(1)},    {o.w, hundredth(2)},
      {o.vx, hundredth(3)},   {o.vy, hundredth(4)},   {o.ax, hundredth(5)},
      {o.ay, hundredth(6)},   {o.vw, hundredth(7)},   {o.cx, hundredth(8)},
      {o.cy, hundredth(9)},   {o.cxl, hundredth(10)}, {o.cyl, hundredth(11)},
      {o.xspeed, hundredth(64)}, {o.yspeed, hundredth(65)}, {o.haba, float(in(83))},
      {o.spin, hundredth(86)},   {o.kakudo, float(in(91))}};
  for (std::size_t i = 0; i < floats.size(); ++i) EXPECT_FLOAT_EQ(floats[i].first, floats[i].second) << i;
  // Word 63 feeds three fields: 6301 becomes both hp and maxhp, and its last digit, 1, becomes
  // dropitem.
  const std::vector<std::pair<int, int>> ints = {
      {o.timemeter0, in(12)}, {o.timemeter1, in(13)}, {o.speed, in(62)}, {o.hp, in(63)},
      {o.maxhp, in(63)},      {o.dropitem, in(63) % 10}, {o.way, in(82)}, {o.rennzoku, in(84)},
      {o.heiretu, in(85)},    {o.kasokurenn, in(87)}, {o.oikosi, in(88)}, {o.shotiti, in(89)},
      {o.sd2, in(90)}};
  for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(ints[i].first, ints[i].second) << i;
  // Each movement key takes three words in a row from word 14 on: time, angle and speed. Times are
  // multiplied by ten, so 1401 becomes 14010. Shot times are a separate run that starts at word
  // 66.
  for (int k = 0; k < g::MAX_TIME; ++k) {
    EXPECT_EQ(o.movetime[k], in(14 + 3 * k) * 10) << k;
    // Later angles are relative to the first key, so key 1 ends up as 1501 + 1801 = 3302.
    const float angle = k == 0 ? float(in(15)) : float(in(15)) + float(in(15 + 3 * k));
    EXPECT_FLOAT_EQ(o.movew[k], angle) << k;
    EXPECT_FLOAT_EQ(o.movev[k], hundredth(16 + 3 * k)) << k;
    EXPECT_EQ(o.shottime[k], in(66 + k)) << k;
  }
  const std::vector<std::pair<int, int>> toggles = {
      {o.tijou, 0},       {o.jikihann, 21},    {o.tamahann, 22},    {o.muteki, 23},
      {o.kodasi, 24},     {o.oyaiti, 25},      {o.syousitu, 26},    {o.d7, 27},
      {o.d8, 28},         {o.d9, 29},          {o.d10, 30},         {o.data, 0},
      {o.jikinerai, 32},  {o.random, 33},      {o.kasannreset, 34}, {o.rennkotei, 35},
      {o.kakudohikitugi, 36}};
  for (std::size_t i = 0; i < toggles.size(); ++i) EXPECT_EQ(toggles[i].first, toggles[i].second) << i;
  EXPECT_EQ(o.bpx, 900);
  EXPECT_EQ(o.bpy, 250);
  EXPECT_EQ(Ren(50).color, (platform::Color{1, 1, 1, 1}));
}

// Key times are multiplied by ten on loading, and 2147483000 * 10 does not fit in an int. The
// result has to stop at the limit, since a wrapped time would change sign. Words 14 and 17 are the
// times of keys 0 and 1.
TEST_F(Spawn, HugeKeyTimesFromAFileSaturate) {
  g::mono[51] = DistinctRecord();
  g::mono[51].inputdata[14] = 2147483000;
  g::mono[51].inputdata[17] = -2147483000;
  g::SetObje(51);
  EXPECT_EQ(O(51).movetime[0], INT_MAX);
  EXPECT_EQ(O(51).movetime[1], INT_MIN);
}

// An angle word of 9000 is a code and not a direction. For an ordinary record it is replaced by
// the angle to the ship, 90 here, and the second key's 30 is added to that, giving 120. A template
// keeps both raw values, 9000 and 30.
TEST_F(Spawn, AnAimCodeInTheFirstKeyAimsAtTheShipUnlessTheRecordIsATemplate) {
  Obje& ship = O(g::jikiobj);
  ship.px = 200;
  ship.py = 250;
  for (int data : {0, 1}) {
    Monos m;
    m.type = 1;
    m.onflag = 1;
    m.px = 200;
    m.py = 350;  // straight below the ship: 90 degrees
    m.inputdata[15] = 9000;
    m.inputdata[18] = 30;
    m.inputtoggle[11] = data;
    g::mono[3] = m;
    g::SetObje(3);
    if (data == 0) {
      EXPECT_NEAR(O(3).movew[0], 90, 1e-4);
      EXPECT_NEAR(O(3).movew[1], 120, 1e-4);
    } else {
      EXPECT_EQ(O(3).movew[0], 9000);
      EXPECT_EQ(O(3).movew[1], 30);
    }
  }
}

TEST_F(Spawn, HitPointsGiveTheDropItemAndSongsTheirSpeed) {
  struct Case {
    int stage, hp, word64;
    int dropitem;
    float xspeed;
  };
  for (Case c : {Case{221, 1203, 150, 3, 1.2f}, Case{211, 1203, 150, 3, 1.5f},
                 Case{130, -1207, 100, -7, 0.8f}, Case{430, 40, 100, 0, 0.8f},
                 Case{50, 9, 250, 9, 2.5f}}) {
    Monos m;
    m.type = 0;
    m.inputdata[63] = c.hp;
    m.inputdata[64] = c.word64;
    g::presentstage = c.stage;
    g::mono[9] = m;
    g::SetObje(9);
    EXPECT_EQ(O(9).hp, c.hp);
    EXPECT_EQ(O(9).maxhp, c.hp);
    EXPECT_EQ(O(9).dropitem, c.dropitem) << c.hp;
    EXPECT_NEAR(O(9).xspeed, c.xspeed, 1e-6) << c.stage;
  }
}

TEST_F(Spawn, RecordsWaitUnlessTemplatesGroundObjectsOrBlocks) {
  g::presentstage = 70;
  // The offset is looked up by song, which is the stage divided by ten: 70 / 10 = 7.
  g::tijousety[7] = 120;
  struct Case {
    int type, data, tijou, onflag;
    int wantType, wantOnflag;
    float wantPy;
  };
  // An onflag of 2 means the object is waiting. Enemies, item sets and plain bullets are changed
  // from 1 to 2, while templates, ground objects and type 7 stay at 1. A ground record with onflag
  // 0 stays 0, so loading does not switch it on. Ground objects also move up by the song's offset,
  // 400 - 120 = 280.
  const Case cases[] = {
      {1, 0, 0, 1, g::TTEKI, 2, 400},         {g::TITEMSET, 0, 0, 1, g::TITEMSET, 2, 400},
      {g::TTAMA, 0, 0, 1, g::TTAMA, 2, 400},  {g::TTAMA, 1, 0, 1, g::TTAMA, 1, 400},
      {g::TTEKI, 0, 1, 1, g::TTEKI, 1, 280},  {g::TTEKI, 0, 1, 0, g::TTEKI, 0, 280},
      {7, 0, 0, 1, 7, 1, 400},
  };
  for (const Case& c : cases) {
    Monos m;
    m.type = c.type;
    m.onflag = c.onflag;
    m.py = 400;
    m.inputtoggle[11] = c.data;
    m.inputtoggle[0] = c.tijou;
    g::mono[8] = m;
    g::SetObje(8);
    EXPECT_EQ(O(8).type, c.wantType) << c.type;
    EXPECT_EQ(O(8).onflag, c.wantOnflag) << c.type << " data " << c.data << " tijou " << c.tijou;
    EXPECT_EQ(O(8).py, c.wantPy);
  }
}

TEST_F(Spawn, BlocksAreSizedByColourAndCentred) {
  struct Case {
    int color;
    float sx, sy;
  };
  // For colours 0 to 19, colour / 5 picks the width from 32, 64, 128, 256 and colour % 5 picks the
  // height from 32, 32, 64, 128, 256. Colour 8 gives 1 and 3, hence 64 by 128. The negative
  // colours tested here give 64 by 32.
  const Case cases[] = {{0, 32, 32},    {1, 32, 32},    {2, 32, 64},    {7, 64, 64},
                        {8, 64, 128},   {9, 64, 256},   {14, 128, 256}, {15, 256, 32},
                        {19, 256, 256}, {-1, 64, 32},   {-3, 64, 32}};
  // Both record types end up as the single type TBLOCK.
  for (int type : {4, 5}) {
    for (const Case& c : cases) {
      Monos m;
      m.type = type;
      m.onflag = 1;
      m.color = c.color;
      m.px = 100;
      m.py = 200;
      g::mono[2] = m;
      g::SetObje(2);
      EXPECT_EQ(O(2).type, g::TBLOCK);
      EXPECT_EQ(O(2).onflag, 1);
      EXPECT_EQ(O(2).sx, c.sx) << c.color;
      EXPECT_EQ(O(2).sy, c.sy) << c.color;
      // The record gives the corner with the smaller coordinates, while the object stores its
      // centre. Colour 8 at (100, 200) therefore ends at (100 + 32, 200 + 64) = (132, 264).
      EXPECT_EQ(O(2).px, 100 + c.sx / 2) << c.color;
      EXPECT_EQ(O(2).py, 200 + c.sy / 2) << c.color;
    }
  }
  // Above the table the width stays what it was; the height still follows colour % 5.
  O(2).color = 23;
  O(2).sx = 77;
  O(2).px = O(2).py = 0;
  // Colour 23 gives 23 / 5 = 4, which has no width, and 23 % 5 = 3, which means height 128.
  // Centring then uses the width already there, 77 / 2 = 38.5.
  g::FixBlockPosition(2);
  EXPECT_EQ(O(2).sx, 77);
  EXPECT_EQ(O(2).sy, 128);
  EXPECT_EQ(O(2).px, 38.5f);
}

TEST_F(Spawn, InitialisationClearsTimersWhitensAndGivesLasersTheirPathEnd) {
  // The range starts and ends two graphics outside 126 to 133, so both edges are tested. Within it
  // maxtime becomes 100; outside it the value 7 that was set before the call has to survive.
  for (int gr = 124; gr <= 135; ++gr) {
    Obje& o = Live(30, g::TTAMA, gr);
    o.timemeter = o.frametimemeter = o.hitmeter = 9;
    o.scaletamadel = o.dpx = o.dpy = 3;
    o.shotmeter = o.triggermeter = 4;
    o.maxtime = 7;
    o.px = 11;
    o.py = 12;
    Ren(30).color = {0, 0, 0, 0};
    g::SetObjeInit(30);
    EXPECT_EQ(o.maxtime, gr >= 126 && gr <= 133 ? 100 : 7) << gr;
    EXPECT_EQ(o.timemeter + o.frametimemeter + o.hitmeter + o.shotmeter + o.triggermeter, 0);
    EXPECT_EQ(o.scaletamadel + o.dpx + o.dpy, 0);
    // The second position pair starts equal to the current one, so nothing from the slot's
    // previous user is left in it.
    EXPECT_EQ(o.bpx, 11);
    EXPECT_EQ(o.bpy, 12);
    EXPECT_EQ(Ren(30).color, (platform::Color{1, 1, 1, 1}));
  }
}

// The template in slot 20 gets a distinct value in nearly every field, so that each one shows
// whether a bullet copies it, changes it or clears it. The shooter in slot 15 supplies the
// position.
TEST_F(Spawn, BulletsCopyTheirTemplateTurnedByTheGivenAngle) {
  Obje& t = Live(20, g::TTAMA, 119, 2);
  t.onflag = 3;
  t.data = 1;
  t.movew[0] = 10;
  t.movew[1] = 20;
  t.movetime[1] = 400;
  t.movev[1] = 3;
  t.xspeed = 1;
  t.yspeed = 2;
  t.speed = 5;
  t.hp = 77;
  t.way = 6;
  t.haba = 90;
  t.spin = 2;
  t.shotiti = 3;
  t.kakudo = 33;
  t.shottime[2] = 40;
  t.jikinerai = 1;
  t.muteki = 1;
  t.dropitem = 4;
  t.parent = 15;
  t.childnum = 2;
  t.child[0] = 21;
  t.child[1] = 22;
  t.number = 8;
  Obje& shooter = Live(15, g::TTEKI, g::GZAKO);
  shooter.px = 500;
  shooter.py = 300;
  g::dannmakuorderp = 41;

  // The arguments after the slot and the template are the angle, the x and y offsets from the
  // shooter, the extra speed and the shooter's slot.
  g::SetObjeShot(60, 20, 45, -10, 5, 250, 15);
  const Obje& b = O(60);
  EXPECT_EQ(b.onflag, 1);
  EXPECT_EQ(b.data, 0);
  EXPECT_EQ(b.type, g::TTAMA);
  EXPECT_EQ(b.gr, 119);
  EXPECT_EQ(b.color, 2);
  EXPECT_EQ(b.px, 490);
  EXPECT_EQ(b.py, 305);
  // The angle is added to every key, even one the template left at zero: 10 + 45, 20 + 45 and 0 +
  // 45.
  EXPECT_FLOAT_EQ(b.movew[0], 55);
  EXPECT_FLOAT_EQ(b.movew[1], 65);
  EXPECT_FLOAT_EQ(b.movew[2], 45);
  EXPECT_EQ(b.movetime[1], 400);
  EXPECT_EQ(b.movev[1], 3);
  // The extra 250 counts in thousandths for the two factors, 1 + 0.25 and 2 + 0.25, but is added
  // whole to speed, 5 + 250.
  EXPECT_FLOAT_EQ(b.xspeed, 1.25f);
  EXPECT_FLOAT_EQ(b.yspeed, 2.25f);
  EXPECT_EQ(b.speed, 255);
  EXPECT_EQ(b.hp, 77);
  // The template's own maxhp is not set above; the bullet's is filled from hp.
  EXPECT_EQ(b.maxhp, 77);
  EXPECT_EQ(b.way, 0);
  EXPECT_EQ(b.haba, 0);
  EXPECT_EQ(b.spin, 0);
  EXPECT_EQ(b.kakudo, 0);
  EXPECT_EQ(b.shotiti, 3);  // the muzzle index alone survives of the pattern
  EXPECT_EQ(b.shottime[2], 40);
  EXPECT_EQ(b.jikinerai, 1);
  EXPECT_EQ(b.muteki, 1);
  EXPECT_EQ(b.dropitem, 0);
  EXPECT_EQ(b.parent, 15);
  EXPECT_EQ(b.childnum, 2);
  EXPECT_EQ(b.child[1], 22);
  EXPECT_EQ(b.number, 8);
  // A bullet takes the counter's value before it is advanced, so it gets 41 and leaves 42 for the
  // next.
  EXPECT_EQ(b.order, 41);
  EXPECT_EQ(g::dannmakuorderp, 42);
  EXPECT_EQ(b.thisnum, 60);

  // The short form fires from the shooter's own position at its own speed.
  g::SetObjeShot(61, 20, 0, 15);
  EXPECT_EQ(O(61).px, 500);
  EXPECT_FLOAT_EQ(O(61).xspeed, 1);
  EXPECT_EQ(O(61).order, 42);

  // Template or shooter outside the pool: nothing is spawned.
  g::SetObjeShot(63, 20, 0, -1);
  g::SetObjeShot(63, g::MAX_OBJE, 0, 15);
  EXPECT_EQ(O(63).onflag, 0);
  // The two rejected calls used up no number: only slots 60 and 61 have advanced the counter from
  // 41.
  EXPECT_EQ(g::dannmakuorderp, 43);

  // A block template becomes a sized block.
  t.type = 4;
  // Colour 8 means 64 by 128, so the centre lies half of that from the shooter at (500, 300): 532
  // and 364.
  t.color = 8;
  g::SetObjeShot(62, 20, 0, 15);
  EXPECT_EQ(O(62).type, g::TBLOCK);
  EXPECT_EQ(O(62).px, 532);
  EXPECT_EQ(O(62).py, 364);
}

// Slots 100 to 165 make 66 attempts on parent 5. The first 64 are linked, the last of them slot
// 163, and the other two are dropped without touching the list.
TEST_F(Spawn, ChildLinksStopAtSixtyFourAndIgnoreBadParents) {
  for (int i = 100; i < 100 + 66; ++i) {
    O(i).parent = 5;
    g::SetObjeChild(i);
  }
  EXPECT_EQ(O(5).childnum, 64);
  EXPECT_EQ(O(5).child[0], 100);
  EXPECT_EQ(O(5).child[63], 163);

  for (int bad : {-1, -2, g::MAX_OBJE, 99999}) {
    O(300).parent = bad;
    g::SetObjeChild(300);  // nothing to link to
  }
  // The whole pool is searched because a link made through a bad index could land in any object.
  for (int i = 0; i < g::MAX_OBJE; ++i) {
    if (i == 5) continue;
    ASSERT_EQ(O(i).childnum, 0) << i;
  }
  O(301).parent = 6;
  // A negative count cannot serve as an index into the child list, so the link is refused and the
  // count is left alone.
  O(6).childnum = -3;
  g::SetObjeChild(301);
  EXPECT_EQ(O(6).childnum, -3);
}

// Slot 41 is filled with leftovers before each case, so the zero checks prove that the spawner
// clears a reused slot. Position and parent have to come from slot 40.
TEST_F(Spawn, SmallSpawnersMakeTheirKindAtTheParent) {
  Obje& p = Live(40, g::TTEKI, g::GZAKO);
  p.px = 321;
  p.py = 123;
  struct Case {
    std::function<void(int)> spawn;
    int type, gr, color;
  };
  const Case cases[] = {
      {[](int n) { g::SetObjeItem(n, 40, g::GHYPER); }, g::TITEM, g::GHYPER, 0},
      {[](int n) { g::SetObjeCoin(n, 40); }, g::TITEM, g::GCOIN, 0},
      {[](int n) { g::SetObjeBomb(n, 40); }, g::TBOMB, g::GBOMB, 0},
      {[](int n) { g::SetObjeMissileBomb(n, 40); }, g::TJSHOT, g::GJSHOT, 7},
  };
  for (const Case& c : cases) {
    Obje& o = Live(41, g::TTAMA, 120, 9);
    o.v = o.cyl = 5;
    o.timemeter1 = 5;
    o.childnum = 5;
    o.number = 5;
    o.data = 1;
    c.spawn(41);
    EXPECT_EQ(o.onflag, 1);
    EXPECT_EQ(o.data, 0);
    EXPECT_EQ(o.number, 0);
    EXPECT_EQ(o.type, c.type);
    EXPECT_EQ(o.gr, c.gr);
    EXPECT_EQ(o.color, c.color);
    EXPECT_EQ(o.px, 321);
    EXPECT_EQ(o.py, 123);
    EXPECT_EQ(o.parent, 40);
    EXPECT_EQ(o.v + o.cyl, 0);
    EXPECT_EQ(o.timemeter1, 0);
    EXPECT_EQ(o.childnum, 0);
  }
  // A parent outside the pool leaves the position as it was.
  Obje& lost = Live(42, g::TTAMA, 120);
  lost.px = 9;
  g::SetObjeCoin(42, 5000);
  // Only the copying of the position is skipped; the object still becomes a coin.
  EXPECT_EQ(lost.px, 9);
  EXPECT_EQ(lost.gr, g::GCOIN);

  Obje& w = Live(905, g::TJSHOT, g::GBUKI, 4);
  w.px = 77;
  w.v = 2;
  // Unlike the spawners above, this one does not copy the parent's position: px stays 77 and does
  // not become 321.
  g::SetObjetbuki(905, 40);
  EXPECT_EQ(w.type, g::TTBUKI);
  EXPECT_EQ(w.gr, g::GBUKI);  // the caller sets group and position
  EXPECT_EQ(w.color, 0);
  EXPECT_EQ(w.px, 77);
  EXPECT_EQ(w.v, 0);
  EXPECT_EQ(w.parent, 40);
}

// Speed and colour set before the call survive it, so a caller can fill them in first. The ground
// flag and the links to parent and children are reset. Serials are handed out from the counter in
// call order, 9 and then 10.
TEST_F(Spawn, PlayerShotsTakeASerialAndKeepTheirMotion) {
  g::jshotorderp = 9;
  for (int n : {741, 742}) {
    Obje& s = Live(n, g::TTEKI, g::GJSHOT, 5);
    s.v = 30;
    s.tijou = 1;
    s.childnum = 3;
    s.parent = 2;
    g::SetObjejshot(n);
    EXPECT_EQ(s.type, g::TJSHOT);
    EXPECT_EQ(s.color, 5);
    EXPECT_EQ(s.v, 30);
    EXPECT_EQ(s.tijou, 0);
    EXPECT_EQ(s.childnum, 0);
    EXPECT_EQ(s.parent, -1);
  }
  EXPECT_EQ(O(741).order, 9);
  EXPECT_EQ(O(742).order, 10);
  EXPECT_EQ(g::jshotorderp, 11);
}

TEST_F(Spawn, PlayerSideSlotsKeepTheirPlaceAndLaterKeys) {
  Obje& o = O(g::MAX_SPR2D_OPTION2);
  o.px = 150;
  o.py = 250;
  o.movew[0] = o.movew[3] = 5;
  o.movev[0] = 6;
  o.hp = 3;
  o.muteki = 1;
  o.gr = g::GOPTION;
  // The graphic is overwritten as well, so a caller that wants GOPTION has to set it after this
  // call.
  g::SetObjej(g::MAX_SPR2D_OPTION2);
  EXPECT_EQ(o.onflag, 1);
  EXPECT_EQ(o.type, g::TJIKI);
  EXPECT_EQ(o.gr, g::GJIKI);
  EXPECT_EQ(o.px, 150);
  EXPECT_EQ(o.py, 250);
  EXPECT_EQ(o.movew[0], 0);
  EXPECT_EQ(o.movev[0], 0);
  // The reset does not reach key 3, so an angle stored there earlier remains.
  EXPECT_EQ(o.movew[3], 5);
  EXPECT_EQ(o.xspeed, 100);
  EXPECT_EQ(o.yspeed, 100);
  EXPECT_EQ(o.hp + o.muteki, 0);
  EXPECT_EQ(o.parent, -1);
}

TEST_F(Spawn, GunnedObjectsGetAWeaponEach) {
  const int gunned[] = {g::GSTART, g::GSTART + 1, g::GZAKO45, g::GZAKO46, g::GZAKO49};
  int slot = 10;
  // The gunned objects fill slots 10 to 14, which the parent check below relies on.
  for (int gr : gunned) Live(slot++, g::TTEKI, gr);
  Live(slot++, g::TTEKI, g::GZAKO02);                 // no gun
  Live(slot, g::TTEKI, g::GSTART).onflag = 2;         // still waiting
  g::tbukipointer = g::MAX_SPR2D_TBUKI;
  g::SetTBukiAll();
  // The pointer moves on by one for each weapon made. The object without a gun and the waiting one
  // use up no weapon slot, and weapons are handed out in slot order.
  EXPECT_EQ(g::tbukipointer, g::MAX_SPR2D_TBUKI + 5);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(O(g::MAX_SPR2D_TBUKI + k).parent, 10 + k);
    EXPECT_EQ(O(g::MAX_SPR2D_TBUKI + k).type, g::TTBUKI);
  }
}

}  // namespace
}  // namespace objects_test
