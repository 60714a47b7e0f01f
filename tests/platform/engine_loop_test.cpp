// The engine loop under a fake frame clock: fixed steps, catch-up bounds, the order of
// steps, UI events and the frame hook, and the back-key latch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/services.h"

namespace platform {
namespace {

// Runs Engine::RunFrame on a clock that moves only when a test adds to it, so the number of fixed
// steps in a frame can be predicted. The fixture's hooks, the UI event sink and the Tracer
// behaviour write to one log, which shows the order of steps, UI events and the frame hook. SetUp
// installs null services first, because input() and ui() are used right after, and starts the
// engine last. Frame() moves the clock and runs one frame.
class FakeFrameClock : public FrameClock {
 public:
  double now = 100.0;
  double Seconds() override { return now; }
};

// A behaviour that logs its events into the shared trace.
class Tracer : public Behaviour {
 public:
  explicit Tracer(std::vector<std::string>* log) : log_(log) {}
  void OnPress(SceneObject& o, const PointerEvent&) override { log_->push_back("press " + o.name()); }
  void OnRelease(SceneObject& o, const PointerEvent&) override { log_->push_back("release " + o.name()); }
  void OnClick(SceneObject& o) override { log_->push_back("click " + o.name()); }

 private:
  // Borrowed from the fixture, so entries from behaviours and hooks interleave in the order they
  // happen.
  std::vector<std::string>* log_;
};

class EngineLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    Install(NullServices());
    hooks.fixedStep = [this] {
      ++steps;
      log.push_back("step");
      // Counts steps that see the key, not presses: one press seen by two steps would add 2.
      if (input().backKeyDown()) ++backSeen;
    };
    hooks.frame = [this] { log.push_back("frame"); };
    ui().SetEventSink([this](const std::string& e) { log.push_back("event " + e); });
    ui().RegisterBehaviour("trace", [this] { return std::make_unique<Tracer>(&log); });
    // The clock reads 100.0 here, and time is measured from this reading: a first Frame(1.0 /
    // 60.0) gives one step, not 100 seconds of them.
    engine.Start(clock);
  }
  void TearDown() override { Install(Services{}); }

  int Frame(double seconds) {
    clock.now += seconds;
    return engine.RunFrame(clock, hooks);
  }

  FakeFrameClock clock;
  Engine engine;
  Hooks hooks;
  int steps = 0;
  int backSeen = 0;
  std::vector<std::string> log;
};

TEST_F(EngineLoop, SixtyHertzFramesRunOneStepEach) {
  // Checked frame by frame, since a frame with no step followed by one with two would leave the
  // total at 600.
  for (int i = 0; i < 600; ++i) ASSERT_EQ(Frame(1.0 / 60.0), 1) << "frame " << i;
  EXPECT_EQ(steps, 600);
}

TEST_F(EngineLoop, FastFramesAccumulateIntoSteps) {
  // 120 Hz: every second frame runs a step.
  int total = 0;
  for (int i = 0; i < 120; ++i) total += Frame(1.0 / 120.0);
  EXPECT_EQ(total, 60);
}

TEST_F(EngineLoop, LongFrameCatchUpIsBoundedByTheMaximumDelta) {
  struct Case {
    double maxDelta, frame;
    int expected;
  } cases[] = {
      {3.0, 10.0, 180},          // capped at 3 s
      {3.0, 1.0, 60},            // under the cap
      {1.0 / 60.0, 10.0, 1},     // heavy loads: one step at most
      {1.0 / 60.0, 1.0 / 60.0, 1},
  };
  for (const Case& c : cases) {
    app().SetMaxFrameDelta(c.maxDelta);
    // A new engine for each case carries no time over from the last one. With a cap of 3 s, a 10 s
    // frame gives 3 * 60 = 180 steps.
    Engine fresh;
    fresh.Start(clock);
    clock.now += c.frame;
    EXPECT_EQ(fresh.RunFrame(clock, hooks), c.expected) << "max " << c.maxDelta << " frame " << c.frame;
  }
}

