// Stage set-up, start and end: the per-stage reset, the start marker, the fixed slots, the
// one silent step and the stage-end shutter.
#include <cmath>

#include "stage_fixture.h"
#include "screens/screens.h"
#include "support/sound_recorder.h"

namespace stage_test {
namespace {

// StageTest's SetUp has to come first, because it sets the resource root that the start-up reads
// from. The tests then keep one order: Song, the stage file, Load, start.
class FlowTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    StartUp();  // pool, sprites, panels and channels; reads the headers written so far
  }
  // The header of song 3, read again after it was written.
  void Song(const Header& h) {
    WriteHeader(3, h);
    g::Loadas();
  }
};

// Whole-number results pin the rounding. tspeed fits bpm / 9 cut to an integer: 100 gives 11 and
// 126 gives 14. At 126, moving judgetiming from 8 to 20 shifts timesa from -6 to 0 and both clocks
// from -3 to 3, so twelve steps of the option move them by six.
TEST_F(FlowTest, ResetDerivesTheTempoValues) {
  struct Case {
    int bpm, judgetiming, timesa, clocks, oobjetime, tspeed, loop;
  } cases[] = {
      {90, 8, 0, -3, 39, 10, 10},   {100, 8, 0, -1, 43, 11, 10}, {126, 8, -6, -3, 54, 14, 10},
      {126, 20, 0, 3, 54, 14, 10},  {126, -4, -12, -9, 54, 14, 10}, {126, 5, -7, -4, 54, 14, 10},
      {63, 8, 9, -2, 27, 7, 10},    {270, 8, -14, -3, 117, 30, 10},
  };
  for (const Case& c : cases) {
    g::songbpm[3] = c.bpm;
    systemdata::judgetiming = c.judgetiming;
    // Stage numbers are song * 10 + difficulty, so 31 means song 3. The test never sets
    // songpointer itself.
    g::presentstage = 31;
    g::StageInit();
    const std::string at = std::to_string(c.bpm) + "/" + std::to_string(c.judgetiming);
    EXPECT_EQ(g::bpm, float(c.bpm)) << at;
    EXPECT_EQ(g::timesa, c.timesa) << at;
    EXPECT_EQ(g::stagetimemeter, c.clocks) << at;
    EXPECT_EQ(g::stagetimemetero, c.clocks) << at;
    EXPECT_EQ(g::oobjetime, c.oobjetime) << at;
    EXPECT_EQ(g::tspeed, c.tspeed) << at;
    EXPECT_EQ(g::loop, c.loop) << at;
    EXPECT_EQ(g::songpointer, 3) << at;
    EXPECT_EQ(g::timemeterstage, 0) << at;
  }
}

// The lives in the table fit 5 - dif + ht: difficulty 2 gives 3, and difficulty 0 with ht 2 gives
// 7. Each state checked below is first set to something other than its reset value, so a reset
// that skips it fails.
TEST_F(FlowTest, ResetClearsTheRunAndCountsLives) {
  struct Case {
    int dif, ht, lives;
  } cases[] = {{2, 0, 3}, {0, 2, 7}, {1, 0, 4}};
  for (const Case& c : cases) {
    g::sscore = 5;
    g::combo = 9;
    g::StageStopFlag = 1;
    g::combometerr = 0;
    g::notecountall[g::PERFECT] = 4;
    g::dpf[7] = 3;
    g::sshottype = g::SHYPER;
    g::hypermeter = 40;
    g::difpointer = c.dif;
    g::ht = c.ht;
    g::StageMenu->SetActive(false);
    g::subcamera->SetActive(true);
    g::StageInit();
    EXPECT_EQ(g::smaxlife, c.lives);
    EXPECT_EQ(g::slife, c.lives);
    EXPECT_EQ(g::sscore, 0);
    EXPECT_EQ(g::combo, 0);
    EXPECT_EQ(g::StageStopFlag, 0);
    EXPECT_EQ(g::combometerr, 100000000);
    EXPECT_EQ(g::notecountall[g::PERFECT], 0);
    EXPECT_EQ(g::dpf[7], 0);
    EXPECT_EQ(g::sshottype, g::SNORMAL);
    EXPECT_EQ(g::hypermeter, 0);
    EXPECT_TRUE(g::StageMenu->activeSelf());
    EXPECT_FALSE(g::subcamera->activeSelf());
  }
}

