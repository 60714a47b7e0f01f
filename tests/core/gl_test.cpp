// The main behaviour's hooks: the event sink and widget behaviours, the state dump and the
// command line's stage entry.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/g.h"
#include "core/gl.h"
#include "support/game_fixture.h"
#include "objects/obje.h"
#include "platform/ui.h"
#include "support/sound_recorder.h"

namespace {

class Hooks : public zt_test::GameFixture {
 protected:
  // The base fixture is set up first, then the hooks are made and prepared, so each test starts
  // with prepare() done but start() not yet called.
  void SetUp() override {
    zt_test::GameFixture::SetUp();
    hooks = gl::MakeHooks();
    hooks.prepare();
  }
  platform::Hooks hooks;
};

TEST_F(Hooks, DumpHoldsTheStateKeys) {
  StartUp();
  g::obje[5].onflag = 1;
  // The two objects carry different non-zero flags, so liveObjects reaches 2 only if the dump
  // counts both values as live.
  g::obje[1200].onflag = 2;
  g::spr2d[7]->SetActive(true);
  g::spr2d[8]->SetActive(true);
  // 31 packs song 3 and difficulty 1 as song * 10 + difficulty, in keeping with the song3 clip
  // below.
  g::presentstage = 31;
  g::sscore = 1200;
  g::BGMsource->SetClip(testing_sound::MakeClip("sound/bgm/song3", 10.0));
  g::BGMsource->SetTime(2.5);
  g::BGMsource->Play();
  const nlohmann::json j = nlohmann::json::parse(hooks.dumpState());
  for (const char* key : {"MenuFlag", "menutimemeter", "closemeter", "PauseFlag", "presentstage",
                          "songpointer", "difpointer", "stagetimemeter", "stagetimemetero",
                          "timemeterstage", "timemeterall", "sscore", "slife", "combo"}) {
    EXPECT_TRUE(j.contains(key)) << key;
  }
  EXPECT_EQ(j["MenuFlag"], 11);
  EXPECT_EQ(j["presentstage"], 31);
  EXPECT_EQ(j["sscore"], 1200);
  EXPECT_EQ(j["liveObjects"], 2);
  EXPECT_EQ(j["visibleSprites"], 2);
  EXPECT_EQ(j["music"]["clip"], "sound/bgm/song3");
  EXPECT_DOUBLE_EQ(j["music"]["position"].get<double>(), 2.5);
  EXPECT_EQ(j["music"]["playing"], true);
  g::BGMsource->Pause();
  EXPECT_EQ(nlohmann::json::parse(hooks.dumpState())["music"]["playing"], false);
}

TEST_F(Hooks, StartRunsTheStartUpAndStepsRunTheTick) {
  zt_test::BuildStartUpScene(platform::scene());
  hooks.start();
  EXPECT_EQ(g::MenuFlag, 11);
  // The hand-over from 11 to 3 falls in step 174; one step fewer would still show 11.
  for (int i = 0; i < 174; ++i) hooks.fixedStep();
  EXPECT_EQ(g::MenuFlag, 3);
  EXPECT_EQ(nlohmann::json::parse(hooks.dumpState())["MenuFlag"], 3);
}

TEST_F(Hooks, EventsOfTheSceneAndTheWidgetsReachTheDispatcher) {
  g::sprpointer = 12;
  platform::ui().SendEvent("ScrollView");
  EXPECT_EQ(g::sprpointer, -1) << "names bound in the scene go to the dispatcher";

  // A clicked widget carrying "svother" sends its bare name.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("zt_gl_scene_" + std::to_string(::getpid()) + ".json");
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before LoadSceneFile opens it.
  std::ofstream(file) << R"({"objects": [{"name": "ScrollView", "kind": "button",
      "rect": [0, 0, 10, 10], "behaviours": ["svother"]}]})";
  std::string error;
  ASSERT_TRUE(platform::ui().LoadSceneFile(file.string(), &error)) << error;
  std::filesystem::remove(file);
  // The first event already reset the selection to -1, so it is spoilt again; otherwise the check
  // after the click would pass without any event.
  g::sprpointer = 12;
  platform::ui().InvokeClick(*platform::scene().Find("ScrollView"));
  EXPECT_EQ(g::sprpointer, -1);
}

TEST_F(Hooks, CommandLineStageStartsOnceTheTitleIsUp) {
  // The pair is song and difficulty, so the stage number to expect is 2 * 10 + 1 = 21.
  platform::Installed().options.stage = std::make_pair(2, 1);
  zt_test::BuildStartUpScene(platform::scene());
  hooks.start();
  // StageCanStart refuses a tempo below 9, and the table's default of 0 would leave the game on
  // the title.
  g::songbpm[2] = 120;  // no song headers here: give the song a tempo
  // Stops one step short of the hand-over, so the check below proves that the option does not
  // start the stage early.
  for (int i = 0; i < 173; ++i) hooks.fixedStep();
  EXPECT_EQ(g::MenuFlag, 11);
  hooks.fixedStep();
  EXPECT_EQ(g::MenuFlag, 0) << "the stage started in the step of the hand-over";
  EXPECT_EQ(g::songpointer, 2);
  EXPECT_EQ(g::difpointer, 1);
  EXPECT_EQ(g::presentstage, 21);
  EXPECT_FALSE(g::Menu3->activeSelf());
  // Compared with its own earlier value because StageInit derives the starting clock from the
  // tempo and timing settings: at tempo 120 the half beat alone takes off 1800 / 120 = 15 ticks.
  const int clock = g::stagetimemetero;
  hooks.fixedStep();
  EXPECT_EQ(g::stagetimemetero, clock + 1);
}

}  // namespace
