// The scene file: the game's own file holds every object the start-up and the editor look
// up, rectangles land where they are written, behaviours are made, and bad files are
// refused with one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace platform {
namespace {

// ZT_SOURCE_DIR is set by the build, so the tests read the scene in the source tree.
const std::string kSceneFile = std::string(ZT_SOURCE_DIR) + "/assets/scene.json";

class GameScene : public ::testing::Test {
 protected:
  // Loads the scene anew for each test. A fatal failure here keeps the test body from running, so
  // the bodies can take a loaded scene for granted.
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(ui.LoadSceneFile(kSceneFile, &err)) << err;
  }
  // Gives null for a name the scene does not hold, so callers check the result before using it.
  // The scene keeps ownership.
  SceneObject* Find(const std::string& n) { return scene.Find(n); }
  static bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  // Looks at the names written in the file, not at behaviour instances. This fixture registers no
  // behaviours, so none are made, yet the names are kept.
  static bool Carries(const SceneObject& o, const std::string& behaviour) { return Has(o.behaviourNames, behaviour); }
  static bool Bound(const SceneObject& o, const std::string& event) { return Has(o.clickEvents, event); }
  Scene scene;
  // Must stay below scene: members are built in order of declaration, and ui is constructed from
  // scene and destroyed before it.
  UI ui{scene};
};

TEST_F(GameScene, HoldsEveryObjectTheStartUpLooksUp) {
  for (const char* panel : {"Menu", "Menu2", "Menu3", "Menu4", "Menu5", "Menu6", "Menu7", "Menu7b", "Menu7c",
                            "Menu8", "Menu10", "Menu10b", "Menu10c", "Menu11", "Menu12", "StageMenu", "PauseMenu",
                            "Edit"}) {
    SceneObject* o = Find(panel);
    ASSERT_NE(o, nullptr) << panel;
    EXPECT_TRUE(o->isPanel) << panel;
    // activeSelf is the panel's own flag, so each panel has to be switched off by itself and not
    // merely through a parent.
    EXPECT_FALSE(o->activeSelf()) << panel << " should start hidden";
  }
  for (const char* label : {"TRank100", "TSkillPoint100", "TName100", "TRankYou", "TSkillPointYou", "TNameYou",
                            "TYourRank", "TYourName", "TEnterNameText"}) {
    SceneObject* o = Find(label);
    ASSERT_NE(o, nullptr) << label;
    EXPECT_NE(o->text, nullptr) << label;
  }
  EXPECT_NE(Find("TEnterNameText")->inputField, nullptr);

  SceneObject* start = Find("Start");
  ASSERT_NE(start, nullptr);
  EXPECT_NE(start->button, nullptr);
  // The parent matters as well as the name: a widget is shown only while its panel is, so Start
  // appears with Menu3.
  EXPECT_EQ(start->parent(), Find("Menu3"));

  SceneObject* list = Find("ScrollView");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->scrollView, nullptr);
  EXPECT_TRUE(Carries(*list, "drugscroll"));
  SceneObject* content = Find("Content");
  ASSERT_NE(content, nullptr);
  EXPECT_NE(content->rect, nullptr);
  // Compared by address: the name given as "content" in the file must have been resolved to this
  // very object, which must also be the list's child.
  EXPECT_EQ(list->scrollView->content, content);
  EXPECT_EQ(content->parent(), list);
  // Room for a fling either way from the song list's home, 567 rows of 74 / 1.4 up.
  const float home = 567 * (74 / 1.4f);
  // Home is 567 x 74 / 1.4 = 29970, so the range has to begin below 24970 and end above 34970.
  EXPECT_LT(list->scrollView->contentMin, home - 5000);
  EXPECT_GT(list->scrollView->contentMax, home + 5000);

  SceneObject* tmpl = Find("sprite2d");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_NE(tmpl->spriteRenderer, nullptr);
  // The sprite template has to be a world object, not a widget.
  EXPECT_FALSE(tmpl->isUI());

  SceneObject* main = Find("Main Camera");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->camera, nullptr);
  EXPECT_TRUE(main->camera->orthographic);
  // Half the height is 3.6, so the view spans 7.2 world units from top to bottom.
  EXPECT_FLOAT_EQ(main->camera->orthoHalfHeight, 3.6f);
  EXPECT_EQ(main->transform.localPosition, (Vec3{0, 1, -10}));
  SceneObject* sub = Find("SubCamera");
  ASSERT_NE(sub, nullptr);
  ASSERT_NE(sub->camera, nullptr);
  EXPECT_FALSE(sub->camera->orthographic);
  // The second camera exists from the start but is switched off, and its depth ranks it above the
  // main one.
  EXPECT_FALSE(sub->camera->enabled);
  EXPECT_GT(sub->camera->depth, main->camera->depth);
  // The lane view's pose is the one the renderer's projection was fitted to.
  EXPECT_EQ(sub->transform.localPosition, (Vec3{60, 17.9f, -4.8f}));
  // The file and the constants state the same pose twice, so a change to one must be made to the
  // other; pitch is compared exactly, without a tolerance.
  EXPECT_EQ(sub->transform.localEulerAngles, (Vec3{kLaneViewPitchDeg, 0, 0}));
  EXPECT_FLOAT_EQ(sub->camera->fieldOfViewDeg, kLaneViewFieldOfViewDeg);
}