// Below the lowest tempo the formulas survive the reset stays finite and whole.
TEST_F(FlowTest, TempoBelowTheFormulasGivesSafeValuesAndNoStart) {
  systemdata::judgetiming = 8;
  // 8 is the highest tempo at which tspeed is still 0, and negative tempos have to end at the same
  // values.
  for (int tempo : {0, 1, 8, -5, -9}) {
    g::songbpm[3] = tempo;
    g::presentstage = 30;
    g::StageInit();
    EXPECT_EQ(g::tspeed, 0) << tempo;
    EXPECT_EQ(g::loop, 1) << tempo;
    EXPECT_EQ(g::stagetimemeter, 17) << tempo;  // no half beat to take off
    // Written straight into g::mono, as no stage file is loaded here. At a usable tempo this
    // counting marker would move the start forward; here timemeterstage has to stay 0.
    g::mono[0] = StartMarker(4096, true);
    g::songpointer = 3;
    g::difpointer = 0;
    g::GlStageStartInit();
    EXPECT_EQ(g::timemeterstage, 0) << tempo;
  }
  // With a level set, the tempo alone decides the two answers below: 8 is refused and 9 is
  // accepted.
  g::songdata[3][0][g::SDIF] = 5;
  g::songbpm[3] = 8;
  EXPECT_FALSE(g::StageCanStart(3, 0));
  g::songbpm[3] = 9;
  EXPECT_TRUE(g::StageCanStart(3, 0));
}

// A start marker's x is turned into skipped ticks. The grid begins at x 1024 and scrolls 120 * 128
// / 3600 = 4.27 pixels a tick, so the marker at 2048 skips about 240 ticks.
TEST_F(FlowTest, CountingStartMarkerStartsPartWay) {
  Song(Header(120));
  WriteStage(30, StageFile({Enemy(1024, 100), StartMarker(2048, true), Enemy(3000, 200)}));
  testing_sound::WriteWav(dir.path(), "sound/bgm/song3", 10);
  Load(3, 0);
  g::audiostart = 0;
  g::GlStageStartInit();
  // 1024 / (120 * 128 / 3600) comes out just below 240 in single precision.
  EXPECT_EQ(g::timemeterstage, 239);
  EXPECT_EQ(g::alloth, 0);
  // The skipped 239 ticks are added to a starting clock of 2, which fits 17 less the 15 ticks of
  // half a beat at tempo 120.
  EXPECT_EQ(g::stagetimemeter, 241);
  EXPECT_EQ(g::stagetimemetero, 241);
  EXPECT_EQ(g::audiostart, 239);
  EXPECT_EQ(g::obje[1].onflag, 0);  // the marker is no object
  EXPECT_NE(g::obje[0].onflag, 0);
  EXPECT_NE(g::obje[2].onflag, 0);
  EXPECT_EQ(g::objepointer, 3);  // spawns continue after the last record object
  g::GlStageStart();
  EXPECT_NEAR(g::BGMsource->time(), 239.0 / 60.0, 1e-6);
}

// Same marker position as in the test above, but with inputtoggle[0] set. It skips no ticks, and
// it still must not become a pool object.
TEST_F(FlowTest, NonCountingMarkerChangesNothing) {
  Song(Header(120));
  WriteStage(30, StageFile({StartMarker(2048, false)}));
  Load(3, 0);
  const int clock = g::stagetimemeter;
  g::GlStageStartInit();
  EXPECT_EQ(g::timemeterstage, 0);
  EXPECT_EQ(g::stagetimemeter, clock);
  EXPECT_EQ(g::obje[0].onflag, 0);
}

