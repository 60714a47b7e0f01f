// Window, menu and HUD sprites: pulses, tilts, sways, gauges, HUD opacity, the lane-view
// items and the dialogue caption, and the menu flush.
#include <cmath>
#include <tuple>

#include "objects_fixture.h"
#include "progression/progression_state.h"
#include "rhythm/rhythm_state.h"
#include "screens/screens_state.h"
#include "shooter/shooter_state.h"

namespace objects_test {
namespace {

// Draws window slots through DrawFinal and compares the scale, angle, position, tint and frame
// that reach the scene with worked-out values. Draw fills a slot's record and flushes it; T and C
// then read the sprite side, while the returned record shows the scale the draw settled on. The
// rules depend on globals such as g::MenuFlag, where 0 is the stage, and the meters, so a test
// sets those before it calls Draw. Slots keep their state between draws within a test, which is
// why some tests put a colour or alpha back first.
class DrawWindow : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    // A group needs a sheet here before it is drawn: FrameShown compares sprite pointers against
    // g::sprr and gives -1 for an image it cannot find. The default 256 frames cover the highest
    // colour used, 200.
    GiveSheets({g::GWINDOWALL, g::GLISTALL, g::GFONTALL, g::GDIFNUM, g::GBOMB, g::GCHARA,
                g::GSERIFU, g::GBONUSBACK, g::GOTOGE, g::GTAMA});
    // Fixed clocks make the pulses and tilts repeatable. At 120 bpm one beat is 30 counts of
    // songtimemeter, so counts 0 and 30 must give the same pulse.
    g::bpm = 120;
    g::timemeterall = 500;
  }
  // Places a window sprite the way the screens do, and draws it.
  Obje& Draw(int n, int gr, int color, float sx = 1, float sy = 1, float x = 640, float y = 360) {
    g::SetObjeWindow(W(n), gr, color, x, y);
    g::SetObjeScale(W(n), sx, sy);
    // Flushes this one slot directly, without the activation step that MenuDraw performs, so the
    // result does not depend on onflag changes.
    g::obje[W(n)].DrawFinal();
    return g::obje[W(n)];
  }
  // T hands out a reference to the live transform, while C returns a copy; a test that wants to
  // preset a colour has to write through Ren instead.
  static platform::Transform& T(int n) { return Spr(W(n)).transform; }
  static platform::Color C(int n) { return Ren(W(n)).color; }
};

void ExpectColor(const platform::Color& got, const platform::Color& want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 1e-5) << what;
  EXPECT_NEAR(got.g, want.g, 1e-5) << what;
  EXPECT_NEAR(got.b, want.b, 1e-5) << what;
  EXPECT_NEAR(got.a, want.a, 1e-5) << what;
}

TEST_F(DrawWindow, ClosePanelsShowTheirScaleMirroredOnScreensAndInTheStage) {
  for (int menu : {1, 0}) {
    g::MenuFlag = menu;
    Draw(117, g::GWINDOWALL, 68, 1.4f, 1.4f);
    // Negative scale on both axes turns the second panel by half a turn; the sign has to survive
    // the draw.
    Draw(118, g::GWINDOWALL, 68, -1.4f, -1.4f);
    EXPECT_EQ(T(117).localScale, (platform::Vec3{1.4f, 1.4f, 0})) << menu;
    EXPECT_EQ(T(118).localScale, (platform::Vec3{-1.4f, -1.4f, 0})) << menu;
    EXPECT_EQ(FrameShown(W(118), g::GWINDOWALL), 68);
  }
}

