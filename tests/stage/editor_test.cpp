// The stage editor over the game's own scene file: selection and links, the drag grid, the
// number fields' step buttons and the editor's events.
#include <string>

#include "core/startup.h"
#include "screens/screens.h"
#include "stage_fixture.h"

namespace stage_test {
namespace {

// Drives the stage editor through the real scene file, with presses, drags, button clicks and
// named events, and checks the records, the sprites and the fields that result. SetUp registers
// the behaviours before it loads the scene, since loading is what resolves them, and routes button
// events to GlFunc. A press either selects a sprite or, while the select mask is showing, links
// the selected record to the pressed one. The selection in sprpointer, the grab offset in drugsa
// and the parents in mono are shared by these steps, so the order of presses and clicks matters.
class EditorTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    platform::UI& ui = platform::ui();
    g::RegisterRoutingBehaviours(ui);
    g::RegisterEditorBehaviours(ui);
    ui.SetEventSink([](const std::string& n) { g::GlFunc(n); });
    std::string error;
    ASSERT_TRUE(ui.LoadSceneFile(std::string(ZT_SOURCE_DIR) + "/assets/scene.json", &error)) << error;
    ASSERT_TRUE(ui.missingBehaviours().empty());
    ASSERT_TRUE(g::StartUp(&error)) << error;
    g::SetUpEditor(true);
    mask = Find("selectmask");
    ASSERT_NE(mask, nullptr);
  }
  static platform::SceneObject* Find(const std::string& n) { return platform::scene().Find(n); }
  static platform::SceneObject& Spr(int i) { return *Find("spr" + std::to_string(i)); }
  // A press on the editor sprite of record i, at its own position plus `off`.
  static void Press(int i, platform::Vec2 off = {}) {
    // The pointer is placed relative to the sprite's world position, so `off` is exactly the grab
    // offset that drugsa should hold afterwards.
    const platform::Vec3 at = Spr(i).WorldPosition();
    g::EditorPress(Spr(i), platform::PointerEvent{{at.x + off.x, at.y + off.y}, {}});
  }
  static void Click(const std::string& name) { platform::ui().InvokeClick(*Find(name)); }
  static std::string FieldText(const std::string& field) { return Find(field)->inputField->text; }

  platform::SceneObject* mask = nullptr;
};

TEST_F(EditorTest, ThePanelShowsWithTheEditorOption) {
  EXPECT_TRUE(g::Edit->activeSelf());
  g::SetUpEditor(false);
  EXPECT_FALSE(g::Edit->activeSelf());
}

TEST_F(EditorTest, PressSelectsAndLinkModeLinksOnce) {
  Press(12, {3, -4});
  EXPECT_EQ(g::sprpointer, 12);
  EXPECT_EQ(g::drugsa.x, 3.0f);
  EXPECT_EQ(g::drugsa.y, -4.0f);
  Click("EditLink");
  EXPECT_TRUE(mask->activeSelf());
  // In link mode the pressed sprite becomes the parent of the selected one, not the other way
  // round. A successful link also hides the mask, which ends the mode.
  Press(30);
  EXPECT_EQ(g::mono[12].parent, 30);
  EXPECT_FALSE(mask->activeSelf());
  EXPECT_EQ(g::sprpointer, 12);  // the selection stays
  Press(40);                     // link mode is over: a plain press selects
  EXPECT_EQ(g::sprpointer, 40);
  EXPECT_EQ(g::mono[40].parent, -1);
}

TEST_F(EditorTest, LinkModeIgnoresTheSelectedSpriteAndAnEmptySelection) {
  Press(12);
  Click("EditLink");
  Press(12);
  EXPECT_EQ(g::mono[12].parent, -1);
  EXPECT_TRUE(mask->activeSelf());
  Click("EditScrollView");  // sends "ScrollView": the selection is cleared
  EXPECT_EQ(g::sprpointer, -1);
  // With nothing selected there is no record to link, and the press must not fall back to
  // selecting 30 while the mask is up.
  Press(30);
  EXPECT_TRUE(mask->activeSelf());
  EXPECT_EQ(g::sprpointer, -1);
  for (const Monos& m : g::mono) ASSERT_EQ(m.parent, -1);
}