TEST_F(EngineLoop, UiEventsComeAfterTheStepsAndBeforeTheFrameHook) {
  std::string err;
  ASSERT_TRUE(ui().LoadSceneText(R"({"objects":[
      {"name":"B","kind":"button","rect":[0,0,100,100],"behaviours":["trace"],"click":["Bound"]}]})",
                                 &err))
      << err;
  // Far above 2/60 s, so the cap cannot cut either of the two steps expected below.
  app().SetMaxFrameDelta(3.0);
  PointerDown({50, 50}, true);
  // Queued behind the press, and logged behind it too.
  engine.QueueEvent("Scripted");
  Frame(2.0 / 60.0);
  EXPECT_EQ(log, (std::vector<std::string>{"step", "step", "press B", "event Scripted", "frame"}));
  log.clear();
  PointerUp({50, 50}, true);
  // No time passes, so no step runs, yet UI events and the frame hook still do. The event bound to
  // the click reaches the sink before the behaviour's OnClick.
  Frame(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"release B", "event Bound", "click B", "frame"}));
}

TEST_F(EngineLoop, BackKeyReachesExactlyOneStep) {
  // Two steps in the frame of the press: only the first sees it.
  input().PressBack();
  Frame(2.0 / 60.0);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(backSeen, 1);
  // No step in the frame of the press: the next frame's first step sees it.
  input().PressBack();
  // 0.004 s is less than a step of about 0.0167 s, so nothing consumes the press.
  Frame(0.004);
  EXPECT_EQ(backSeen, 1);
  // Outside a step the key reads as up even while a press is waiting.
  EXPECT_FALSE(input().backKeyDown());
  Frame(1.0 / 60.0);
  EXPECT_EQ(backSeen, 2);
  Frame(1.0 / 60.0);
  EXPECT_EQ(backSeen, 2);
  // Two presses between steps reach two steps.
  input().PressBack();
  input().PressBack();
  // Three steps for two presses: the first two see one each and the third sees none, so 2 + 2 = 4.
  Frame(3.0 / 60.0);
  EXPECT_EQ(backSeen, 4);
}

TEST_F(EngineLoop, ScriptedTapPressesInItsFrameAndReleasesInTheNext) {
  std::string err;
  ASSERT_TRUE(ui().LoadSceneText(R"({"objects":[
      {"name":"B","kind":"button","rect":[10,10,50,50],"behaviours":["trace"]}]})",
                                 &err))
      << err;
  Options opts;
  opts.taps = {{2, {30, 30}}};
  opts.events = {{3, "Later"}};
  InputScript script(opts);
  std::vector<bool> held;
  // Replaces the fixture's step hook, so the log compared at the end holds no "step" entries.
  hooks.fixedStep = [&] { held.push_back(input().primaryButtonHeld()); };
  for (int frame = 1; frame <= 4; ++frame) {
    // Ages the touches before the script acts. The other way round, the new touch would already
    // have lost its Began phase when it is checked.
    input().BeginFrame();
    script.ApplyFrame(frame, engine);
    if (frame == 2) {
      ASSERT_EQ(input().touchCount(), 1);
      EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Began);
    }
    if (frame == 3) {
      ASSERT_EQ(input().touchCount(), 1);
      EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
    }
    Frame(1.0 / 60.0);
  }
  EXPECT_EQ(held, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(log, (std::vector<std::string>{"frame", "press B", "frame", "release B", "click B", "event Later",
                                           "frame", "frame"}));
}

TEST(FixedFrameClock, EveryReadingIsOneStepLater) {
  FixedFrameClock clock;
  Engine engine;
  Hooks hooks;
  Install(NullServices());
  engine.Start(clock);
  int steps = 0;
  // The test never moves this clock; the reading taken by each frame does.
  for (int i = 0; i < 100000; ++i) steps += engine.RunFrame(clock, hooks);
  EXPECT_EQ(steps, 100000);
  Install(Services{});
}

}  // namespace
}  // namespace platform