TEST_F(GameScene, HoldsTheStageEditor) {
  SceneObject* edit = Find("Edit");
  // Names run from spr0 to spr255. The check for spr256 after the loop pins the upper end, so an
  // extra button fails as surely as a missing one.
  for (int i = 0; i < 256; ++i) {
    SceneObject* s = Find("spr" + std::to_string(i));
    ASSERT_NE(s, nullptr) << i;
    EXPECT_NE(s->button, nullptr) << i;
    EXPECT_TRUE(Carries(*s, "buttonc")) << i;
    EXPECT_EQ(s->parent(), edit) << i;
  }
  EXPECT_EQ(Find("spr256"), nullptr);

  // Number fields: an input field with a step-up and a step-down button as children.
  int fields = 0;
  for (const auto& o : scene.objects()) {
    // Just the input fields directly under Edit count; those on other panels need no step buttons.
    if (!o->inputField || o->parent() != edit) continue;
    ++fields;
    // Reset for each field, so one field's buttons cannot stand in for another's. A child counts
    // when it is a button and also carries the behaviour.
    bool plus = false, minus = false;
    for (SceneObject* c : o->children()) {
      plus = plus || (c->button && Carries(*c, "plus"));
      minus = minus || (c->button && Carries(*c, "minus"));
    }
    EXPECT_TRUE(plus && minus) << o->name();
  }
  // Without this, a scene with no number fields would pass, since the loop would have checked
  // nothing.
  EXPECT_GE(fields, 1);

  bool dropdown = false, slider = false, scroll = false;
  std::vector<std::string> events;
  for (const auto& o : scene.objects()) {
    if (o->parent() != edit) continue;
    // Each flag stays set once one direct child of Edit matches, so a single widget of each sort
    // is enough.
    dropdown = dropdown || (o->dropdown && Carries(*o, "dropdownc"));
    slider = slider || (o->slider && Carries(*o, "slc"));
    // The scroll view is recognised by its bound click event, unlike the dropdown and slider,
    // which are recognised by behaviour.
    scroll = scroll || (o->scrollView && Bound(*o, "ScrollView"));
    for (const auto& e : o->clickEvents) events.push_back(e);
  }
  EXPECT_TRUE(dropdown);
  EXPECT_TRUE(slider);
  EXPECT_TRUE(scroll);
  // Each event has to be bound somewhere among Edit's direct children; which widget carries it is
  // left open.
  for (const char* e : {"Save", "Load", "Test", "Off", "EditLink"}) {
    EXPECT_NE(std::find(events.begin(), events.end(), e), events.end()) << e;
  }
  SceneObject* mask = Find("selectmask");
  ASSERT_NE(mask, nullptr);
  EXPECT_FALSE(mask->activeSelf());
  EXPECT_EQ(mask->parent(), edit);
}