TEST_F(FlowTest, RecordsBecomeTheirPoolObjectsWithChildrenAndFixedSlots) {
  Song(Header(126));
  Monos child = Enemy(1100, 150);
  child.parent = 0;
  Monos gunner = Enemy(1200, 150);
  gunner.gr = g::GSTART;
  gunner.type = 0;
  gunner.inputtoggle[0] = 1;  // ground-attached: active at once
  WriteStage(30, StageFile({Enemy(1024, 100), child, gunner}));
  Load(3, 0);
  g::obje[600].onflag = 1;  // left over from an earlier stage
  g::GlStageStartInit();
  EXPECT_EQ(g::obje[600].onflag, 0);
  EXPECT_EQ(g::obje[0].onflag, 2);  // waits for the beat grid
  EXPECT_EQ(g::obje[1].parent, 0);
  EXPECT_EQ(g::obje[0].childnum, 1);
  EXPECT_EQ(g::obje[0].child[0], 1);
  // The weapon has a fixed slot of its own and points back at record 2 through parent, so it is
  // not found at an index next to its owner.
  EXPECT_EQ(g::obje[g::MAX_SPR2D_TBUKI].onflag, 1);  // the gunner's weapon
  EXPECT_EQ(g::obje[g::MAX_SPR2D_TBUKI].parent, 2);
  for (int n : {g::jikiobj, g::MAX_SPR2D_BUKI, g::MAX_SPR2D_JIKIFLASH, g::MAX_SPR2D_HANNTEI, g::MAX_SPR2D_BACK1,
                g::MAX_SPR2D_BACK12, g::MAX_SPR2D_SHOTFIRE1, g::MAX_SPR2D_SHOTFIRE5, g::MAX_SPR2D_SHOTFIREN3}) {
    EXPECT_EQ(g::obje[n].onflag, 1) << n;
  }
  for (int n = g::MAX_SPR2D_OPTION1; n <= g::MAX_SPR2D_OPTION4; ++n) EXPECT_EQ(g::obje[n].onflag, 0) << n;
  EXPECT_EQ(g::renderer[g::MAX_SPR2D_JIKIFLASH]->material, g::matadd);
  // Set-up raises the frame limit to 3 seconds; after the first stage step it is back at one tick,
  // as OneSilentStepSetsTheStageUpWithoutCountingIt checks.
  EXPECT_EQ(platform::app().maxFrameDelta(), 3.0);
}

TEST_F(FlowTest, AutoViewLeavesTheShipSlotsFree) {
  Song(Header(126));
  WriteStage(30, StageFile({Enemy(1024, 100)}));
  Load(3, 0);
  g::autoviewpointer = 1;
  g::GlStageStartInit();
  // These slots are plain numbers, so a change to the pool layout must be carried over here by
  // hand.
  for (int n : {700, 701, 711, 712}) EXPECT_EQ(g::obje[n].onflag, 0) << n;
  for (int n : {706, 710, 713, 724, 725, 727}) EXPECT_EQ(g::obje[n].onflag, 1) << n;
}

// Stage1f is called right after Load, without GlStageStartInit, so the moving background tile
// shows that it does the set-up itself. The clocks must stay at -3, their reset value for tempo
// 126.
TEST_F(FlowTest, OneSilentStepSetsTheStageUpWithoutCountingIt) {
  Song(Header(126));
  WriteStage(30, StageFile({Enemy(1024, 100)}));
  Load(3, 0);
  // Stopped beforehand so that the check below shows whether the silent step began playback.
  g::BGMsource->Stop();
  g::Stage1f();
  EXPECT_EQ(g::stagetimemeter, -3);
  EXPECT_EQ(g::stagetimemetero, -3);
  EXPECT_EQ(g::timemeterstage, 1);  // the object step counts the scroll clock
  EXPECT_EQ(g::obje[g::MAX_SPR2D_BACK1].timemeter, 1);  // the tiles moved once
  EXPECT_FALSE(g::BGMsource->isPlaying());
  EXPECT_EQ(platform::app().maxFrameDelta(), 1.0 / 60.0);
}

// Start runs twice after a single Load, so the second run is rebuilt from g::mono and not from the
// file. The clock goes from -3 to 197 in 200 ticks, then back to -3.
TEST_F(FlowTest, RestartStartsTheSameRecordsAgain) {
  Song(Header(126));
  WriteStage(30, StageFile({Enemy(1024, 100), Enemy(1056, 120)}));
  Load(3, 0);
  Start();
  Tick(200);
  EXPECT_EQ(g::stagetimemeter, 197);
  g::mono[1].onflag = 0;  // an edit of the records takes effect at the next start
  Start();
  EXPECT_EQ(g::stagetimemeter, -3);
  EXPECT_NE(g::obje[0].onflag, 0);
  EXPECT_EQ(g::obje[1].onflag, 0);
}

