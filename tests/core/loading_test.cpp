// The loading screen: resource loads and warm-ups on their ticks, the splash, the hand-over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/g.h"
#include "core/loading.h"
#include "core/resource_tables.h"
#include "support/game_fixture.h"
#include "objects/obje.h"
#include "support/sound_recorder.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_sound::SEName;
using testing_sound::VoiceName;

// A two-pixel PNG: enough for a sheet whose frames the test names.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x42, 0xff, 0x01, 0x0f, 0xf9, 0x03, 0xfd, 0x85,
    0x11, 0x99, 0x76, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60,
    0x82};

// The parent directories are made first because an ofstream does not create them. The stream is a
// temporary, so the file is flushed and closed before the function returns.
void WriteFile(const fs::path& f, const std::string& text) {
  fs::create_directories(f.parent_path());
  std::ofstream(f, std::ios::binary) << text;
}

void WriteSheet(const fs::path& root, const std::string& path, const std::string& frameName) {
  // The size is passed explicitly because the image bytes contain zeros, at which a plain C-string
  // conversion would stop.
  WriteFile(root / (path + ".png"), std::string(reinterpret_cast<const char*>(kPng), sizeof kPng));
  WriteFile(root / (path + ".json"),
            R"([{"x":0,"y":0,"w":1,"h":1,"px":0.5,"py":0.5,"name":")" + frameName + R"("}])");
}

// A few resources of every kind the schedule loads, removed when the test program ends.
const fs::path& TestPack() {
  // Built on the first call and shared by the tests after that. The directory has to be declared
  // before root, whose initialiser asks it for its path.
  static const zt_test::TempDir dir;
  static const fs::path root = [] {
    const fs::path r = dir.path();
    WriteSheet(r, "png/window/titleall", "titleall");
    WriteSheet(r, "png/window/moveall", "moveall");
    WriteSheet(r, "png/char/girl/zakoall", "zakoall");
    WriteSheet(r, "png/window/otoge", "otoge");
    WriteFile(r / "shader/mat1.json", R"({"blend":"normal"})");
    WriteFile(r / "shader/add.json", R"({"blend":"additive"})");
    for (const char* clip : {"sound/voice/zako/zako150", "sound/voice/zako/zako09",
                             "sound/voice/tirra/count/bpm93", "sound/se/system/decide",
                             "sound/voice/tirra/run/run00", "sound/voice/tirra/run/run55",
                             "sound/se/system/mclose", "sound/bgm/clear2", "sound/se/system/shop"}) {
      testing_sound::WriteWav(r, clip, 0.1);
    }
    return r;
  }();
  return root;
}

class Loading : public zt_test::GameFixture {
 protected:
  std::string ResourceRoot() const override { return TestPack().string(); }

  // Runs steps until the loading screen's routine has run for tick t.
  void RunTo(int t) {
    // Time only moves forward: if tick t has already passed, the loop does nothing, so a test must
    // ask for its ticks in ascending order. The loop also ends when the screen changes from 11,
    // which keeps an early hand-over from looping forever.
    if (g::MenuFlag == 2) StartUp();
    while (g::MenuFlag == 11 && g::menutimemeter < t) Tick(1);
  }
  // Window slots are counted from SPR2D_WINDOW. The integer color read through W is the frame
  // number within the sheet gr; opacity is kept in the renderer and is read with Alpha.
  const Obje& W(int windowSlot) { return g::obje[g::SPR2D_WINDOW + windowSlot]; }
  float Alpha(int windowSlot) { return g::renderer[g::SPR2D_WINDOW + windowSlot]->color.a; }
};

// An empty group gives "", so the same comparison can show that a sheet is not loaded yet and,
// later, which one arrived.
std::string FrameName(int group) {
  return g::sprr[group].empty() ? "" : g::sprr[group][0]->name;
}

