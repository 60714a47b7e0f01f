// The start-up against a small scene: look-ups, pools, channels, screen, the load order.
#include <gtest/gtest.h>

#include <string>

#include "core/g.h"
#include "core/settings_store.h"
#include "core/startup.h"
#include "core/tick.h"
#include "support/game_fixture.h"
#include "objects/obje.h"
#include "progression/progression.h"

namespace {

using zt_test::GameFixture;

// Runs the start-up on a small built scene and then reads the results straight from the globals,
// the scene, the saved settings and the fake services. The fixture's StartUp() is used where
// success is expected, and g::StartUp(&error) where the failure text matters. Saved values are
// written before the call, because the start-up loads them while it runs. Tests that need a second
// first start install a new null game in between, and the last two go on into the gl calls that
// follow loading.
class StartUpTest : public GameFixture {};

TEST_F(StartUpTest, LeavesTheLoadingScreenUpWithHiddenPools) {
  // The flag is read before the call as well, so the 11 below is known to come from the start-up.
  EXPECT_EQ(g::MenuFlag, 2);
  StartUp();
  EXPECT_EQ(g::MenuFlag, 11);
  EXPECT_EQ(g::menutimemeter, 0);
  for (int slot = 0; slot < g::MAX_SPR2D; ++slot) {
    // An assertion, not an expectation, since the following lines dereference the pointer.
    ASSERT_NE(g::spr2d[slot], nullptr) << slot;
    EXPECT_EQ(g::spr2d[slot]->name(), "spr2d" + std::to_string(slot));
    EXPECT_FALSE(g::spr2d[slot]->activeSelf()) << slot;
    EXPECT_EQ(g::renderer[slot], g::spr2d[slot]->spriteRenderer.get());
    EXPECT_EQ(g::obje[slot].onflag, 0);
  }
  // Clones stand at the template's position and rotation.
  EXPECT_FLOAT_EQ(g::spr2d[700]->transform.localPosition.y, 2.0f);
  EXPECT_FLOAT_EQ(g::spr2d[700]->transform.localEulerAngles.z, 5.0f);
  EXPECT_FALSE(platform::scene().Find("sprite2d")->activeSelf());
  EXPECT_FALSE(g::subcamera->activeSelf());
  EXPECT_FALSE(g::StageMenu->activeSelf());
  EXPECT_FALSE(g::PauseMenu->activeSelf());
  EXPECT_TRUE(g::Menu11->activeSelf());
  for (platform::SceneObject* p : {g::Menu, g::Menu2, g::Menu3, g::Menu4, g::Menu5, g::Menu6,
                                   g::Menu7, g::Menu7b, g::Menu7c, g::Menu8, g::Menu10,
                                   g::Menu10b, g::Menu10c, g::Menu12}) {
    EXPECT_FALSE(p->activeSelf()) << p->name();
  }
  EXPECT_EQ(g::GYourName->text->text, g::playername);
  EXPECT_EQ(g::crect, platform::scene().Find("Content"));
  EXPECT_EQ(g::ScrollRect, platform::scene().Find("ScrollView")->scrollView.get());
  EXPECT_EQ(g::buttonstart, platform::scene().Find("Start"));
  EXPECT_EQ(g::maincamera, platform::scene().Find("Main Camera"));
  // Channel 0 carries the music and channel 77, the last of the 78, is the first loop source, so
  // the order in which channels are made matters.
  EXPECT_EQ(platform::audio().channels().size(), 78u);
  EXPECT_EQ(g::BGMsource, platform::audio().channels()[0].get());
  EXPECT_TRUE(g::BGMsource->loop());
  EXPECT_EQ(g::NSELOOPsources[0], platform::audio().channels()[77].get());
  EXPECT_EQ(app().screenWidth(), 914);
  EXPECT_EQ(app().screenHeight(), 514);
  EXPECT_TRUE(app().fullScreen());
  EXPECT_EQ(app().vSyncCount(), 1);
  EXPECT_TRUE(app().landscapeOnly());
  EXPECT_TRUE(app().neverSleep());
  EXPECT_TRUE(platform::input().multiTouchEnabled());
  EXPECT_NE(g::ncmbclass, nullptr);
  EXPECT_EQ(g::ncmbclass->className(), "HighScore");
}

TEST_F(StartUpTest, AMissingSceneObjectIsAClearError) {
  for (const std::string& name : zt_test::StartUpSceneNames()) {
    // Each round gets new services and a scene that lacks just the one name, so the error can only
    // be about that object.
    zt_test::InstallNullGame();
    zt_test::BuildStartUpScene(platform::scene(), {name});
    std::string error;
    EXPECT_FALSE(g::StartUp(&error)) << name;
    EXPECT_NE(error.find("\"" + name + "\""), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  zt_test::InstallNullGame();
  zt_test::BuildStartUpScene(platform::scene());
  // Here the object is found but has no renderer, which must fail with a message of its own.
  platform::scene().Find("sprite2d")->spriteRenderer.reset();
  std::string error;
  EXPECT_FALSE(g::StartUp(&error));
  EXPECT_NE(error.find("sprite renderer"), std::string::npos) << error;
}

TEST_F(StartUpTest, FirstStartMakesAndSavesTheIdentity) {
  // The number is the two-digit year, day, hour, minute, second and millisecond joined without
  // padding: 26, 64, 9, 7, 4, 56 give 266497456. The name is "And" plus the last six digits.
  clock().now.year = 2026;
  clock().now.dayOfYear = 64;
  clock().now.hour = 9;
  clock().now.minute = 7;
  clock().now.second = 4;
  clock().now.millisecond = 56;
  StartUp();
  EXPECT_EQ(g::timenumber, "266497456");
  EXPECT_EQ(g::playername, "And497456");
  EXPECT_EQ(g::GYourName->text->text, "And497456");
  EXPECT_EQ(g::LoadString("timenumber", ""), "266497456");
  EXPECT_EQ(g::LoadString("playername", ""), "And497456");

  // A second start keeps the saved identity, name and icon.
  g::SaveString("playername", "Renamed");
  g::SaveInt("iconpointer", 4);
  // Puts the globals back to their defaults and empties the scene, so the values checked below can
  // only come from the store.
  g::ApplyStaticDefaults();
  platform::scene().Clear();
  // A newly made number would now end in 999, so an unchanged one proves that the saved one was
  // used.
  clock().now.millisecond = 999;
  StartUp();
  EXPECT_EQ(g::timenumber, "266497456");
  EXPECT_EQ(g::playername, "Renamed");
  EXPECT_EQ(g::iconpointer, 4);
}

TEST_F(StartUpTest, LanguageOfAFirstStartFollowsTheSystem) {
  app().language = "en";
  StartUp();
  EXPECT_EQ(g::Genngo, 0);
  // Without new services the second start would find what the first one left behind and would not
  // count as a first start.
  zt_test::InstallNullGame();
  zt_test::fakeApp().language = "ja";
  StartUp();
  EXPECT_EQ(g::Genngo, 1);
}

// The best records are in place before the progress loads, so the recomputed skill is the
// records' sum; a rise at dan 10 or more uploads it through the record made first.
TEST_F(StartUpTest, SkillIsRecomputedFromBestRecordsLoadedBeforeTheProgress) {
  // Song 0 gives 120000 and song 1 the larger of 80000 and 90000, so the sum is 210000. The saved
  // 150000 differs on purpose and ends up in playerskillback.
  g::SaveInt("SRATE00", 120000);
  g::SaveInt("SRATE11", 80000);
  g::SaveInt("SRATE12", 90000);  // the better difficulty of song 1 counts
  g::SaveInt("playerskill", 150000);
  g::SaveInt("danni", 10);
  g::SaveString("timenumber", "1234567");
  StartUp();
  EXPECT_EQ(g::playerskill, 210000);
  EXPECT_EQ(g::playerskillback, 150000);
  EXPECT_EQ(g::danni, g::DanniFunc(210000));
  EXPECT_EQ(g::psuppedmeter, 1);
  auto& backend = static_cast<platform::MemoryBackend&>(platform::backend());
  // Completions arrive only when delivered by hand. Several rounds are run because the score can
  // be sent only after its record has been made.
  for (int i = 0; i < 4; ++i) backend.DeliverCompletions();
  const auto& table = backend.table("HighScore");
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].GetString("Name"), "1234567");
  EXPECT_EQ(table[0].GetInt("Score"), 210000);
  EXPECT_EQ(g::playerskillupped, 210000);
}

TEST_F(StartUpTest, LoadEndHandsOverToTheTitleWithTheCloseIdle) {
  StartUp();
  // The close fields and the frame limit get values that differ from the expected ones, so the
  // checks prove that LoadEnd resets them.
  g::closemeter = 37;
  g::closetype = 1;
  app().SetMaxFrameDelta(1.0 / 60.0);
  gl::LoadEnd();
  EXPECT_EQ(g::MenuFlag, 3);
  EXPECT_EQ(g::menutimemeter, 0);
  EXPECT_EQ(g::closemeter, 0);
  EXPECT_EQ(g::closetype, 0);
  EXPECT_DOUBLE_EQ(app().maxFrameDelta(), 3.0);
  EXPECT_FALSE(g::Menu11->activeSelf());
  EXPECT_TRUE(g::Menu3->activeSelf());
  Tick(2);  // the first tick only keeps house; the title's set-up runs on the second
  EXPECT_EQ(g::menutimemeter, 1);
}

TEST_F(StartUpTest, ReadoutWritesTheValueAndMovesTheImage) {
  StartUp();
  // The readout works through these two pointers, so they must be aimed at scene objects before
  // the call. For 1.5 the image lands at x 150 and y 15.
  gl::text1 = platform::scene().Find("TRank100");
  gl::img1 = platform::scene().Find("TNameYou");
  gl::GetFloat(1.5f);
  EXPECT_EQ(gl::text1->text->text, "1.5");
  EXPECT_FLOAT_EQ(gl::img1->transform.localPosition.x, 150.0f);
  EXPECT_FLOAT_EQ(gl::img1->transform.localPosition.y, 15.0f);
}

}  // namespace