TEST_F(DrawWindow, SongSelectPulsesOnTheBeat) {
  g::MenuFlag = 1;
  struct Case {
    int songtimemeter;
    float pulse, pulse08;
  };
  // Both columns come from one phase k: pulse is 1 - k and pulse08 is 1 - 0.8k. At count 0, k is
  // 0.16, giving 0.84 and 0.872; at count 10, k is 0.5, giving 0.5 and 0.6.
  for (Case c : {Case{0, 0.84f, 0.872f}, Case{30, 0.84f, 0.872f}, Case{10, 0.5f, 0.6f}}) {
    g::songtimemeter = c.songtimemeter;
    for (int color : {51, 53, 57, 58, 59}) {
      Draw(20, g::GWINDOWALL, color);
      EXPECT_NEAR(C(20).a, c.pulse, 1e-5) << color;
    }
    for (int color : {62, 64}) {
      Draw(20, g::GWINDOWALL, color);
      EXPECT_NEAR(C(20).a, c.pulse08, 1e-5) << color;
    }
    Draw(21, g::GLISTALL, 51);
    EXPECT_NEAR(C(21).a, c.pulse, 1e-5);
  }
  // The list labels pulse every two beats, on every screen.
  g::songtimemeter = 0;  // Q = int(8.33 + 50) = 58
  for (int menu : {1, 3, 0}) {
    g::MenuFlag = menu;
    Draw(22, g::GLISTALL, 58);
    // With Q at 58 this is (100 - 46.4) / 100 = 0.536 on each of the three screens.
    EXPECT_NEAR(C(22).a, (100 - 0.8f * 58) / 100, 1e-5) << menu;
  }
  // Off song select the same colours are not pulsed.
  g::MenuFlag = 3;
  // Starts from opaque white, since the slot still holds 0.6 from the last pulsed draw and an
  // untouched colour could not be told from a pulsed one.
  Ren(W(20)).color = {1, 1, 1, 1};
  Draw(20, g::GWINDOWALL, 51);
  EXPECT_FLOAT_EQ(C(20).a, 1);
}

TEST_F(DrawWindow, ScreensTiltBurstsSwayKeepersAndTurnTheirDial) {
  for (int menu : {2, 3, 1}) {
    g::MenuFlag = menu;
    const float want[3] = {46.2f, 57.7f, 69.3f};
    for (int k = 0; k < 3; ++k) {
      Draw(119 + k, g::GBOMB, 170);
      // Drops whole turns, so an angle of 406.2 compares as 46.2. The tolerance of 0.06 allows for
      // expected values given to one decimal.
      const float tilt = std::fmod(T(119 + k).localEulerAngles.z, 360.0f);
      EXPECT_NEAR(tilt, menu == 1 ? 0 : want[k], 0.06) << menu << " W" << 119 + k;
    }
  }
  // Different sizes and opposite signs, so a sprite that follows the wrong one of the two values
  // shows up at once.
  g::shopyure1 = 4;
  g::shopyure2 = -6;
  struct Sway {
    int menu, color;
    float angle;
  };
  // Colours 30 to 32 follow shopyure2 and 28, 29 and 34 follow shopyure1. Colours 27 and 35 stay
  // upright, and so does 31 once the screen is 1 instead of 6.
  for (Sway s : {Sway{6, 31, -6}, Sway{6, 30, -6}, Sway{6, 32, -6}, Sway{6, 29, 4}, Sway{6, 28, 4},
                 Sway{6, 34, 4}, Sway{6, 35, 0}, Sway{6, 27, 0}, Sway{1, 31, 0}}) {
    g::MenuFlag = s.menu;
    Draw(100, g::GCHARA, s.color, 1.2f, 1.2f);
    EXPECT_FLOAT_EQ(T(100).localEulerAngles.z, s.angle) << s.menu << "/" << s.color;
    EXPECT_EQ(T(100).localScale, (platform::Vec3{1.2f, 1.2f, 0}));
  }
  g::MenuFlag = 8;
  // Written before Draw, so the placing call inside it has to leave w alone for the 75 degrees to
  // reach the transform.
  g::obje[W(30)].w = 75;
  Draw(30, g::GWINDOWALL, 95);
  EXPECT_FLOAT_EQ(T(30).localEulerAngles.z, 75);
}

TEST_F(DrawWindow, CaptionTextFollowsTheLanguage) {
  for (int lang : {0, 1}) {
    g::Genngo = lang;
    Draw(128, g::GSERIFU, 4, 0.9f, 0.9f);
    // Colour 4 maps to frame 34, which is 30 further on, when Genngo is 0, and to frame 4 itself
    // when it is 1.
    EXPECT_EQ(FrameShown(W(128), g::GSERIFU), lang == 0 ? 34 : 4);
  }
}