TEST_F(EditorTest, NamesOutsideTheSpritesOnlyTakeTheGrabOffset) {
  Press(5);
  // The selection staying at 5 shows that spr007 is not read as sprite 7 and that the digits in
  // Edit12 do not count without the right prefix.
  for (const char* name : {"spr256", "spr007", "sprx", "spr", "Edit12"}) {
    platform::SceneObject* o = platform::scene().Create(name, g::Edit);
    o->rect = std::make_unique<platform::RectTransform>();
    g::EditorPress(*o, platform::PointerEvent{{17, 9}, {}});
    EXPECT_EQ(g::sprpointer, 5) << name;
    EXPECT_EQ(g::drugsa.x, 17.0f - o->WorldPosition().x) << name;
  }
}

TEST_F(EditorTest, WithoutAMaskEveryPressSelects) {
  g::selectmask = nullptr;
  Press(3);
  // Link mode depends on the mask being there, so asking for it without one changes nothing, and
  // the next press selects 4 instead of linking 3 to it.
  g::ShowSelectMask();
  Press(4);
  EXPECT_EQ(g::sprpointer, 4);
  EXPECT_EQ(g::mono[3].parent, -1);
}

// Links that would make a cycle, or a 65th child, are refused and leave link mode on.
TEST_F(EditorTest, LinksThatBreakTheChildTablesAreRefused) {
  g::mono[30].parent = 12;
  g::mono[12].parent = 40;
  EXPECT_FALSE(g::LinkRecord(40, 30));  // 30 -> 12 -> 40
  EXPECT_FALSE(g::LinkRecord(7, 7));
  EXPECT_TRUE(g::LinkRecord(41, 30));
  EXPECT_EQ(g::mono[41].parent, 30);

  // Records 100 to 163 make exactly 64 children of record 5, so the next new child is the one
  // refused.
  for (int j = 100; j < 164; ++j) {
    g::mono[j].onflag = 1;
    g::mono[j].parent = 5;
  }
  EXPECT_FALSE(g::LinkRecord(200, 5));
  EXPECT_TRUE(g::LinkRecord(100, 5));  // already one of the 64
  g::mono[163].onflag = 0;             // an empty record is no child
  EXPECT_TRUE(g::LinkRecord(200, 5));

  Press(20);
  Click("EditLink");
  // The parent is set after link mode is on, so the press on 12 asks for 20 under 12 while 12 is
  // already under 20.
  g::mono[12].parent = 20;
  Press(12);  // 20 -> 12 -> 20 would be a cycle
  EXPECT_EQ(g::mono[20].parent, -1);
  EXPECT_TRUE(mask->activeSelf());
  // A cycle already in the records ends the search too.
  g::mono[60].parent = 61;
  g::mono[61].parent = 60;
  // Record 62 is not part of the loop between 60 and 61, so a walk up the parents never meets it.
  // The search must stop by itself, and the link is then accepted.
  EXPECT_TRUE(g::LinkRecord(62, 60));
}

TEST_F(EditorTest, DragSnapsTheLocalPositionToTheGrid) {
  struct Case {
    // The expected values match adding 16, dividing by 32 and cutting toward zero: 48 gives 64 /
    // 32 = 2, so 64, while 47.9 gives 1, so 32. Cutting toward zero makes the cell at 0 wider on
    // the negative side: -47.9 still gives 0, and -48 is the first to give -32.
    float x, y, gx, gy;
  } cases[] = {{100, -50, 96, -32}, {47.9f, 48, 32, 64}, {15.9f, -47.9f, 0, 0},
               {-48, -80, -32, -64}, {16, 0, 32, 0},     {-79.5f, 112, -32, 128}, {-80, 0, -64, 0}};
  platform::SceneObject& s = Spr(8);
  const platform::Vec3 base = s.parent()->WorldPosition();
  platform::input().SetPrimaryButton(true, {0, 0});
  for (const Case& c : cases) {
    Press(8);
    // The grab offset is added to the pointer because the drag takes it off again, which leaves
    // c.x and c.y as the position relative to the parent.
    g::EditorDrag(s, platform::PointerEvent{{base.x + c.x + g::drugsa.x, base.y + c.y + g::drugsa.y}, {}});
    EXPECT_EQ(s.transform.localPosition, (platform::Vec3{c.gx, c.gy, 0})) << c.x << "," << c.y;
    EXPECT_EQ(g::SnapToGrid(c.x), c.gx);
  }
  // Once the button is up, a drag event must leave the sprite where it was.
  platform::input().SetPrimaryButton(false, {0, 0});
  const platform::Vec3 before = s.transform.localPosition;
  g::EditorDrag(s, platform::PointerEvent{{400, 300}, {}});
  EXPECT_EQ(s.transform.localPosition, before);
}