TEST_F(Loading, LoadsEachResourceOnItsTick) {
  StartUp();
  EXPECT_EQ(FrameName(g::GOTOGE), "otoge") << "loaded by the start-up";
  // Most loads are checked in pairs, one tick before and on the tick itself. Empty at 17 and
  // filled at 18 pins the load to tick 18, not merely to some time before it.
  RunTo(17);
  EXPECT_EQ(FrameName(g::GTITLEALL), "");
  RunTo(18);
  EXPECT_EQ(FrameName(g::GTITLEALL), "titleall");
  RunTo(53);
  EXPECT_EQ(g::mat1, nullptr);
  EXPECT_EQ(FrameName(30), "");
  RunTo(54);
  ASSERT_NE(g::matadd, nullptr);
  // The additive blend can be told from the normal one in mat1.json, so this shows that each
  // material was read from its own description.
  EXPECT_EQ(g::matadd->blend, platform::Material::Blend::Additive);
  ASSERT_NE(g::mat1, nullptr);
  EXPECT_EQ(FrameName(30), "moveall");
  RunTo(56);
  EXPECT_EQ(FrameName(30), "moveall");
  EXPECT_EQ(FrameName(g::GMOVEALL), "moveall");
  RunTo(57);
  EXPECT_EQ(FrameName(g::GZAKO), "zakoall") << "group 30 is replaced at tick 57";
  EXPECT_EQ(FrameName(g::GMOVEALL), "moveall");
  RunTo(60);
  EXPECT_EQ(g::Voice[g::VMCOUNT][93], nullptr);
  RunTo(61);
  ASSERT_NE(g::Voice[g::VMCOUNT][93], nullptr);
  // The index is the number in the file name, here 93. Index 4 stays null below; the test pack
  // holds no count clip but bpm93.
  EXPECT_EQ(g::Voice[g::VMCOUNT][93]->path, "sound/voice/tirra/count/bpm93");
  EXPECT_EQ(g::Voice[g::VMCOUNT][4], nullptr);
  // A batch is as large as its table says: all 56 clips of the running lines in one tick.
  RunTo(77);
  EXPECT_EQ(g::Voice[g::VMRUN][55], nullptr);
  RunTo(78);
  EXPECT_NE(g::Voice[g::VMRUN][0], nullptr);
  EXPECT_NE(g::Voice[g::VMRUN][55], nullptr);
  RunTo(97);
  // The file number is padded to two digits, so index 9 comes from zako09, while index 150 uses
  // its three digits as they are.
  ASSERT_NE(g::Voice[g::VZAKO][9], nullptr);
  EXPECT_EQ(g::Voice[g::VZAKO][9]->path, "sound/voice/zako/zako09");
  RunTo(101);
  EXPECT_EQ(g::Voice[g::VZAKO][150], nullptr);
  RunTo(102);
  EXPECT_NE(g::Voice[g::VZAKO][150], nullptr);
  RunTo(113);
  EXPECT_EQ(g::NSE[g::WSYSTEM][g::WDECIDE], nullptr);
  RunTo(114);
  ASSERT_NE(g::NSE[g::WSYSTEM][g::WCLOSE], nullptr);
  EXPECT_EQ(g::NSE[g::WSYSTEM][g::WCLOSE]->path, "sound/se/system/mclose");
  EXPECT_NE(g::NSE[g::WSYSTEM][g::WDECIDE], nullptr);
  RunTo(116);
  EXPECT_NE(g::BGMLoaded[0], nullptr);
  EXPECT_EQ(g::BGMLoaded[3], nullptr);
  RunTo(117);
  EXPECT_NE(g::BGMLoaded[3], nullptr);
}