TEST_F(DrawWindow, StageDigitsTakeTheirSlotsScaleAndTheHudOpacity) {
  g::pmalphaf = 0.5f;
  g::combo = 0;
  g::combometerr = 4;
  struct Case {
    int n;
    float scale, alpha;
  };
  // Slots 7 to 58 in this table replace the requested scale of 2, while slot 60 keeps it. Alpha
  // has three sources: pmalphaf gives 0.5, the combo digits 43 and 46 get 0.75 from combometerr 4,
  // and slots 55 to 60 show the record's own 0.3.
  const Case cases[] = {{7, 0.5f, 0.5f},   {28, 0.5f, 0.5f},  {30, 1.05f, 0.5f}, {37, 1.05f, 0.5f},
                        {43, 3.9f, 0.75f}, {46, 3.9f, 0.75f}, {55, 1.4f, 0.3f},  {58, 1.4f, 0.3f},
                        {60, 2.0f, 0.3f}};
  for (int menu : {0, 1}) {
    g::MenuFlag = menu;
    for (const Case& c : cases) {
      // Set for each slot, including those that must ignore it, so that a mix-up of alpha sources
      // gives a wrong number.
      g::obje[W(c.n)].alpha = 0.3f;
      Obje& o = Draw(c.n, g::GFONTALL, 7, 2.0f, 2.0f);
      EXPECT_FLOAT_EQ(o.scalex, c.scale) << "W" << c.n;
      EXPECT_NEAR(C(c.n).a, c.alpha, 1e-6) << "W" << c.n;
      EXPECT_EQ(FrameShown(W(c.n), g::GFONTALL), 7);
    }
  }
  // A running combo shows its digits fully opaque, whatever pmalphaf and combometerr hold.
  g::combo = 3;
  Draw(44, g::GFONTALL, 1);
  EXPECT_FLOAT_EQ(C(44).a, 1);
  g::MenuFlag = 6;  // the shop lays its digits out itself
  // Unequal factors prove that both axes pass through unchanged and are not swapped.
  Obje& shop = Draw(7, g::GFONTALL, 2, 0.8f, 0.7f);
  EXPECT_FLOAT_EQ(shop.scalex, 0.8f);
  EXPECT_FLOAT_EQ(shop.scaley, 0.7f);
}

TEST_F(DrawWindow, AutoViewHidesTheHudButItsCornerPlates) {
  g::autoviewpointer = 1;
  g::pmalphaf = 0;
  // A scale of 3 is requested on purpose: the corner plates must come out at scale 1 and alpha 1
  // although pmalphaf is 0.
  Draw(0, g::GWINDOWALL, 0, 3, 3);
  Draw(1, g::GWINDOWALL, 1, 3, 3);
  Draw(2, g::GWINDOWALL, 2);
  Draw(10, g::GFONTALL, 4);
  Draw(6, g::GLISTALL, 0);
  EXPECT_FLOAT_EQ(C(0).a, 1);
  EXPECT_FLOAT_EQ(C(1).a, 1);
  EXPECT_EQ(T(1).localScale, (platform::Vec3{1, 1, 0}));
  EXPECT_FLOAT_EQ(C(2).a, 0);
  EXPECT_FLOAT_EQ(C(10).a, 0);
  EXPECT_FLOAT_EQ(C(6).a, 0);
  // With the auto view off, the same plate goes back to following pmalphaf.
  g::autoviewpointer = 0;
  g::pmalphaf = 0.25f;
  Draw(0, g::GWINDOWALL, 0);
  EXPECT_FLOAT_EQ(C(0).a, 0.25f);
}