TEST_F(EditorTest, StepButtonsCountTheirFieldAndSaturate) {
  struct Case {
    int field;
    int delta;
    std::string text, after;
  } cases[] = {
      {0, 1, "7", "8"},       {0, -1, "7", "6"},     {1, 1, "-1", "0"},   {2, 1, " +41 ", "42"},
      {0, 1, "2147483647", "2147483647"},  {3, -1, "-2147483648", "-2147483648"},
      {0, -1, "2147483648", "2147483648"}, {1, 1, "", ""},  {1, 1, "abc", "abc"},
      {2, -1, "12x", "12x"},  {0, 1, "- 3", "- 3"},  {0, -1, "-0", "-1"},
  };
  for (const Case& c : cases) {
    const std::string field = "EditField" + std::to_string(c.field);
    platform::ui().SetInputText(*Find(field), c.text);
    Click(field + (c.delta > 0 ? "Plus" : "Minus"));
    EXPECT_EQ(FieldText(field), c.after) << '"' << c.text << "\" " << c.delta;
    // The visible label has to follow the field's stored text, so both are compared.
    EXPECT_EQ(Find(field)->text->text, c.after);
  }
}

TEST_F(EditorTest, TheScrollViewTakesDragPositions) {
  platform::SceneObject* view = Find("EditScrollView");
  for (auto& b : view->behaviours) b->OnDrag(*view, platform::PointerEvent{{850, 200}, {}});
  // The scroll view stores the pointer position as it comes, with no grab offset taken off.
  EXPECT_EQ(g::drugx, 850.0f);
  EXPECT_EQ(g::drugy, 200.0f);
}

TEST_F(EditorTest, LoadTestAndOffWorkOnTheRecords) {
  WriteHeader(3, Header(126));
  g::Loadas();
  WriteStage(31, StageFile({Enemy(1024, 100), Enemy(1280, 360), Enemy(1500, 700)}));
  g::songpointer = 3;
  g::difpointer = 1;
  g::MenuFlag = 3;  // the editor acts on every screen
  g::GlFunc("Load");
  // Three records were loaded into 0 to 2, and the selection ends on the last of them. Stage 31 is
  // song 3 times 10 plus difficulty 1.
  EXPECT_EQ(g::sprpointer, 2);
  EXPECT_EQ(g::presentstage, 31);
  // The editor sprites stand at their records, in display pixels; the others are hidden.
  EXPECT_TRUE(Spr(1).activeSelf());
  // Record 1 has x 1280, and display x counts from 1024 at 1.4 stage units per pixel: (1280 -
  // 1024) / 1.4 is about 182.9. The y value is only divided.
  EXPECT_NEAR(Spr(1).WorldPosition().x, 256 / 1.4f, 1e-3f);
  EXPECT_NEAR(Spr(1).WorldPosition().y, 360 / 1.4f, 1e-3f);
  EXPECT_FALSE(Spr(3).activeSelf());

  g::GlFunc("Test");
  EXPECT_EQ(g::obje[0].onflag, 2);
  EXPECT_EQ(g::obje[g::jikiobj].onflag, 1);
  g::GlFunc("Off");
  for (const Obje& o : g::obje) ASSERT_EQ(o.onflag, 0);
  EXPECT_EQ(g::mono[2].onflag, 1);  // the records stay
  // This second Test runs without another Load, which works because Off clears the objects and not
  // the records.
  g::GlFunc("Test");
  EXPECT_EQ(g::obje[2].onflag, 2);
  g::GlFunc("Save");
  EXPECT_EQ(g::mono[2].onflag, 1);
  EXPECT_EQ(g::MenuFlag, 3);
}

}  // namespace
}  // namespace stage_test