TEST_F(Loading, WarmUpsTouchEveryIndexOfTheirRangesAndSpareTheLastChannels) {
  RunTo(117);
  // The clips are installed after tick 117 because the loads checked in the previous test run up
  // to then and would otherwise mix with the named ones.
  testing_sound::InstallNamedClips();
  // Taken before the warm-up tick: afterwards nseback must equal this old channel number, while
  // nsenum points at the channel that holds the last clip touched.
  const int nse = g::nsenum;
  RunTo(118);
  EXPECT_EQ(g::nseback, nse);
  EXPECT_EQ(g::NSEsources[g::nsenum]->clip()->path, SEName(g::WSHOT, g::WKINN));
  const int voice = g::voicenum;
  RunTo(120);
  EXPECT_EQ(g::voicenumback, voice);
  EXPECT_EQ(g::VoiceSources[g::voicenum]->clip()->path, VoiceName(g::VMCOUNT, 93));
  RunTo(137);
  EXPECT_EQ(g::VoiceSources[g::voicenum]->clip()->path, VoiceName(g::VMRUN, 50));
  for (const auto& clip : testing_sound::SoundRecorder::Clips(testing_sound::Bus::Voice)) {
    for (int i = 51; i <= 55; ++i) EXPECT_NE(clip, VoiceName(g::VMRUN, i));
  }
  RunTo(138);
  EXPECT_EQ(g::backaudio, "sound/bgm/song0s");
  RunTo(161);
  EXPECT_EQ(g::BGMsource->clip()->path, "bgm:1");
  RunTo(162);
  EXPECT_EQ(g::BGMsource->clip()->path, "bgm:3");
  RunTo(163);
  EXPECT_EQ(g::NSEsources[g::nsenum]->clip()->path, SEName(g::WSYSTEM, g::WLONGOUT));
  EXPECT_TRUE(testing_sound::SoundRecorder::Sounding().empty()) << "warm-ups are silent";
}

TEST_F(Loading, SongSelectIsDrawnOnceAndTheTitleIsPrimedHidden) {
  RunTo(141);
  // One song-select frame moves backx by -2. It is 0 at tick 141, -2 at 142 and still -2 at 172,
  // so exactly one frame was drawn.
  EXPECT_FLOAT_EQ(g::backx, 0);
  RunTo(142);
  EXPECT_FLOAT_EQ(g::backx, -2) << "one song-select frame";
  bool titleShownDuringClick = false;
  int screenDuringClick = -1;
  // The listener records the state at the moment of the click, because the title menu is hidden
  // again before the tick ends. The starting values false and -1 make the checks fail if no click
  // happens.
  g::buttonstart->button->onClick.push_back([&] {
    titleShownDuringClick = g::Menu3->activeSelf();
    screenDuringClick = g::MenuFlag;
  });
  RunTo(143);
  EXPECT_TRUE(titleShownDuringClick);
  EXPECT_EQ(screenDuringClick, 11);
  EXPECT_FALSE(g::Menu3->activeSelf());
  RunTo(172);
  EXPECT_FLOAT_EQ(g::backx, -2);
}

TEST_F(Loading, HandsOverToTheTitleAtTick173) {
  RunTo(172);
  EXPECT_EQ(g::MenuFlag, 11);
  // With no close running, the hand-over must come from the tick count alone, and the meter must
  // still be 0 afterwards.
  g::closemeter = 0;
  Tick(1);
  EXPECT_EQ(g::MenuFlag, 3);
  EXPECT_EQ(g::menutimemeter, 0);
  EXPECT_EQ(g::closemeter, 0);
  EXPECT_DOUBLE_EQ(app().maxFrameDelta(), 3.0);
  // The splash of the hand-over tick is the opening, under a full cover.
  EXPECT_EQ(W(10).gr, g::GOTOGE);
  EXPECT_EQ(W(10).color, 20);
  EXPECT_EQ(W(10).onflag, 1);
  EXPECT_FLOAT_EQ(Alpha(12), 1.0f);
  EXPECT_EQ(W(19).onflag, 0) << "the hand-over killed the rest of the splash";
  Tick(1);
  EXPECT_EQ(g::menutimemeter, 1) << "the title's own first tick";
}

