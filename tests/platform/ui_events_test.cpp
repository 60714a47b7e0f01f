// UI events: targets, order, drags, code-invoked clicks and presses, and the widgets'
// own behaviour (scroll view, input field, dropdown, slider).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace platform {
namespace {

class Recorder : public Behaviour {
 public:
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnPress(SceneObject& o, const PointerEvent& e) override { Add("press", o, e); }
  void OnRelease(SceneObject& o, const PointerEvent& e) override { Add("release", o, e); }
  void OnClick(SceneObject& o) override { log_->push_back("click " + o.name()); }
  void OnBeginDrag(SceneObject& o, const PointerEvent& e) override { Add("begindrag", o, e); }
  void OnDrag(SceneObject& o, const PointerEvent& e) override {
    log_->push_back("drag " + o.name() + " " + std::to_string(int(e.delta.x)) + "," + std::to_string(int(e.delta.y)));
  }

 private:
  void Add(const char* what, SceneObject& o, const PointerEvent& e) {
    log_->push_back(std::string(what) + " " + o.name() + " @" + std::to_string(int(e.position.x)) + "," +
                    std::to_string(int(e.position.y)));
  }
  std::vector<std::string>* log_;
};

// Two panels; in the shown one, A and B overlap in 40..60 (B made later, so on top).
// Hidden holds H over the same place. The text label T lies over A and takes no presses.
constexpr const char* kScene = R"({"objects":[
  {"name":"Shown","kind":"panel","rect":[0,0,914,514]},
  {"name":"A","kind":"button","parent":"Shown","rect":[0,0,60,60],"behaviours":["rec"],"click":["AClicked"]},
  {"name":"B","kind":"button","parent":"Shown","rect":[40,40,60,60],"behaviours":["rec"]},
  {"name":"T","kind":"text","parent":"Shown","rect":[0,0,30,30],"text":"label"},
  {"name":"Hidden","kind":"panel","rect":[0,0,914,514],"active":false},
  {"name":"H","kind":"button","parent":"Hidden","rect":[0,0,200,200],"behaviours":["rec"]},
  {"name":"Off","kind":"button","parent":"Shown","rect":[300,300,50,50],"behaviours":["rec"],"active":false}
]})";

class UiEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ui.RegisterBehaviour("rec", [this] { return std::make_unique<Recorder>(&log); });
    ui.SetEventSink([this](const std::string& e) { log.push_back("event " + e); });
    std::string err;
    ASSERT_TRUE(ui.LoadSceneText(kScene, &err)) << err;
  }
  void Tap(Vec2 down, Vec2 up) {
    ui.PointerDown(down);
    ui.PointerUp(up);
    ui.DeliverEvents();
  }
  SceneObject& Obj(const char* n) { return *scene.Find(n); }

  Scene scene;
  UI ui{scene};
  std::vector<std::string> log;
};

TEST_F(UiEvents, PressGoesToTheTopmostShownWidget) {
  EXPECT_EQ(ui.HitTest({50, 50}), &Obj("B"));
  EXPECT_EQ(ui.HitTest({10, 10}), &Obj("A"));    // under the text label and the hidden H
  EXPECT_EQ(ui.HitTest({150, 150}), nullptr);    // only the hidden H is there
  EXPECT_EQ(ui.HitTest({320, 320}), nullptr);    // a hidden widget in a shown panel
  Tap({50, 50}, {50, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"press B @50,50", "release B @50,50", "click B"}));
}

TEST_F(UiEvents, HiddenPanelsAndWidgetsDeliverNothing) {
  Tap({150, 150}, {150, 150});
  Tap({320, 320}, {320, 320});
  EXPECT_TRUE(log.empty());
  Obj("Hidden").SetActive(true);
  Tap({150, 150}, {150, 150});
  EXPECT_EQ(log, (std::vector<std::string>{"press H @150,150", "release H @150,150", "click H"}));
}

