/*
 * Gives game tests a world without a real platform: null services, a small scene and a way to step
 * the game by hand. Installing the services and the static defaults comes first, then the scene is
 * built, then the real start-up runs over it, and after that ticks drive the game. The fakes are
 * owned by the installed services, and the accessors reach them through file-level pointers that
 * each install replaces. Game state lives in globals, so the defaults are applied again after each
 * test.
 */
#include "game_fixture.h"

#include <algorithm>

#include "core/startup.h"
#include "core/tick.h"
#include "platform/ui.h"

namespace zt_test {

const std::vector<std::string>& StartUpSceneNames() {
  static const std::vector<std::string> names = {
      "Edit",    "Start",   "Menu",           "Menu2",        "Menu3",          "Menu4",
      "Menu5",   "Menu6",   "Menu7",          "Menu7b",       "Menu7c",         "Menu8",
      "Menu10",  "Menu10b", "Menu10c",        "Menu11",       "Menu12",         "StageMenu",
      "PauseMenu", "Content", "ScrollView",   "sprite2d",     "TRank100",       "TSkillPoint100",
      "TName100", "TRankYou", "TSkillPointYou", "TNameYou",   "TYourRank",      "TYourName",
      "TEnterNameText", "Main Camera", "SubCamera"};
  return names;
}

namespace {

bool Omitted(const std::vector<std::string>& omit, const std::string& n) {
  return std::find(omit.begin(), omit.end(), n) != omit.end();
}

platform::SceneObject* MakeUI(platform::Scene& scene, const std::string& name,
                              platform::SceneObject* parent) {
  platform::SceneObject* o = scene.Create(name, parent);
  o->rect = std::make_unique<platform::RectTransform>();
  o->rect->size = {100, 40};
  return o;
}

}  // namespace

// Omitting a name lets a test run the start-up with that object absent. The canvas is made first
// because the UI objects become its children; the cameras and the sprite template have no parent.
void BuildStartUpScene(platform::Scene& scene, const std::vector<std::string>& omit) {
  auto want = [&](const std::string& n) { return !Omitted(omit, n); };
  platform::SceneObject* canvas = MakeUI(scene, "Canvas", nullptr);
  canvas->rect->size = {914, 514};
  for (const std::string& n : StartUpSceneNames()) {
    if (!want(n)) continue;
    if (n == "Main Camera" || n == "SubCamera") {
      platform::SceneObject* cam = scene.Create(n);
      cam->camera = std::make_unique<platform::Camera>();
      if (n == "Main Camera") {
        cam->transform.localPosition = {0, 1, -10};
      } else {
        cam->camera->orthographic = false;
      }
      continue;
    }
    if (n == "sprite2d") {
      platform::SceneObject* t = scene.Create(n);
      t->spriteRenderer = std::make_unique<platform::SpriteRenderer>();
      t->transform.localPosition = {1, 2, 0};
      t->transform.localEulerAngles = {0, 0, 5};
      continue;
    }
    if (n == "Content") {
      // Made under the scroll view below, or alone when the scroll view is left out.
      if (!want("ScrollView")) MakeUI(scene, n, canvas);
      continue;
    }
    platform::SceneObject* o = MakeUI(scene, n, canvas);
    // The prefix test covers Menu to Menu12 but not StageMenu or PauseMenu, which do not begin
    // with "Menu" and are named separately.
    if (n.rfind("Menu", 0) == 0 || n == "StageMenu" || n == "PauseMenu" || n == "Edit") {
      o->isPanel = true;
    }
    if (n == "Start") o->button = std::make_unique<platform::ButtonWidget>();
    // The names starting with T are text labels, apart from the input field. A new name with that
    // initial gets a label without further code.
    if (n[0] == 'T' && n != "TEnterNameText") {
      o->text = std::make_unique<platform::TextLabelWidget>();
    }
    if (n == "TEnterNameText") o->inputField = std::make_unique<platform::InputFieldWidget>();
    if (n == "ScrollView") {
      o->scrollView = std::make_unique<platform::ScrollViewWidget>();
      if (want("Content")) {
        platform::SceneObject* c = MakeUI(scene, "Content", o);
        o->scrollView->content = c;
      }
    }
  }
}

namespace {
// These do not own anything. They are null until InstallNullGame has run, so the accessors must
// not be used before it.
FakeApp* g_app = nullptr;
ScriptedRandom* g_random = nullptr;
platform::FakeClock* g_clock = nullptr;
}  // namespace

void InstallNullGame(const std::string& resourceRoot) {
  platform::Services s = platform::NullServices(resourceRoot);
  auto app = std::make_unique<FakeApp>();
  auto rnd = std::make_unique<ScriptedRandom>();
  auto clk = std::make_unique<platform::FakeClock>();
  // The raw pointers are taken before the moves below, which leave the unique_ptrs empty.
  g_app = app.get();
  g_random = rnd.get();
  g_clock = clk.get();
  s.app = std::move(app);
  s.random = std::move(rnd);
  s.clock = std::move(clk);
  platform::Install(std::move(s));
  g::ApplyStaticDefaults();
  gl::spr2d1 = gl::text1 = gl::img1 = nullptr;
}

FakeApp& fakeApp() { return *g_app; }
ScriptedRandom& scriptedRandom() { return *g_random; }
platform::FakeClock& fakeClock() { return *g_clock; }

void GameFixture::TearDown() {
  // Leave no pointers into this test's scene behind for the next one.
  g::ApplyStaticDefaults();
}

void GameFixture::StartUp() {
  BuildStartUpScene(platform::scene());
  std::string error;
  // A failed ASSERT returns from this function alone; the calling test carries on unless it checks
  // HasFatalFailure.
  ASSERT_TRUE(g::StartUp(&error)) << error;
}

void GameFixture::Tick(int n) {
  for (int i = 0; i < n; ++i) {
    platform::input().BeginStep();
    g::upd();
    platform::input().EndStep();
  }
}

void GameFixture::StartUpToTitle() {
  StartUp();
  // The limit of 400 ticks turns a loading screen that never ends into a failed check instead of a
  // hang.
  for (int i = 0; i < 400 && g::MenuFlag != 3; ++i) Tick();
  ASSERT_EQ(g::MenuFlag, 3);
}

}  // namespace zt_test