// Splash samples: cover, opening, progress bar, portraits, runner and banner pages.
TEST_F(Loading, SplashFollowsItsTimelines) {
  RunTo(1);
  // The cover changes by 1/16 a tick: 15/16 at tick 1 and 0 at 16. From 20 it rises to 8/16 at 28
  // and 1 at 36, then falls again to 8/16 at 44 and 0 at 52.
  EXPECT_FLOAT_EQ(Alpha(12), 15.0f / 16.0f);
  EXPECT_EQ(W(10).gr, g::GOTOGE);
  EXPECT_FLOAT_EQ(W(10).sx, 41);
  EXPECT_EQ(W(11).color, 27);
  EXPECT_FLOAT_EQ(W(11).py, 340);
  for (int t = 16; t <= 19; ++t) {
    RunTo(t);
    EXPECT_FLOAT_EQ(Alpha(12), 0) << t;
  }
  RunTo(28);
  EXPECT_FLOAT_EQ(Alpha(12), 0.5f);
  RunTo(36);
  // The sheets are already exchanged at tick 36, when the cover is fully opaque, so the change is
  // not seen.
  EXPECT_EQ(W(10).gr, g::GTITLEALL);
  EXPECT_EQ(W(10).color, 0);
  EXPECT_FLOAT_EQ(W(10).sx, 1.3334f);
  EXPECT_EQ(W(11).gr, g::GCHARABOSS);
  EXPECT_EQ(W(11).color, 18);
  EXPECT_FLOAT_EQ(W(11).py, 613);
  EXPECT_FLOAT_EQ(Alpha(12), 1.0f);
  EXPECT_FLOAT_EQ(W(13).sx, 0);
  EXPECT_FLOAT_EQ(W(25).px, 100);
  RunTo(44);
  EXPECT_FLOAT_EQ(Alpha(12), 0.5f);
  RunTo(52);
  EXPECT_FLOAT_EQ(Alpha(12), 0);

  RunTo(58);
  // A segment grows by tenths of 35.32: five tenths at tick 58, full by 72. At tick 100 the third
  // segment stands at seven tenths.
  EXPECT_FLOAT_EQ(W(13).sx, 5 * 35.32f / 10);
  EXPECT_FLOAT_EQ(W(14).sx, 0);
  RunTo(62);
  EXPECT_FLOAT_EQ(W(25).px, 1045);
  EXPECT_EQ(W(25).color, 3);
  RunTo(63);
  EXPECT_FLOAT_EQ(W(25).px, 1150);
  EXPECT_EQ(W(25).color, 5);
  EXPECT_EQ(W(19).color, 12);
  EXPECT_FLOAT_EQ(W(19).py, 690);
  // Slot 19 shows the current picture and slot 20 brings in the next. With n ticks since the turn,
  // slot 20 stands at 690 - (10 - n)² / 2 with alpha n / 10: 640 and 0 at tick 63, 689.5 and 0.9
  // at 72. At 73 slot 19 takes over frame 13 and slot 20 is hidden again.
  EXPECT_FLOAT_EQ(Alpha(19), 1);
  EXPECT_EQ(W(20).color, 13);
  EXPECT_FLOAT_EQ(W(20).py, 640);
  EXPECT_FLOAT_EQ(Alpha(20), 0);
  EXPECT_EQ(W(30).color, 0);
  EXPECT_FLOAT_EQ(W(30).px, 310);
  EXPECT_EQ(W(46).color, 8);
  EXPECT_FLOAT_EQ(W(46).px, 510);
  EXPECT_FLOAT_EQ(W(53).py, 325);
  RunTo(65);
  // Banners are 215 apart. Two ticks into the turn, page A has moved left by 2 * 2² = 8 and page B
  // is still 2 * 8² = 128 to the right of its place.
  EXPECT_FLOAT_EQ(W(33).px, 310 + 3 * 215 - 8);
  EXPECT_FLOAT_EQ(Alpha(33), 0.8f);
  EXPECT_FLOAT_EQ(Alpha(41), 0.8f) << "a banner's frame takes the banner's alpha";
  EXPECT_EQ(W(41).gr, g::GLISTALL);
  EXPECT_EQ(W(41).color, 61);
  EXPECT_FLOAT_EQ(W(49).px, 310 + 3 * 215 + 128);
  RunTo(68);
  EXPECT_FLOAT_EQ(W(25).px, -50);
  RunTo(72);
  EXPECT_FLOAT_EQ(W(20).py, 689.5f);
  EXPECT_FLOAT_EQ(Alpha(20), 0.9f);
  EXPECT_FLOAT_EQ(W(13).sx, 35.32f);
  // The slot's placement stamp is kept so that the check at tick 80 can tell a segment left alone
  // from one placed again at the same width.
  const int placedAt = W(13).frametimemeter;
  RunTo(73);
  EXPECT_FLOAT_EQ(W(25).px, 100);
  EXPECT_EQ(W(19).color, 13);
  EXPECT_FLOAT_EQ(Alpha(19), 1);
  EXPECT_FLOAT_EQ(Alpha(20), 0);
  EXPECT_EQ(W(30).color, 8) << "after a turn page A shows the new content";
  EXPECT_FLOAT_EQ(Alpha(46), 0);
  RunTo(80);
  EXPECT_EQ(W(13).frametimemeter, placedAt) << "a full segment is no longer placed";
  RunTo(100);
  EXPECT_FLOAT_EQ(W(13).sx, 35.32f);
  EXPECT_FLOAT_EQ(W(14).sx, 35.32f);
  EXPECT_FLOAT_EQ(W(15).sx, 7 * 35.32f / 10);
  RunTo(143);
  EXPECT_EQ(W(34).color, 36) << "content C4 skips frames 37 to 42";
  RunTo(147);
  EXPECT_EQ(W(50).color, 50);
  RunTo(166);
  EXPECT_EQ(W(19).color, 17);
  // Three ticks into a later turn the outgoing picture has dropped by 3² / 2 = 4.5 and faded to
  // 0.7. Slot 20 stands 7² / 2 = 24.5 short of its place and stays hidden, as does page B.
  EXPECT_FLOAT_EQ(W(19).py, 694.5f);
  EXPECT_FLOAT_EQ(Alpha(19), 0.7f);
  EXPECT_FLOAT_EQ(W(20).py, 690 - 24.5f);
  EXPECT_FLOAT_EQ(Alpha(20), 0);
  EXPECT_FLOAT_EQ(W(25).px, 1240);
  EXPECT_FLOAT_EQ(W(30).px, 310 - 18);
  EXPECT_FLOAT_EQ(Alpha(46), 0);
}

TEST_F(Loading, ACloseStartedWhileLoadingHandsOverAtTen) {
  RunTo(20);
  g::closemeter = 1;
  g::closetype = 0;
  RunTo(21);
  // The close meter gains one a tick: 2 at tick 21, 9 at tick 28. The next tick reaches 10 and
  // hands over, and leaves the meter at 12.
  EXPECT_EQ(g::closemeter, 2);
  EXPECT_FLOAT_EQ(W(117).px, 848);
  EXPECT_FLOAT_EQ(W(117).py, 8);
  EXPECT_FLOAT_EQ(W(118).sx, -1.4f);
  RunTo(28);
  EXPECT_EQ(g::MenuFlag, 11);
  Tick(1);  // count 10
  EXPECT_EQ(g::MenuFlag, 3);
  EXPECT_EQ(g::closemeter, 12);
  Tick(1);
  EXPECT_EQ(g::menutimemeter, 2501) << "the title entered through the close skips its intro";
}

}  // namespace
