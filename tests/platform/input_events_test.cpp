// OS events into the input model and the UI, through SDL's event queue and a hidden
// window of SDL's offscreen video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/renderer.h"
#include "platform/services.h"

namespace platform {
namespace {

// Sends hand-made SDL events through SDL's queue and PollWindowEvents into the input model and the
// UI. SetUp selects the offscreen driver, opens a hidden window, installs null services and loads
// a scene with button B and field F. Tests push events with Button, Key and Finger, poll, and call
// ui().DeliverEvents() before they check what the UI did; Rec logs presses and clicks. TearDown
// releases the services before the window and the video subsystem, then restores the environment.
class Rec : public Behaviour {
 public:
  explicit Rec(std::vector<std::string>* log) : log_(log) {}
  void OnPress(SceneObject& o, const PointerEvent&) override { log_->push_back("press " + o.name()); }
  void OnClick(SceneObject& o) override { log_->push_back("click " + o.name()); }

 private:
  std::vector<std::string>* log_;
};

class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string before setenv below, which may invalidate the pointer that getenv
    // returned.
    if (const char* d = std::getenv("SDL_VIDEODRIVER")) previousDriver = d;
    // SDL picks its video driver during initialisation, so this has to come before
    // SDL_InitSubSystem.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Twice the game screen's size in one direction: bars left and right of the picture.
    window = SDL_CreateWindow("t", 0, 0, 1600, 720, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    Install(NullServices());
    ui().RegisterBehaviour("rec", [this] { return std::make_unique<Rec>(&log); });
    std::string err;
    ASSERT_TRUE(ui().LoadSceneText(R"({"objects":[
        {"name":"B","kind":"button","rect":[0,0,100,100],"behaviours":["rec"]},
        {"name":"F","kind":"input","rect":[400,400,200,40]}]})",
                                   &err))
        << err;
    // Drops events queued while the window was set up, so the polls in a test meet the test's own
    // events.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    Install(Services{});
    // Still null when SetUp stopped at an earlier assertion; gtest runs TearDown in that case too.
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (previousDriver.empty()) {
      unsetenv("SDL_VIDEODRIVER");
    } else {
      setenv("SDL_VIDEODRIVER", previousDriver.c_str(), 1);
    }
  }
  void Button(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    // Zero stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks a mouse event that SDL made from
    // a finger.
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  void Key(SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
  }
  void Finger(Uint32 type, SDL_FingerID f, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = f;
    e.tfinger.windowID = SDL_GetWindowID(window);
    // Finger positions are fractions of the window, 0 to 1, while Button takes window pixels.
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }

  SDL_Window* window = nullptr;
  std::string previousDriver;
  std::vector<std::string> log;
};

TEST_F(WindowEvents, MouseIsThePrimaryButtonATouchAndTheUiPointer) {
  // The picture is 1280 wide, centred: window x 160 is display x 0; y 720 is display y 0.
  Button(SDL_MOUSEBUTTONDOWN, 160 + 64, 720 - 70);
  EXPECT_TRUE(PollWindowEvents());
  EXPECT_TRUE(input().primaryButtonHeld());
  // 64 * 914 / 1280 is 45.7 and 70 * 514 / 720 is about 50, which is inside B's 100 x 100 rect.
  EXPECT_NEAR(input().pointerPosition().x, 64 * 914 / 1280.0f, 0.01);
  EXPECT_NEAR(input().pointerPosition().y, 70 * 514 / 720.0f, 0.01);
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Began);
  ui().DeliverEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"press B"}));
  Button(SDL_MOUSEBUTTONUP, 160 + 64, 720 - 70);
  EXPECT_TRUE(PollWindowEvents());
  EXPECT_FALSE(input().primaryButtonHeld());
  // The touch is still listed because no BeginFrame has run since it ended.
  EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
  ui().DeliverEvents();
  EXPECT_EQ(log.back(), "click B");
}