TEST_F(DrawWindow, GaugesFollowLifeDamageAndHyper) {
  g::pmalphaf = 0.5f;
  g::slifemeter = 0.5f;
  Obje& life = Draw(2, g::GWINDOWALL, 2);
  // The width is 3.37 times the life meter, so half life gives 1.685; the requested scale of 1 is
  // ignored.
  EXPECT_FLOAT_EQ(life.scalex, 1.685f);
  EXPECT_FLOAT_EQ(life.scaley, 1.15f);
  ExpectColor(C(2), {1, 0.2f, 0, 0.5f}, "life fill");
  Draw(3, g::GWINDOWALL, 3);
  ExpectColor(C(3), {1, 1, 1, 0.5f}, "life frame");

  struct Dps {
    float m;
    int st;
    platform::Color color;
  };
  // The fill runs through blue, teal and orange to red as the meter rises. At 0.8 its green also
  // depends on stagetimemeter, about 0.68 at count 5 and 0.23 at count 1, and at 1.0 it is gone.
  // Alpha is pmalphaf throughout.
  const Dps fills[] = {{0.1f, 0, {0, 0.4f, 1, 0.5f}},      {0.3f, 0, {0.2f, 1, 0.8f, 0.5f}},
                       {0.6f, 0, {1, 0.6f, 0, 0.5f}},      {0.8f, 5, {1, 0.75f / 1.1f, 0, 0.5f}},
                       {0.8f, 1, {1, 0.25f / 1.1f, 0, 0.5f}}, {1.0f, 8, {1, 0, 0, 0.5f}}};
  for (const Dps& d : fills) {
    g::sdpsmeter = d.m;
    g::stagetimemeter = d.st;
    Obje& fill = Draw(4, g::GWINDOWALL, 2);
    ExpectColor(C(4), d.color, "dps fill");
    EXPECT_FLOAT_EQ(fill.scalex, d.m * 3.76f);
    EXPECT_FLOAT_EQ(fill.scaley, 1.25f);
  }
  g::hypermeter = 100;
  // The hyper bar must not follow this value: it stays at 0.94, a quarter of 3.76. The frame drawn
  // after the loop does follow it, with 0.3 * 3.76 = 1.128.
  g::sdpsmeter = 0.3f;
  struct Blink {
    int st;
    float r;
  };
  for (Blink b : {Blink{3, 0.25f}, Blink{15, 0.75f}, Blink{24, 0}}) {
    g::stagetimemeter = b.st;
    Obje& hyper = Draw(39, g::GWINDOWALL, 4);
    EXPECT_FLOAT_EQ(hyper.scalex, 0.94f);
    // The blink factor multiplies the HUD opacity, so count 3 gives 0.5 * 0.25 = 0.125.
    EXPECT_NEAR(C(39).a, 0.5f * b.r, 1e-6) << b.st;
  }
  Obje& frame = Draw(5, g::GWINDOWALL, 3);
  EXPECT_FLOAT_EQ(frame.scalex, 0.3f * 3.76f);
  ExpectColor(C(5), {1, 1, 1, 0.5f}, "dps frame");
}

TEST_F(DrawWindow, LaneViewItemsFadeTiltAndFollowTheSubCamera) {
  struct Fade {
    int meter;
    float alpha;
  };
  // Alpha rises as meter / 40 and stops at 0.7, which is reached at 28. From bignumber on the quad
  // is invisible again.
  for (Fade f : {Fade{0, 0}, Fade{20, 0.5f}, Fade{28, 0.7f}, Fade{40, 0.7f},
                 Fade{g::bignumber, 0}, Fade{g::bignumber + 3, 0}}) {
    g::subcamerameter = f.meter;
    Obje& quad = Draw(48, g::GWINDOWALL, 5, 50, 7);
    EXPECT_NEAR(C(48).a, f.alpha, 1e-6) << f.meter;
    EXPECT_FLOAT_EQ(quad.scalex, 50);
  }
  // Drawn first before the sub camera is assigned here, then again from the same record, so the
  // change in position comes from the camera alone.
  Obje& mark = Draw(50, g::GWINDOWALL, 8, 2, 2, 300, 100);
  mark.alpha = 0.4f;
  mark.DrawFinal();
  EXPECT_FLOAT_EQ(C(50).a, 0.4f);
  EXPECT_FLOAT_EQ(mark.scalex, 2);
  platform::SceneObject* cam = platform::scene().Create("SubCamera");
  cam->transform.localPosition = {60, -14.2f, -4.8f};
  g::subcamera = cam;
  mark.DrawFinal();
  // The x value is the record's 300 shifted by 6000 pixels, while y hangs 2.5 units above the
  // camera at -11.7 and ignores the record's 100.
  EXPECT_NEAR(T(50).localPosition.x, g::repx(6300), 1e-5);
  EXPECT_NEAR(T(50).localPosition.y, -14.2f + 2.5f, 1e-5);
  EXPECT_EQ(T(50).localEulerAngles, (platform::Vec3{-47, 0, 0}));
  EXPECT_FLOAT_EQ(Draw(60, g::GWINDOWALL, 92, 3, 4).scalex, 3);
  EXPECT_FLOAT_EQ(Draw(61, g::GWINDOWALL, 40, 3, 4).scalex, 1);

  // Unlike the mark above, this digit keeps its own y and takes only the 6000 pixel shift and the
  // tilt.
  Draw(45, g::GFONTALL, 3, 1, 1, 400, -1500);
  EXPECT_NEAR(T(45).localPosition.x, g::repx(6400), 1e-5);
  EXPECT_NEAR(T(45).localPosition.y, g::repy(-1500), 1e-5);
  EXPECT_EQ(T(45).localEulerAngles, (platform::Vec3{-47, 0, 0}));
}

