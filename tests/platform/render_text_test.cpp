// Text labels and input fields drawn over the sprites.
#include "render_fixture.h"

namespace zt_test {
namespace {

using platform::Color;
using Align = platform::TextLabelWidget::Align;

const Color kWhite{1, 1, 1, 1};

bool IsLit(const Rgb& c) { return c.r > 100 || c.g > 100 || c.b > 100; }
bool IsReddish(const Rgb& c) { return c.r > 100 && c.g < 40 && c.b < 40; }

class TextTest : public RenderTest {};

TEST_F(TextTest, LabelIsDrawnInsideItsRectInItsColour) {
  // Rect centred on the display (457, 257), 300 x 60 display pixels: on the frame
  // x 429.8 .. 850.2, top edge at y 318.2.
  AddLabel("Zanterova", {457, 257}, {300, 60}, 30, kRed);
  Draw();
  const Box b = Find(IsLit);
  ASSERT_FALSE(b.empty());
  EXPECT_TRUE(Find([](const Rgb& c) { return IsLit(c) && !IsReddish(c) && c.g > 60; }).empty());
  EXPECT_GE(b.x0, 429);
  EXPECT_LE(b.x0, 436);   // left aligned, allowing the first glyph's bearing
  EXPECT_LE(b.x1, 851);
  EXPECT_GE(b.y0, 318);
  EXPECT_LE(b.y0, 332);   // hangs from the top edge
  EXPECT_GT(b.height(), 20);   // 42 frame pixels per line, capitals are at least half
}

TEST_F(TextTest, AlignmentFollowsTheWidget) {
  struct Case {
    Align align;
    double x0Min, x0Max, x1Min, x1Max;
  } cases[] = {
      {Align::Left, 429, 436, 0, 851},
      {Align::Right, 429, 851, 843, 851},
      {Align::Center, 429, 851, 0, 851},
  };
  for (const Case& c : cases) {
    NewScene();
    AddLabel("ABC", {457, 257}, {300, 60}, 30, kWhite, c.align);
    Draw();
    const Box b = Find(IsLit);
    SCOPED_TRACE(int(c.align));
    ASSERT_FALSE(b.empty());
    EXPECT_GE(b.x0, c.x0Min);
    EXPECT_LE(b.x0, c.x0Max);
    EXPECT_GE(b.x1, c.x1Min);
    EXPECT_LE(b.x1, c.x1Max);
    if (c.align == Align::Center) {
      EXPECT_NEAR((b.x0 + b.x1) / 2.0, 640, 4);
    }
  }
}

TEST_F(TextTest, DisplayPixelsAreScaledOntoTheFrame) {
  // Pivot at the rect's bottom left, at display (100, 100): frame x 140, the top edge of
  // the 40 pixel tall rect at 720 - 140 * 1.4 = 524.
  platform::SceneObject* o = AddLabel("H", {100, 100}, {200, 40}, 20, kWhite);
  o->rect->pivot = {0, 0};
  Draw();
  const Box b = Find(IsLit);
  ASSERT_FALSE(b.empty());
  EXPECT_GE(b.x0, 140);
  EXPECT_LE(b.x0, 146);
  EXPECT_GE(b.y0, 524);
  EXPECT_LE(b.y0, 536);
  // A font size of 20 display pixels is 28 frame pixels: a capital is about 20 tall.
  EXPECT_NEAR(b.height(), 20, 4);
}

TEST_F(TextTest, LinesBreakAtLineBreaksAndUtf8IsDrawn) {
  AddLabel("H", {457, 400}, {300, 60}, 20, kWhite);
  Draw();
  const Box one = Find(IsLit);
  NewScene();
  AddLabel("H\nH\nH", {457, 400}, {300, 60}, 20, kWhite);
  Draw();
  const Box three = Find(IsLit);
  EXPECT_NEAR(three.width(), one.width(), 1);
  EXPECT_GT(three.height(), 2 * 28 + one.height() - 4);
  EXPECT_NEAR(three.count, 3 * one.count, one.count / 4);

  // Two different ideographs draw different shapes (a missing glyph draws the same box).
  NewScene();
  AddLabel("日", {457, 257}, {300, 60}, 30, kWhite);
  Draw();
  const Box sun = Find(IsLit);
  NewScene();
  AddLabel("語", {457, 257}, {300, 60}, 30, kWhite);
  Draw();
  const Box word = Find(IsLit);
  ASSERT_FALSE(sun.empty());
  ASSERT_FALSE(word.empty());
  EXPECT_GT(std::abs(word.count - sun.count), sun.count / 5);
}

TEST_F(TextTest, ChangedTextIsDrawnAnew) {
  platform::SceneObject* o = AddLabel("I", {457, 257}, {300, 60}, 30, kWhite);
  Draw();
  const Box before = Find(IsLit);
  o->text->text = "WWW";
  Draw();
  const Box after = Find(IsLit);
  EXPECT_GT(after.count, 3 * before.count);
  o->text->text = "I";
  Draw();
  EXPECT_EQ(Find(IsLit).count, before.count);
}

TEST_F(TextTest, TextGoesOverSpritesAndHiddenTextIsNotDrawn) {
  AddSprite(SolidSprite(kBlue, 600, 200), {0, 1, 0}, 1000);
  platform::SceneObject* panel = scene_->Create("panel");
  panel->rect = std::make_unique<platform::RectTransform>();
  platform::SceneObject* label = AddLabel("OK", {457, 257}, {300, 60}, 30, kWhite);
  label->SetParent(panel);
  auto white = [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  Draw();
  EXPECT_FALSE(Find(white).empty());

  panel->SetActive(false);
  Draw();
  EXPECT_TRUE(Find(white).empty());

  panel->SetActive(true);
  label->text->color.a = 0;
  Draw();
  EXPECT_TRUE(Find(white).empty());
}

TEST_F(TextTest, InputFieldShowsItsTextInItsLabelsStyle) {
  platform::SceneObject* o = AddLabel("placeholder", {457, 257}, {300, 60}, 30, kRed);
  o->inputField = std::make_unique<platform::InputFieldWidget>();
  o->inputField->text = "WWW";
  Draw();
  const Box typed = Find(IsReddish);
  ASSERT_FALSE(typed.empty());
  o->inputField->text.clear();
  Draw();
  EXPECT_TRUE(Find(IsLit).empty());

  // Without a label the field still shows what was typed.
  NewScene();
  platform::SceneObject* bare = scene_->Create("field");
  bare->rect = std::make_unique<platform::RectTransform>();
  bare->rect->size = {300, 60};
  bare->transform.localPosition = {457, 257, 0};
  bare->inputField = std::make_unique<platform::InputFieldWidget>();
  bare->inputField->text = "WWW";
  Draw();
  EXPECT_NEAR(Find(IsLit).cx, typed.cx, 40);
}

}  // namespace
}  // namespace zt_test