TEST_F(GameScene, EveryWidgetLiesOnTheDisplay) {
  for (const auto& o : scene.objects()) {
    Vec2 c, s;
    // Leaves out world objects, widgets without a rectangle or with zero width, and the song
    // list's content, which is far taller than the display.
    if (!o->isUI() || !o->rect || o->rect->size.x == 0 || o.get() == Find("Content")) continue;
    if (o->parent() && o->parent()->scrollView) continue;  // contents move
    ASSERT_TRUE(UI::Bounds(*o, &c, &s));
    EXPECT_GE(c.x, 0) << o->name();
    EXPECT_GE(c.y, 0) << o->name();
    // The display is 914 by 514. Positions are stored as centres relative to the parent, so the
    // corner is computed back, and the extra 0.01 absorbs float rounding for widgets that end
    // exactly at the edge.
    EXPECT_LE(c.x + s.x, 914.01f) << o->name();
    EXPECT_LE(c.y + s.y, 514.01f) << o->name();
  }
}

// ---- format ----

class Made : public Behaviour {
 public:
  // Both pointers are borrowed from the test; nothing here owns them.
  Made(std::vector<std::string>* log, Scene* scene) : log_(log), scene_(scene) {}
  void OnCreate(SceneObject& o) override {
    // Made after every object exists: a later object can be looked up.
    log_->push_back(o.name() + (scene_->Find("Later") ? " sees Later" : " alone"));
  }

 private:
  std::vector<std::string>* log_;
  Scene* scene_;
};

TEST(SceneFile, RectanglesBehavioursAndComponents) {
  Scene scene;
  UI ui(scene);
  std::vector<std::string> log;
  // Has to come before the load, which is when behaviours are made; a name not registered by then
  // ends up in missingBehaviours.
  ui.RegisterBehaviour("made", [&] { return std::make_unique<Made>(&log, &scene); });
  std::string err;
  ASSERT_TRUE(ui.LoadSceneText(R"({"objects":[
    {"name":"P","kind":"panel","rect":[100,50,400,300]},
    {"name":"B","kind":"button","parent":"P","rect":[120,60,40,20],"behaviours":["made","unknown"],"click":["X","Y"]},
    {"name":"C","kind":"object","parent":"P","local":[5,6],"size":[7,8],"pivot":[0,1]},
    {"name":"L","kind":"text","rect":[0,0,10,10],"text":"hi","fontSize":12,"color":[1,0,0,0.5],"align":"right"},
    {"name":"Cam","kind":"camera","position":[1,2,3],"rotation":[10,0,0],"projection":"perspective","fov":45},
    {"name":"Later","kind":"sprite","position":[4,5,6],"sortingOrder":3}
  ]})",
                               &err))
      << err;
  SceneObject* p = scene.Find("P");
  SceneObject* b = scene.Find("B");
  // A rectangle is written as corner and size but stored as its centre: 100 + 400 / 2 = 300 and 50
  // + 300 / 2 = 200.
  EXPECT_EQ(p->transform.localPosition, (Vec3{300, 200, 0}));
  EXPECT_EQ(b->transform.localPosition, (Vec3{-160, -130, 0}));  // centre (140, 70) less the parent's
  EXPECT_EQ(b->WorldPosition(), (Vec3{140, 70, 0}));
  Vec2 corner, size;
  ASSERT_TRUE(UI::Bounds(*scene.Find("C"), &corner, &size));
  // C has "local" instead of "rect", so its pivot sits at (300 + 5, 200 + 6) = (305, 206). Pivot x
  // is 0, which leaves the left edge at 305; pivot y is 1, which puts the bottom edge a full
  // height lower, at 206 - 8 = 198.
  EXPECT_FLOAT_EQ(corner.x, 305);
  EXPECT_FLOAT_EQ(corner.y, 198);  // pivot at the top left
  EXPECT_EQ(b->clickEvents, (std::vector<std::string>{"X", "Y"}));
  EXPECT_EQ(b->behaviourNames, (std::vector<std::string>{"made", "unknown"}));
  // Both names are kept but only the registered one gives an instance. An unknown behaviour is
  // noted and does not fail the load.
  ASSERT_EQ(b->behaviours.size(), 1u);
  // B is second in the file and Later is last, so OnCreate ran only after the whole file had been
  // turned into objects.
  EXPECT_EQ(log, (std::vector<std::string>{"B sees Later"}));
  EXPECT_EQ(ui.missingBehaviours(), (std::vector<std::string>{"unknown"}));
  const TextLabelWidget& t = *scene.Find("L")->text;
  EXPECT_EQ(t.text, "hi");
  EXPECT_EQ(t.fontSize, 12);
  EXPECT_EQ(t.color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(t.align, TextLabelWidget::Align::Right);
  const SceneObject& cam = *scene.Find("Cam");
  EXPECT_FALSE(cam.camera->orthographic);
  EXPECT_FLOAT_EQ(cam.camera->fieldOfViewDeg, 45);
  EXPECT_EQ(cam.transform.localEulerAngles, (Vec3{10, 0, 0}));
  EXPECT_EQ(scene.Find("Later")->spriteRenderer->sortingOrder, 3);
  EXPECT_EQ(scene.Find("Later")->transform.localPosition, (Vec3{4, 5, 6}));
}