// With the end tick at 6000, the shutter begins at 6170 and the results open at 6180. The music
// must last beyond 6180 / 60 = 103 seconds, or the checks that it still plays would fail.
class ShutterTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    Song(Header(126, 6000));
    testing_sound::WriteWav(dir.path(), "sound/bgm/song3", 110);
    Load(3, 0);
    Start();
  }
  // Runs stage steps until the unstopped clock reaches `tick`.
  void RunTo(int tick) {
    while (g::stagetimemetero < tick && g::MenuFlag == 0) Tick();
  }
  static platform::Vec3 Panel(int w) { return {g::obje[g::SPR2D_WINDOW + w].px, g::obje[g::SPR2D_WINDOW + w].py, 0}; }
};

// The panels move in a straight line, 26 pixels across and 44 down or up per tick, and meet at
// (640, 360) when closemeter is 11. At closemeter 2 nine steps remain, so panel 117 stands at 640
// + 9 * 26 = 874 and 360 - 9 * 44 = -36. The menu goes one tick before the music stops.
TEST_F(ShutterTest, ClosesTheStageIntoTheResults) {
  RunTo(6169);
  EXPECT_EQ(g::closemeter, 0);
  EXPECT_TRUE(g::StageMenu->activeSelf());
  Tick();
  EXPECT_EQ(g::stagetimemetero, 6170);
  EXPECT_EQ(g::closemeter, 1);
  EXPECT_FALSE(g::StageMenu->activeSelf());
  EXPECT_TRUE(g::BGMsource->isPlaying());
  Tick();
  EXPECT_FALSE(g::BGMsource->isPlaying());
  EXPECT_EQ(g::closemeter, 2);
  EXPECT_EQ(Panel(117), (platform::Vec3{874, -36, 0}));
  EXPECT_EQ(Panel(118), (platform::Vec3{406, 756, 0}));
  EXPECT_EQ(g::obje[g::SPR2D_WINDOW + 117].color, 68);
  for (int t = 6172; t <= 6179; ++t) {
    Tick();
    ASSERT_EQ(g::MenuFlag, 0) << t;
  }
  EXPECT_EQ(Panel(117), (platform::Vec3{666, 316, 0}));
  EXPECT_EQ(Panel(118), (platform::Vec3{614, 404, 0}));
  Tick();
  EXPECT_EQ(g::stagetimemetero, 6180);
  EXPECT_EQ(g::MenuFlag, 2);
  EXPECT_EQ(Panel(117), (platform::Vec3{640, 360, 0}));
  EXPECT_EQ(g::totalscorebonus, g::lifebonus);  // scored: nothing but the lives
  EXPECT_GT(g::lifebonus, 0);
}

// A pause during the shutter counts the shared close counter on until it wraps; the shutter
// still closes the stage once the pause ends.
TEST_F(ShutterTest, PauseWhileClosingStillReachesTheResults) {
  g::closetype = 1;
  RunTo(6174);
  // The counter is 1 at tick 6170, hence 5 at 6174. The 320 paused ticks would take it to 325,
  // beyond its wrap.
  ASSERT_EQ(g::closemeter, 5);
  g::PauseOn();
  Tick(320);
  EXPECT_EQ(g::PauseFlag, 1);
  EXPECT_EQ(g::stagetimemetero, 6174);
  EXPECT_LT(g::closemeter, 30);  // wrapped past 300
  g::pausemeter = g::pbignum;    // the resume button
  Tick(16);
  EXPECT_EQ(g::PauseFlag, 0);
  // RunTo also stops when a screen comes up, so 6190 is just an upper bound. The results still
  // open at exactly 6180, although closemeter no longer matches the stage clock.
  RunTo(6190);
  EXPECT_EQ(g::MenuFlag, 2);
  EXPECT_EQ(g::stagetimemetero, 6180);
}

// The marker skips about 6500 ticks, so the clock is never equal to 6170. A shutter that waited
// for that exact tick would not begin; it has to accept a later one. Twelve ticks leave room for
// the eleven steps of closing.
TEST_F(ShutterTest, StageStartedPastItsEndStillCloses) {
  WriteStage(30, StageFile({StartMarker(1024 + 6500 * (126 * 128 / 3600.0f), true)}));
  Load(3, 0);
  Start();
  ASSERT_GT(g::stagetimemetero, 6170);
  Tick(12);
  EXPECT_EQ(g::MenuFlag, 2);
}

}  // namespace
}  // namespace stage_test
