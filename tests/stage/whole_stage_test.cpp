// Every stage of the generated pack runs from its start to the results screen.
#include "screens/screens.h"
#include "stage_fixture.h"

namespace stage_test {
namespace {

// One song per test, so that the songs run side by side.
class PackStageTest : public zt_test::GameFixture, public ::testing::WithParamInterface<int> {
 protected:
  std::string ResourceRoot() const override { return ZT_TEST_RESOURCES; }
};

TEST_P(PackStageTest, EveryStageReachesItsEndShutterAndResults) {
  StartUp();
  const int song = GetParam();
  // The pack leaves slots 38 to 42 without a song.
  const bool empty = song >= 38 && song <= 42;
  int stages = 0;
  for (int dif = 0; dif < 3; ++dif) {
    if (!g::StageCanStart(song, dif)) continue;
    ++stages;
    const std::string at = "stage " + std::to_string(song * 10 + dif);
    g::songpointer = song;
    g::difpointer = dif;
    g::LoadFile();
    g::MenuOff();
    g::GlStageStartInit();
    g::GlStageStart();
    ASSERT_EQ(g::MenuFlag, 0) << at;
    const int end = g::endstage[song];
    ASSERT_GT(end, 0) << at;
    int live = 0;
    for (const Obje& o : g::obje) live += o.onflag != 0;
    EXPECT_GT(live, 12) << at << ": records became pool objects";
    EXPECT_EQ(g::BGMsource->clip() ? g::BGMsource->clip()->path : "", "sound/bgm/song" + std::to_string(song)) << at;
    int ticks = 0;
    bool armed = false, stopped = false;
    while (g::MenuFlag == 0 && ticks < end + 1000) {
      Tick();
      ++ticks;
      if (g::stagetimemetero == end + 170) armed = g::closemeter == 1 && !g::StageMenu->activeSelf();
      if (g::stagetimemetero == end + 171) stopped = !g::BGMsource->isPlaying();
    }
    EXPECT_TRUE(armed) << at;
    EXPECT_TRUE(stopped) << at;
    ASSERT_EQ(g::MenuFlag, 2) << at;
    EXPECT_EQ(g::stagetimemetero, end + 180) << at;
    EXPECT_EQ(g::closemeter, 11) << at;
    Tick();  // the results' first screen tick
    EXPECT_EQ(g::MenuFlag, 2) << at;
  }
  if (empty) {
    EXPECT_EQ(stages, 0);
  } else {
    EXPECT_GE(stages, 2) << "song " << song;
  }
}

INSTANTIATE_TEST_SUITE_P(Songs, PackStageTest, ::testing::Range(0, 50));

}  // namespace
}  // namespace stage_test