TEST_F(DrawWindow, TheJudgementWordPopsInAndFadesOut) {
  g::HannteiFlag = 2;
  g::judgemeter = 30;
  struct Case {
    int h;
    float sx, sy, alpha;
  };
  // The word starts at 1.12 by 1.5 and shrinks evenly to its normal size at 12. After 22 it loses
  // an eighth per count: 25 gives 1 - 3/8 = 0.625. Alpha is not clamped, so 34 gives -0.5.
  for (Case c : {Case{0, 1.12f, 1.5f, 1}, Case{6, 1.06f, 1.25f, 1}, Case{12, 1, 1, 1},
                 Case{22, 1, 1, 1}, Case{25, 1, 1, 0.625f}, Case{30, 1, 1, 0}, Case{34, 1, 1, -0.5f}}) {
    g::hannteimeter = c.h;
    Obje& word = Draw(42, g::GOTOGE, 200, 2, 2, 640, -1600);
    EXPECT_NEAR(word.scalex, 2 * c.sx, 1e-5) << c.h;
    EXPECT_NEAR(word.scaley, 2 * c.sy, 1e-5) << c.h;
    EXPECT_NEAR(C(42).a, c.alpha, 1e-6) << c.h;
    // Colour 200 of GOTOGE does not pick a frame of that sheet; with HannteiFlag at 2 the picture
    // is frame 3 of GLISTALL.
    EXPECT_EQ(FrameShown(W(42), g::GLISTALL), 3);
    EXPECT_EQ(T(42).localEulerAngles, (platform::Vec3{-47, 0, 0}));
    EXPECT_NEAR(T(42).localPosition.y, g::repy(-1600), 1e-5);  // not lowered by the judge line
    EXPECT_NEAR(T(42).localPosition.x, g::repx(6640), 1e-5);
  }
  // The lane lines show their own frame and stay on the line.
  Obje& line = Draw(40, g::GOTOGE, 4, 1, 1, 640, -1583);
  // A second draw from the same record must not move the line further, even with judgemeter still
  // at 30.
  line.DrawFinal();
  EXPECT_EQ(FrameShown(W(40), g::GOTOGE), 4);
  EXPECT_NEAR(T(40).localPosition.y, g::repy(-1583), 1e-5);
}

TEST_F(DrawWindow, HudLabelsFadeWithTheComboAndTheHud) {
  g::pmalphaf = 0.5f;
  g::combo = 0;
  g::combometerr = 12;
  struct Case {
    int n, color;
    float alpha;
  };
  // Three labels take pmalphaf, the combo label at 47 drops to 0.25 with combometerr at 12, and
  // slot 54 shows the record's own 0.7.
  for (Case c : {Case{6, 0, 0.5f}, Case{29, 1, 0.5f}, Case{38, 1, 0.5f}, Case{47, 9, 0.25f},
                 Case{54, 3, 0.7f}}) {
    g::obje[W(c.n)].alpha = 0.7f;
    Draw(c.n, g::GLISTALL, c.color, 1.5f, 1.5f);
    EXPECT_NEAR(C(c.n).a, c.alpha, 1e-6) << "W" << c.n;
  }
  Ren(W(29)).color = {1, 1, 1, 1};
  Draw(29, g::GLISTALL, 0);  // another colour is left as it was
  EXPECT_FLOAT_EQ(C(29).a, 1);
}