TEST_F(UiEvents, TargetsAreResolvedWhenEventsAreDelivered) {
  // The press arrived while B was shown, but the steps hid its panel before delivery.
  ui.PointerDown({50, 50});
  Obj("Shown").SetActive(false);
  ui.DeliverEvents();
  ui.PointerUp({50, 50});
  ui.DeliverEvents();
  EXPECT_TRUE(log.empty());
}

TEST_F(UiEvents, ReleaseGoesToThePresserAndClickNeedsTheSameWidget) {
  Tap({10, 10}, {80, 80});  // pressed A, released over B
  EXPECT_EQ(log, (std::vector<std::string>{"press A @10,10", "release A @80,80"}));
  log.clear();
  Tap({10, 10}, {500, 500});  // released over nothing
  EXPECT_EQ(log, (std::vector<std::string>{"press A @10,10", "release A @500,500"}));
  log.clear();
  // Leaving and coming back over the widget before the release still clicks.
  ui.PointerDown({10, 10});
  ui.PointerMove({200, 200});
  ui.PointerMove({20, 20});
  ui.PointerUp({20, 20});
  ui.DeliverEvents();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "event AClicked");
  EXPECT_EQ(log.back(), "click A");
}

TEST_F(UiEvents, ReleaseOfAPresserHiddenMeanwhileIsNotDelivered) {
  ui.PointerDown({10, 10});
  ui.DeliverEvents();
  Obj("A").SetActive(false);
  ui.PointerUp({10, 10});
  ui.DeliverEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"press A @10,10"}));
}

TEST_F(UiEvents, DragStartsPastTheThresholdAndCarriesDeltas) {
  ui.PointerDown({10, 10});
  ui.PointerMove({13, 12});    // within the threshold: no drag yet
  ui.PointerMove({20, 10});    // 10 px from the press
  ui.PointerMove({25, 30});
  ui.PointerUp({25, 30});
  ui.DeliverEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"press A @10,10", "begindrag A @20,10", "drag A 7,-2", "drag A 5,20",
                                           "release A @25,30", "event AClicked", "click A"}));
  log.clear();
  // Moves without a press drag nothing.
  ui.PointerMove({100, 100});
  ui.PointerMove({10, 10});
  ui.DeliverEvents();
  EXPECT_TRUE(log.empty());
}

TEST_F(UiEvents, ClickRunsListenersThenBoundEventsThenBehaviours) {
  Obj("A").button->onClick.push_back([this] { log.push_back("listener"); });
  ui.InvokeClick(Obj("A"));
  EXPECT_EQ(log, (std::vector<std::string>{"listener", "event AClicked", "click A"}));
}

TEST_F(UiEvents, ClickAndPressInvokedFromCodeOnAPanelShownForTheMoment) {
  // The loading screen shows the title panel, clicks and presses its button, hides it.
  Obj("Hidden").SetActive(true);
  ui.InvokeClick(Obj("H"));
  ui.InvokePress(Obj("H"));
  Obj("Hidden").SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"click H", "press H @100,100"}));
}

// ---- scroll view ----

constexpr const char* kScrollScene = R"({"objects":[
  {"name":"List","kind":"scrollview","rect":[500,0,414,514],"content":"Content","contentRange":[0,10000],
   "deceleration":0.135,"behaviours":["rec"]},
  {"name":"Content","kind":"object","parent":"List","local":[710,5000],"size":[414,10000]}
]})";

class ScrollView : public UiEvents {
 protected:
  void SetUp() override {
    ui.RegisterBehaviour("rec", [this] { return std::make_unique<Recorder>(&log); });
    std::string err;
    ASSERT_TRUE(ui.LoadSceneText(kScrollScene, &err)) << err;
    sv = Obj("List").scrollView.get();
  }
  float ContentY() { return sv->content->transform.localPosition.y; }
  // One frame: pointer move to y (when given), delivery, update.
  void FrameAt(float y) {
    ui.PointerMove({700, y});
    ui.DeliverEvents();
    ui.Update(1.0 / 60.0);
  }
  ScrollViewWidget* sv = nullptr;
};

