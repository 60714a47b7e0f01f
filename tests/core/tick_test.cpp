// The fixed-step tick: its modes, the stage clocks, housekeeping and the back key.
#include <gtest/gtest.h>

#include <set>

#include "core/g.h"
#include "core/tick.h"
#include "support/game_fixture.h"
#include "objects/obje.h"
#include "platform/engine.h"
#include "support/sound_recorder.h"
#include "sound/sound.h"
#include "stage/stage.h"

namespace {

using zt_test::GameFixture;

// Drives the fixed step through Tick and checks which clocks, flags and objects moved. The tests
// set the globals to a chosen moment, run one or a few steps and compare. EnterStage provides the
// running stage they share: the two stage clocks at 100, the scroll clock at 50 and the song's end
// far off at 1000. Some tests call a single part of the step directly, such as MoveObjeAll or
// AlwaysGame, so that the rest of the step cannot change their inputs.
class TickTest : public GameFixture {
 protected:
  // A running stage of song 2 without any stage file: no screen, no pause.
  void EnterStage() {
    StartUp();
    // Without this the first Tick of a test would be spent on housekeeping and the clocks would
    // stay put.
    Tick(1);  // the program's first step only keeps house
    g::MenuFlag = 0;
    g::PauseFlag = 0;
    // Song times ten plus difficulty, so 20 is song 2 at difficulty 0, and endstage is indexed by
    // the song.
    g::presentstage = 20;
    g::endstage[2] = 1000;
    // The two clocks start equal but can part: a rhythm section holds stagetimemeter while
    // stagetimemetero runs on.
    g::stagetimemeter = g::stagetimemetero = 100;
    g::timemeterstage = 50;
    g::closemeter = 0;
  }
};

TEST_F(TickTest, FirstTickOnlyKeepsHouseAndTheLoadingScreenStartsOnTheSecond) {
  StartUp();
  // A negative amount is corrected by housekeeping, so it shows that this part ran although no
  // menu or music clock moved.
  g::totalgetmb = -1;
  Tick(1);
  EXPECT_EQ(g::timemeterall, 1);
  EXPECT_EQ(g::menutimemeter, 0);
  EXPECT_EQ(g::bgmtimemeter, 0);
  EXPECT_EQ(g::totalgetmb, 999999999);
  Tick(1);
  EXPECT_EQ(g::menutimemeter, 1);
  EXPECT_EQ(g::bgmtimemeter, 1);
}

TEST_F(TickTest, ScreenAndPauseFreezeTheStage) {
  EnterStage();
  g::MenuFlag = 3;
  g::menutimemeter = 40;
  Tick(3);
  EXPECT_EQ(g::menutimemeter, 43);
  EXPECT_EQ(g::stagetimemeter, 100);
  EXPECT_EQ(g::stagetimemetero, 100);
  EXPECT_EQ(g::timemeterstage, 50);

  g::MenuFlag = 0;
  g::PauseFlag = 1;
  g::pausemeter = 3;
  // One above the cap, to see that housekeeping goes on while the stage stands still.
  g::totalgetmb = 1000000000;
  Tick(2);
  EXPECT_EQ(g::pausemeter, 5);
  EXPECT_EQ(g::stagetimemeter, 100);
  EXPECT_EQ(g::stagetimemetero, 100);
  EXPECT_EQ(g::timemeterstage, 50);
  EXPECT_EQ(g::totalgetmb, 999999999) << "the currency cap runs in the pause";
}

TEST_F(TickTest, RunningStageAdvancesItsClocks) {
  EnterStage();
  g::shottimemeter = 7;
  // The last step of the timed shot: the counter goes from 1 to 0 and the shot type returns to the
  // one kept in sshottypeback.
  g::hypermeter = 1;
  g::sshottype = g::SHYPER;
  g::sshottypeback = g::SWIDE;
  Tick(1);
  EXPECT_EQ(g::stagetimemeter, 101);
  EXPECT_EQ(g::stagetimemetero, 101);
  EXPECT_EQ(g::timemeterstage, 51);
  EXPECT_EQ(g::shottimemeter, 8);
  EXPECT_EQ(g::sshottype, g::SWIDE);
  EXPECT_EQ(g::hypermeter, 0);
  Tick(1);
  EXPECT_EQ(g::hypermeter, 0) << "held at 0";
}

TEST_F(TickTest, TheStepInWhichTheMenuStartsAStageRunsItsPipeline) {
  StartUp();
  Tick(1);
  // The tempo decides where the stage clocks start, so it has to be set before the step that
  // begins the stage.
  g::songbpm[2] = 120;
  g::songpointer = 2;
  g::difpointer = 0;
  g::MenuFlag = 1;
  g::menutimemeter = 5;
  g::closetype = 1;
  // One step short of the full close, so the single Tick below starts the stage.
  g::closemeter = 119;
  Tick(1);
  ASSERT_EQ(g::MenuFlag, 0);
  // The set-up starts both clocks at 0 + 17 - int(1800 / 120) = 2; this step counted them.
  EXPECT_EQ(g::stagetimemeter, 3);
  EXPECT_EQ(g::stagetimemetero, 3);
  // The scroll clock starts at 0 and already has this step in it, which shows that the pipeline
  // ran in the step that left the menu.
  EXPECT_EQ(g::timemeterstage, 1);
}

TEST_F(TickTest, TheStepInWhichThePauseEndsRunsThePipeline) {
  EnterStage();
  g::PauseFlag = 1;
  // The next step ends the pause. The clocks must move in that same step, from 100 to 101 and from
  // 50 to 51.
  g::pausemeter = g::pbignum + 15;
  Tick(1);
  EXPECT_EQ(g::PauseFlag, 0);
  EXPECT_EQ(g::stagetimemetero, 101);
  EXPECT_EQ(g::timemeterstage, 51);
}

TEST_F(TickTest, AScreenOpenedInsideThePipelineLetsTheRestOfItRun) {
  EnterStage();
  g::endstage[2] = 1000;
  g::stagetimemetero = 1160;  // the stage-end shutter closes from end + 170
  int scrollBefore = 0, ticks = 0;
  // The limit of 100 steps stops the loop if the results never open; the assertion after it then
  // reports the failure.
  while (g::MenuFlag == 0 && ticks++ < 100) {
    // Taken before each step, so after the loop it holds the scroll clock from just before the
    // step that opened the results.
    scrollBefore = g::timemeterstage;
    // These three are set again before each step. Their values after the loop therefore tell
    // whether the later parts ran in the very step in which the screen opened.
    g::sn = 130;
    g::BonusFlag = 1;
    g::bonusmeter = 0;
    Tick(1);
  }
  ASSERT_EQ(g::MenuFlag, 2) << "the shutter opened the results in the stage-level step";
  EXPECT_EQ(g::sn, g::bgmtiming + 130) << "rhythm view still ran";
  EXPECT_EQ(g::timemeterstage, scrollBefore + 1) << "object motion still ran";
  EXPECT_EQ(g::bonusmeter, 1) << "the HUD still ran";
  const int clock = g::stagetimemetero;
  Tick(1);
  EXPECT_EQ(g::stagetimemetero, clock) << "from the next step only the menu tick runs";
  EXPECT_EQ(g::timemeterstage, scrollBefore + 1);
  EXPECT_EQ(g::menutimemeter, 11) << "the results start at 11";
}

TEST_F(TickTest, RhythmSectionHoldsTheStageClockAndTheScrollClock) {
  EnterStage();
  g::StageStopFlag = 1;
  g::stagetimemeter = 6;
  for (int i = 0; i < 3; ++i) {
    // A different nonzero value each time, so the zero below must come from the step just run.
    g::closemeter = 4 + i;
    Tick(1);
    EXPECT_EQ(g::stagetimemeter, 6);
    EXPECT_EQ(g::closemeter, 0) << "held at 6, the close is idled on every step";
  }
  EXPECT_EQ(g::stagetimemetero, 103);
  EXPECT_EQ(g::timemeterstage, 50);
}

TEST_F(TickTest, ObjectMotionStopsForFieldObjectsWhileASectionHoldsTheStage) {
  EnterStage();
  g::tspeed = 14;
  Obje& enemy = g::obje[3];
  enemy.onflag = 1;
  enemy.type = g::TTEKI;
  enemy.px = 600;
  enemy.v = 2;
  Obje& note = g::obje[4];
  note.onflag = 1;
  note.type = g::TOTOGE;
  note.py = 100;
  // Set by hand, which works because only MoveObjeAll is called; housekeeping in a full tick would
  // derive osp again from notesspeed.
  g::osp = 3.5f;
  g::StageStopFlag = 1;
  g::MoveObjeAll();
  EXPECT_FLOAT_EQ(enemy.px, 600);
  // With tspeed at 14 the note moves 3.5 * 15 = 52.5 per pass, and the held section does not stop
  // it.
  EXPECT_FLOAT_EQ(note.py, 100 + 3.5f * 15);
  g::StageStopFlag = 0;
  g::MoveObjeAll();
  EXPECT_FLOAT_EQ(enemy.px, 598) << "free motion at heading 0 moves left";
  EXPECT_FLOAT_EQ(note.py, 100 + 2 * 3.5f * 15);
}

TEST_F(TickTest, ChildrenFollowOnlyAMovingParentThatIsNoTemplate) {
  EnterStage();
  const struct {
    int parentOnflag, parentData, childData;
    // The child follows only in the first case. The others change one thing each: a parent with
    // onflag 2, a parent with data set, a child with data set.
    bool follows;
  } cases[] = {{1, 0, 0, true}, {1, 1, 0, false}, {2, 0, 0, false}, {1, 0, 1, false}};
  for (const auto& c : cases) {
    Obje& p = g::obje[10];
    Obje& ch = g::obje[11];
    // Both objects are reset so that positions and flags of the previous case do not leak into
    // this one.
    p = Obje();
    ch = Obje();
    p.onflag = c.parentOnflag;
    p.data = c.parentData;
    p.parent = -1;
    p.type = g::TBLOCK;
    p.vy = 4;  // moves down by 4 per step
    ch.onflag = 1;
    ch.type = g::TBLOCK;
    // The parent's slot, 10, comes before the child's. The child is expected to take over the
    // parent's move of 4 within the same pass, from 50 to 54.
    ch.parent = 10;
    ch.oyaiti = 1;
    ch.data = c.childData;
    ch.py = 50;
    g::MoveObjeAll();
    EXPECT_FLOAT_EQ(ch.py, c.follows ? 54.0f : 50.0f) << c.parentOnflag << c.parentData << c.childData;
  }
}

TEST_F(TickTest, TouchPointsComeFromTheLanePressesOfTheStep) {
  EnterStage();
  g::kinput = {false, true, false, false, true, false, false};
  // A leftover selection on a lane that is not pressed; the pass must put it back to 100000000
  // like the others.
  g::kselect[2] = 3;
  g::MoveObjeAll();
  EXPECT_EQ(g::kstcount, 2);
  EXPECT_EQ(g::kstid[0], 1);
  EXPECT_EQ(g::kstid[1], 4);
  // Lanes are 128 apart: lane 1 gives 256 + 128 = 384 and lane 4 gives 256 + 4 * 128 = 768.
  EXPECT_EQ(g::kstx[0], 384);
  EXPECT_EQ(g::kstx[1], 768);
  for (int lane = 0; lane < 7; ++lane) {
    EXPECT_EQ(g::kselect[lane], 100000000);
    EXPECT_EQ(g::kselectid[lane], 100000000);
  }
  for (int i = 0; i < 10; ++i) EXPECT_EQ(g::ksths[i], 100000000);
}

TEST_F(TickTest, HousekeepingCapsTheCurrencyAndDerivesTheNoteSpeed) {
  StartUp();
  const struct {
    // Negative amounts go to the cap and not to 0, while 0 and the cap itself stay as they are.
    // The lowest int is written as a subtraction because 2147483648 does not fit an int.
    int before, after;
  } money[] = {{-1, 999999999}, {1000000000, 999999999}, {0, 0}, {999999999, 999999999},
               {-2147483647 - 1, 999999999}};
  for (const auto& m : money) {
    g::totalgetmb = m.before;
    g::Always();
    EXPECT_EQ(g::totalgetmb, m.after) << m.before;
  }
  const struct {
    int notesspeed;
    float osp;
    int scysao;
  } speeds[] = {{0, 1.5f, -2205}, {4, 2.5f, -2175}, {8, 3.5f, -2145}, {16, 5.5f, -2085},
                {1, 1.75f, -2197}};
  for (const auto& s : speeds) {
    systemdata::notesspeed = s.notesspeed;
    g::Always();
    EXPECT_FLOAT_EQ(g::osp, s.osp);
    EXPECT_EQ(g::scysao, s.scysao) << s.notesspeed;
  }
}

TEST_F(TickTest, PreviewCountdownRestoresTheCatchUpLimitAfterNineteenSteps) {
  StartUp();
  app().SetMaxFrameDelta(1.0 / 60.0);
  g::previewmeter = 20;
  // Eighteen steps must leave the short limit alone; the nineteenth restores 3.0. The five after
  // that show that the counter stops at 0.
  for (int i = 0; i < 18; ++i) g::Always();
  EXPECT_DOUBLE_EQ(app().maxFrameDelta(), 1.0 / 60.0);
  g::Always();
  EXPECT_DOUBLE_EQ(app().maxFrameDelta(), 3.0);
  for (int i = 0; i < 5; ++i) g::Always();
  EXPECT_EQ(g::previewmeter, 0);
}

TEST_F(TickTest, PointerEdgeLastsOneStep) {
  StartUp();
  const bool held[] = {false, true, true, false, true};
  // True only where the button is down and was up in the step before, here the second and the
  // fifth.
  const bool edge[] = {false, true, false, false, true};
  for (int i = 0; i < 5; ++i) {
    platform::input().SetPrimaryButton(held[i], {10, 10});
    g::AlwaysInputs();
    EXPECT_EQ(g::MouseButtonEdge, edge[i]) << i;
    EXPECT_EQ(g::MouseButtonON, held[i]);
  }
}

TEST_F(TickTest, BackKeyPausesOnceEvenWhenAFrameRunsTwoSteps) {
  EnterStage();
  platform::Engine engine;
  platform::Hooks hooks;
  hooks.fixedStep = [] { g::upd(); };
  platform::input().PressBack();
  // Two sixtieths of a second in one frame run two fixed steps. The first must use up the press,
  // or the second would take it as the back key in the pause and quit.
  EXPECT_EQ(engine.Advance(2.0 / 60.0, hooks), 2);
  EXPECT_EQ(g::PauseFlag, 1);
  EXPECT_FALSE(app().quitRequested()) << "the second step must not see the same press";
  EXPECT_TRUE(g::PauseMenu->activeSelf());
  // A frame without a press, to show that the earlier one is not kept for later frames.
  engine.Advance(1.0 / 60.0, hooks);
  EXPECT_FALSE(app().quitRequested());
  platform::input().PressBack();
  engine.Advance(1.0 / 60.0, hooks);
  EXPECT_TRUE(app().quitRequested()) << "in the pause the back key quits";
  EXPECT_FALSE(app().runInBackground());
}

TEST_F(TickTest, BackKeyQuitsOnAnyScreenAndIsIgnoredOffThePhone) {
  StartUp();
  Tick(1);
  platform::input().PressBack();
  Tick(1);
  EXPECT_TRUE(app().quitRequested()) << "on the loading screen";

  zt_test::InstallNullGame();
  // Set after the new game is installed, since that replaces the fake application, and before
  // EnterStage runs the start-up.
  zt_test::fakeApp().kind = platform::PlatformKind::Linux;
  EnterStage();
  platform::input().PressBack();
  Tick(1);
  EXPECT_EQ(g::PauseFlag, 0);
  EXPECT_FALSE(app().quitRequested());
}

TEST_F(TickTest, EvaluationVoiceSkipsItsTwoRetiredLines) {
  EnterStage();
  testing_sound::InstallNamedClips();
  const struct {
    int drawn, song;
    bool dying;
    int played;  // -1: nothing
  } cases[] = {{1, 2, false, 2}, {16, 2, false, 10}, {7, 2, false, 7}, {7, 28, false, -1},
               {7, 2, true, -1}};
  for (const auto& c : cases) {
    // Silences the voice of the previous case so that it cannot affect or be mistaken for this
    // one.
    g::StopAllVoice();
    g::vt = 0;
    g::presentstage = c.song * 10;
    g::endstage[c.song] = 300;
    g::stagetimemetero = 320;
    g::JikiDieFlag = c.dying;
    // A value that no case draws: if it is still there afterwards, no line was chosen.
    g::rns = -7;
    random().ints = {c.drawn};
    g::AlwaysGame();
    if (c.played < 0) {
      EXPECT_EQ(g::rns, -7);
    } else {
      EXPECT_EQ(g::rns, c.played);
      EXPECT_TRUE(testing_sound::SoundRecorder::IsSounding(testing_sound::VoiceName(g::VMHYOUKA, c.played)))
          << c.drawn;
    }
    random().ints.clear();
  }
}

TEST_F(TickTest, SongEndSweepsTheFieldAndIdlesTheClose) {
  EnterStage();
  g::endstage[2] = 400;
  // One step before the end, so the Tick below reaches 400 exactly, the step on which the sweep
  // runs.
  g::stagetimemetero = 399;
  g::closemeter = 5;
  Obje& enemy = g::obje[8];
  enemy.onflag = 1;
  enemy.type = g::TTEKI;
  enemy.gr = g::GZAKO02;
  Tick(1);
  EXPECT_EQ(g::stagetimemetero, 400);
  EXPECT_EQ(g::closemeter, 0);
  EXPECT_GE(enemy.frametimemeter, g::BIGNUM) << "destroyed by the end-of-song sweep";
}

TEST_F(TickTest, LongNoteLoopSoundFollowsTheHoldEdges) {
  StartUp();
  testing_sound::InstallNamedClips();
  auto loop = [] { return testing_sound::SoundRecorder::Channel(testing_sound::Bus::Loop).playing; };
  // Kept off the multiples of 600, where the periodic stop would silence the loop and hide the
  // effect of the edges.
  g::timemeterall = 1;
  g::LongNoteFlag = true;
  g::LongNoteFlagBack = false;
  g::AlwaysGameEnd();
  EXPECT_TRUE(loop());
  // The first call has stored the hold state, so this one sees no edge and must leave the sound
  // running.
  g::AlwaysGameEnd();  // still held
  EXPECT_TRUE(loop());
  g::LongNoteFlag = false;
  g::AlwaysGameEnd();
  EXPECT_FALSE(loop());
  // A stray loop sound stops at the next multiple of 600 steps.
  g::PlayNSELOOP();
  // No hold and no edge, so the sound started by hand survives until the periodic stop.
  g::AlwaysGameEnd();
  EXPECT_TRUE(loop());
  g::timemeterall = 600;
  g::AlwaysGameEnd();
  EXPECT_FALSE(loop());

  // With autoviewpointer set, the score, damage and coin counters are put back to zero.
  g::autoviewpointer = 1;
  g::sscore = g::sdps = g::smaxdps = g::scoin = 9;
  g::AlwaysGameEnd();
  EXPECT_EQ(g::sscore + g::sdps + g::smaxdps + g::scoin, 0);
}

TEST_F(TickTest, RandomRoutinesKeepTheirBoundsAndSeeds) {
  StartUp();
  std::set<int> seen;
  // Enough draws that missing one of the 22 values is practically impossible, so the count of
  // distinct values below is a stable check.
  for (int i = 0; i < 5000; ++i) {
    const int v = g::RandomNoSeedint(0, 22);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 22);
    seen.insert(v);
    const float f = g::RandomNoSeed(0.5f, 1.0f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(seen.size(), 22u);
  // An empty range returns its lower bound.
  EXPECT_EQ(g::RandomNoSeedint(5, 5), 5);
  const float a = g::RandomSeed(0, 100, 42);
  const int after = g::RandomNoSeedint(0, 1000000);
  // Seeding restarts the shared generator, so the same seed gives the same value again and the
  // unseeded draw after it repeats too.
  EXPECT_FLOAT_EQ(g::RandomSeed(0, 100, 42), a);
  EXPECT_EQ(g::RandomNoSeedint(0, 1000000), after) << "later draws continue from the seed";
  EXPECT_EQ(g::RandomSeedint(0, 1000, 7), g::RandomSeedint(0, 1000, 7));
  EXPECT_EQ(random().seeds.back(), 7);
}

}  // namespace