TEST_F(DrawWindow, TheCaptionRidesIntoTheLaneViewWithItsText) {
  // Draws the four caption parts with fixed offsets from the text at (300, 620), so the same
  // layout can be compared in each view.
  auto drawCaption = [&] {
    Draw(125, g::GCHARA, 3, 1, 1, 100, 600);
    Draw(126, g::GCHARA, 40, 1, 1, 150, 640);
    Draw(127, g::GBONUSBACK, 2, 1, 1, 300, 600);
    Draw(128, g::GSERIFU, 5, 1, 1, 300, 620);
  };
  g::subcameraonflag = 0;
  drawCaption();
  EXPECT_NEAR(T(125).localPosition.x, g::repx(100), 1e-5);
  EXPECT_NEAR(T(128).localPosition.y, g::repy(620), 1e-5);
  EXPECT_EQ(T(128).localEulerAngles, (platform::Vec3{0, 0, 0}));

  g::subcameraonflag = 1;
  drawCaption();
  const platform::Vec3 text = T(128).localPosition;
  EXPECT_NEAR(text.x, g::repx(6300), 1e-5);
  // The text's y becomes -2250 + 620 + 50 = -1580 pixels, which repy turns into 20.41 units.
  EXPECT_NEAR(text.y, g::repy(-2250 + 620 + 50), 1e-5);
  EXPECT_FLOAT_EQ(text.z, 0.5f);
  const float c = std::cos(-47 * 3.14159265f / 180), s = std::sin(-47 * 3.14159265f / 180);
  for (auto [n, x, y] : {std::tuple{125, 100.0f, 600.0f}, std::tuple{126, 150.0f, 640.0f},
                         std::tuple{127, 300.0f, 600.0f}}) {
    // Offsets from the text in world units, with y turned upward. The tilt splits the vertical
    // part between y and z: for slot 125 dx is -2 and dy is 0.2, which adds about 0.136 to y and
    // takes about 0.146 from z.
    const float dx = (x - 300) / 100, dy = (620 - y) / 100;
    EXPECT_NEAR(T(n).localPosition.x, text.x + dx, 1e-4) << n;
    EXPECT_NEAR(T(n).localPosition.y, text.y + dy * c, 1e-4) << n;
    EXPECT_NEAR(T(n).localPosition.z, text.z + dy * s, 1e-4) << n;
    EXPECT_EQ(T(n).localEulerAngles, (platform::Vec3{-47, 0, 0})) << n;
  }
  // On a screen the caption stays where it was placed.
  g::MenuFlag = 1;
  drawCaption();
  EXPECT_NEAR(T(128).localPosition.x, g::repx(300), 1e-5);
}

TEST_F(DrawWindow, TheMenuFlushCoversOnlyTheWindowSlots) {
  g::MenuFlag = 1;
  Obje& gone = Draw(3, g::GWINDOWALL, 1);
  // Active at the start of the tick and off now is the change that makes the flush hide a sprite.
  gone.onflagback = 1;
  gone.onflag = 0;
  Obje& tmpl = Draw(4, g::GWINDOWALL, 2);
  tmpl.data = 1;  // the menu flush draws it all the same
  // Cleared so that the frame seen after MenuDraw can only have come from the flush.
  Ren(W(4)).sprite = nullptr;
  Obje& waiting = Draw(5, g::GWINDOWALL, 3);
  waiting.onflag = 3;
  Ren(W(5)).sprite = nullptr;
  // An ordinary live bullet outside the window slots. It must stay hidden and without a picture,
  // as field slots are left to the general draw.
  Obje& field = Live(10, g::TTAMA, 117);
  field.frametimemeter = 50;
  g::MenuDraw();
  EXPECT_FALSE(Spr(W(3)).activeSelf());
  EXPECT_EQ(FrameShown(W(4), g::GWINDOWALL), 2);
  EXPECT_EQ(Ren(W(5)).sprite, nullptr);
  EXPECT_FALSE(Spr(10).activeSelf());
  EXPECT_EQ(Ren(10).sprite, nullptr);
}

}  // namespace
}  // namespace objects_test