TEST_F(ScrollView, DragFollowsThePointerOneToOne) {
  ui.PointerDown({700, 100});
  ui.DeliverEvents();
  FrameAt(110);  // starts the drag; this move carries the content
  const float start = ContentY();
  FrameAt(140);
  FrameAt(90);
  EXPECT_FLOAT_EQ(ContentY() - start, -20.0f);
  EXPECT_TRUE(sv->dragging);
}

TEST_F(ScrollView, FlingDeceleratesToExactlyZero) {
  ui.PointerDown({700, 100});
  ui.DeliverEvents();
  for (int i = 1; i <= 10; ++i) FrameAt(100 + 10.0f * i);  // 600 px/s upward
  ui.PointerUp({700, 200});
  ui.DeliverEvents();
  EXPECT_FALSE(sv->dragging);
  EXPECT_GT(sv->velocity, 300.0f);
  const float v0 = sv->velocity, y0 = ContentY();
  float last = y0;
  int frames = 0;
  while (sv->velocity != 0 && frames < 6000) {
    ui.Update(1.0 / 60.0);
    EXPECT_GE(ContentY(), last);  // keeps moving up, never back
    last = ContentY();
    ++frames;
  }
  EXPECT_EQ(sv->velocity, 0.0f);
  EXPECT_LT(frames, 600);
  // v(t) = v0 r^t travels v0 / -ln r in all; it stops when under 1 px/s, within 1/2 px of that.
  EXPECT_NEAR(ContentY() - y0, v0 / -std::log(0.135), 1.0);
  ui.Update(1.0);
  EXPECT_EQ(ContentY(), last);
}

TEST_F(ScrollView, VelocitySetByTheGameMovesTheContent) {
  sv->velocity = -80;
  ui.Update(0.5);
  EXPECT_LT(ContentY(), 5000.0f);
  EXPECT_NEAR(5000.0f - ContentY(), 80 * (1 - std::pow(0.135, 0.5)) / -std::log(0.135), 1e-2);
}

TEST_F(ScrollView, PressStopsAFlingAndHoldingStillKeepsItAtZero) {
  sv->velocity = 2000;
  ui.Update(1.0 / 60.0);
  ui.PointerDown({700, 100});
  ui.DeliverEvents();
  EXPECT_EQ(sv->velocity, 0.0f);
  const float y = ContentY();
  for (int i = 0; i < 30; ++i) ui.Update(1.0 / 60.0);
  EXPECT_EQ(sv->velocity, 0.0f);
  EXPECT_EQ(ContentY(), y);
  ui.PointerUp({700, 100});
  ui.DeliverEvents();
  EXPECT_EQ(sv->velocity, 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"press List @700,100", "release List @700,100", "click List"}));
}

TEST_F(ScrollView, AListHiddenWhileHeldIsLetGoOfAndMovesAgainWhenShown) {
  ui.PointerDown({700, 100});
  ui.DeliverEvents();
  FrameAt(120);
  ASSERT_TRUE(sv->dragging);
  Obj("List").SetActive(false);
  ui.PointerUp({700, 120});
  ui.DeliverEvents();
  Obj("List").SetActive(true);
  EXPECT_FALSE(sv->dragging);
  const float y = ContentY();
  sv->velocity = -80;
  ui.Update(0.5);
  EXPECT_LT(ContentY(), y);
  // No release or click reaches the hidden list.
  EXPECT_EQ(log, (std::vector<std::string>{"press List @700,100", "begindrag List @700,120",
                                           "drag List 0,20"}));
}