// Each entry breaks one rule of the format. Among them, a parent has to be written before its
// children, names are unique, a sprite cannot sit under a panel, and a scroll view's content must
// be its child.
TEST(SceneFile, MalformedFilesAreRefusedWithOneLineAndLeaveTheSceneEmpty) {
  struct Case {
    const char* json;
    // A fragment the message must contain, not the whole message.
    const char* says;
  } cases[] = {
      {"{\"objects\": [", "malformed JSON"},
      {"[]", "\"objects\""},
      {R"({"objects":{}})", "\"objects\""},
      {R"({"objects":[{"kind":"panel"}]})", "name"},
      {R"({"objects":[{"name":"A"}]})", "kind"},
      {R"({"objects":[{"name":"A","kind":"window"}]})", "unknown kind"},
      {R"({"objects":[{"name":"A","kind":"panel"},{"name":"A","kind":"panel"}]})", "twice"},
      {R"({"objects":[{"name":"B","kind":"button","parent":"A"},{"name":"A","kind":"panel"}]})", "parent"},
      {R"({"objects":[{"name":"A","kind":"panel"},{"name":"S","kind":"sprite","parent":"A"}]})", "world object"},
      {R"({"objects":[{"name":"A","kind":"panel","rect":[0,0,10]}]})", "rect"},
      {R"({"objects":[{"name":"A","kind":"panel","rect":[0,0,10,"x"]}]})", "rect"},
      {R"({"objects":[{"name":"A","kind":"panel","active":"yes"}]})", "active"},
      {R"({"objects":[{"name":"A","kind":"text"}]})", "text"},
      {R"({"objects":[{"name":"A","kind":"button","behaviours":"drug"}]})", "behaviours"},
      {R"({"objects":[{"name":"A","kind":"scrollview"}]})", "content"},
      {R"({"objects":[{"name":"A","kind":"scrollview","content":"C"},{"name":"C","kind":"object"}]})", "child"},
      {R"({"objects":[{"name":"A","kind":"camera","projection":"fisheye"}]})", "projection"},
  };
  for (const Case& c : cases) {
    // A new scene for each entry, so that the emptiness check speaks of this load alone.
    Scene scene;
    UI ui(scene);
    std::string err;
    EXPECT_FALSE(ui.LoadSceneText(c.json, &err)) << c.json;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.json << " -> " << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    // Some entries go wrong only at the second object, such as the repeated A after a valid one;
    // the valid object must not stay behind either.
    EXPECT_TRUE(scene.objects().empty()) << c.json;
  }
}

TEST(SceneFile, MissingFileNamesThePath) {
  Scene scene;
  UI ui(scene);
  std::string err;
  EXPECT_FALSE(ui.LoadSceneFile("/nonexistent/scene.json", &err));
  EXPECT_NE(err.find("/nonexistent/scene.json"), std::string::npos);
}

}  // namespace
}  // namespace platform