TEST_F(WindowEvents, PointerEventsMadeFromFingersAreNoSecondTouch) {
  // Has to hold the primary button without adding a touch: the count of 2 below comes from the two
  // fingers alone.
  Button(SDL_MOUSEBUTTONDOWN, 800, 360, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f);
  Finger(SDL_FINGERDOWN, 42, 0.1f, 0.5f);   // in the left bar: clamped to the edge
  EXPECT_TRUE(PollWindowEvents());
  EXPECT_TRUE(input().primaryButtonHeld());
  ASSERT_EQ(input().touchCount(), 2);
  // SDL's ids 9001 and 42 become the small numbers 0 and 1, in order of arrival.
  EXPECT_EQ(input().GetTouch(0).fingerId, 0);
  EXPECT_EQ(input().GetTouch(1).fingerId, 1);
  // Half of 1600 is window x 800, which is 640 into the picture, and 640 * 914 / 1280 = 457.
  EXPECT_NEAR(input().GetTouch(0).position.x, 457, 0.01);
  EXPECT_NEAR(input().GetTouch(0).position.y, 257, 0.01);
  EXPECT_NEAR(input().GetTouch(1).position.x, 0, 0.01);
  Finger(SDL_FINGERUP, 9001, 0.5f, 0.5f);
  Finger(SDL_FINGERDOWN, 7, 0.6f, 0.5f);    // takes the freed number 0
  // The two finger events are still in SDL's queue here. Ageing first and polling second keeps the
  // Ended and Began phases fresh for the checks below.
  input().BeginFrame();
  EXPECT_TRUE(PollWindowEvents());
  // The ended touch stays in the list for its last frame, so finger 7 comes third although it
  // reuses number 0.
  ASSERT_EQ(input().touchCount(), 3);
  EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input().GetTouch(2).fingerId, 0);
  EXPECT_EQ(input().GetTouch(2).phase, TouchPhase::Began);
}

TEST_F(WindowEvents, EscapeIsTheBackKeyOncePerPress) {
  Key(SDLK_ESCAPE);
  Key(SDLK_ESCAPE, true);  // auto-repeat of the held key
  EXPECT_TRUE(PollWindowEvents());
  int seen = 0;
  // Later steps would show a second press if the auto-repeat had been counted as one.
  for (int i = 0; i < 3; ++i) {
    input().BeginStep();
    seen += input().backKeyDown();
    input().EndStep();
  }
  EXPECT_EQ(seen, 1);
}

TEST_F(WindowEvents, TypingReachesTheFocusedField) {
  Button(SDL_MOUSEBUTTONDOWN, 160 + 700, 720 - 590);   // display (500, 421): on F
  Button(SDL_MOUSEBUTTONUP, 160 + 700, 720 - 590);
  EXPECT_TRUE(PollWindowEvents());
  ui().DeliverEvents();
  ASSERT_EQ(ui().focusedField(), scene().Find("F"));
  // The field gained focus in DeliverEvents, after the last poll; another poll lets SDL's text
  // input state follow the focus. The same holds after Return below.
  EXPECT_TRUE(PollWindowEvents());
  EXPECT_TRUE(SDL_IsTextInputActive());
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  // The text is UTF-8 with three bytes for each of the first two characters. SDL_strlcpy keeps it
  // within the event's fixed buffer and terminates it.
  SDL_strlcpy(t.text.text, "名前x", sizeof t.text.text);
  SDL_PushEvent(&t);
  // Removes only the trailing x. Return then drops the focus and leaves the text in place.
  Key(SDLK_BACKSPACE);
  Key(SDLK_RETURN);
  EXPECT_TRUE(PollWindowEvents());
  ui().DeliverEvents();
  EXPECT_EQ(scene().Find("F")->inputField->text, "名前");
  EXPECT_EQ(ui().focusedField(), nullptr);
  EXPECT_TRUE(PollWindowEvents());
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(WindowEvents, ClosingTheWindowEndsTheLoop) {
  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  EXPECT_FALSE(PollWindowEvents());
  // The quit is reported by one poll and does not stick.
  EXPECT_TRUE(PollWindowEvents());
}

}  // namespace
}  // namespace platform