TEST_F(ScrollView, ContentStopsAtTheEndOfItsRange) {
  sv->velocity = -100000;
  ui.Update(1.0);
  EXPECT_EQ(ContentY(), 0.0f);
  EXPECT_EQ(sv->velocity, 0.0f);
}

// ---- input field, dropdown, slider ----

constexpr const char* kFormScene = R"({"objects":[
  {"name":"Name","kind":"input","rect":[0,0,200,40],"text":"And","characterLimit":6},
  {"name":"Choice","kind":"dropdown","rect":[0,100,200,40],"options":["a","b","c"],"value":2,"text":"c"},
  {"name":"Level","kind":"slider","rect":[0,200,200,40],"range":[0,10],"value":0}
]})";

class Form : public UiEvents {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(ui.LoadSceneText(kFormScene, &err)) << err;
  }
};

TEST_F(Form, InputFieldTakesUtf8TextWhileFocused) {
  SceneObject& f = Obj("Name");
  std::vector<std::string> ended;
  f.inputField->onEndEdit.push_back([&](const std::string& t) { ended.push_back(t); });
  ui.TextInput("x");  // not focused: dropped
  ui.DeliverEvents();
  EXPECT_EQ(f.inputField->text, "And");
  Tap({10, 10}, {10, 10});
  EXPECT_TRUE(f.inputField->focused);
  EXPECT_EQ(ui.focusedField(), &f);
  ui.TextInput("ヴェ");
  ui.TextInput("ルノア");   // 3 + 5 code points, limit 6
  ui.DeliverEvents();
  EXPECT_EQ(f.inputField->text, "Andヴェル");
  EXPECT_EQ(f.text->text, f.inputField->text);
  ui.Backspace();
  ui.DeliverEvents();
  EXPECT_EQ(f.inputField->text, "Andヴェ");
  // The game writes the label; the next edit starts from it.
  f.text->text = "Bob";
  ui.Backspace();
  ui.DeliverEvents();
  EXPECT_EQ(f.inputField->text, "Bo");
  // A press elsewhere ends the edit.
  Tap({500, 500}, {500, 500});
  EXPECT_FALSE(f.inputField->focused);
  EXPECT_EQ(ended, (std::vector<std::string>{"Bo"}));
  ui.TextInput("z");
  ui.DeliverEvents();
  EXPECT_EQ(f.inputField->text, "Bo");
}

TEST_F(Form, BackspaceOnAnEmptyFieldAndEnterEndingTheEdit) {
  SceneObject& f = Obj("Name");
  Tap({10, 10}, {10, 10});
  for (int i = 0; i < 5; ++i) ui.Backspace();
  ui.Submit();
  ui.TextInput("q");
  ui.DeliverEvents();
  EXPECT_EQ(f.inputField->text, "");
  EXPECT_FALSE(f.inputField->focused);
}

TEST_F(Form, DropdownClickChoosesTheNextOptionAndTellsListeners) {
  SceneObject& d = Obj("Choice");
  std::vector<int> seen;
  d.dropdown->onValueChanged.push_back([&](int v) { seen.push_back(v); });
  Tap({10, 110}, {10, 110});
  Tap({10, 110}, {10, 110});
  ui.SetDropdownValue(d, 1);  // unchanged: no call
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  EXPECT_EQ(d.text->text, "b");
}

TEST_F(Form, SliderFollowsThePointerWithinItsRange) {
  SceneObject& s = Obj("Level");
  std::vector<float> seen;
  s.slider->onValueChanged.push_back([&](float v) { seen.push_back(v); });
  ui.PointerDown({50, 210});
  ui.PointerMove({150, 210});
  ui.PointerMove({400, 210});   // past the end: the maximum
  ui.PointerUp({400, 210});
  ui.DeliverEvents();
  EXPECT_EQ(seen, (std::vector<float>{2.5f, 7.5f, 10.0f}));
  EXPECT_EQ(s.slider->value, 10.0f);
}

}  // namespace
}  // namespace platform
