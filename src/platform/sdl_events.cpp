// OS events into the input model and the UI. The mouse is the finger: its left button is
// the primary pointer button and the UI pointer, and, when the machine has no touch
// screen, also touch 0. Touch-screen fingers become touches; the pointer events SDL makes
// from them drive the button and the UI as the mouse would.
#include <SDL.h>

#include <map>
#include <set>

#include "platform/renderer.h"
#include "platform/services.h"

namespace platform {

namespace {

bool HasTouchScreen() {
  for (int i = 0, n = SDL_GetNumTouchDevices(); i < n; ++i) {
    if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
  }
  return false;
}

Vec2 FromWindow(Uint32 windowId, float x, float y, bool normalized) {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  if (!w) w = SDL_GetMouseFocus();
  int ww = 0, wh = 0;
  if (w) SDL_GetWindowSize(w, &ww, &wh);
  if (normalized) {
    x *= float(ww);
    y *= float(wh);
  }
  return WindowToDisplay(x, y, ww, wh);
}

// Small finger numbers, lowest free first, as the game's touch arrays expect.
class FingerIds {
 public:
  int Acquire(SDL_FingerID f) {
    if (auto it = ids_.find(f); it != ids_.end()) return it->second;
    int id = 0;
    while (used_.count(id)) ++id;
    used_.insert(id);
    ids_[f] = id;
    return id;
  }
  int Find(SDL_FingerID f) const {
    auto it = ids_.find(f);
    return it == ids_.end() ? -1 : it->second;
  }
  void Release(SDL_FingerID f) {
    if (auto it = ids_.find(f); it != ids_.end()) {
      used_.erase(it->second);
      ids_.erase(it);
    }
  }

 private:
  std::map<SDL_FingerID, int> ids_;
  std::set<int> used_;
};

}  // namespace

bool PollWindowEvents() {
  static FingerIds fingers;
  Services& s = Installed();
  const bool mouseIsTouch = !HasTouchScreen();
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && s.app) s.app->SetFocused(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && s.app) s.app->SetFocused(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          const Vec2 p = FromWindow(e.button.windowID, float(e.button.x), float(e.button.y), false);
          const bool touch = mouseIsTouch && e.button.which != SDL_TOUCH_MOUSEID;
          if (e.type == SDL_MOUSEBUTTONDOWN) {
            PointerDown(p, touch);
          } else {
            PointerUp(p, touch);
          }
        }
        break;
      case SDL_MOUSEMOTION: {
        const Vec2 p = FromWindow(e.motion.windowID, float(e.motion.x), float(e.motion.y), false);
        PointerMove(p, mouseIsTouch && e.motion.which != SDL_TOUCH_MOUSEID);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (!s.input) break;
        const Vec2 p = FromWindow(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true);
        if (e.type == SDL_FINGERDOWN) {
          s.input->TouchDown(fingers.Acquire(e.tfinger.fingerId), p);
        } else if (const int id = fingers.Find(e.tfinger.fingerId); id >= 0) {
          if (e.type == SDL_FINGERMOTION) {
            s.input->TouchMove(id, p);
          } else {
            s.input->TouchUp(id, p);
            fingers.Release(e.tfinger.fingerId);
          }
        }
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat && s.input) s.input->PressBack();
        if (e.key.keysym.sym == SDLK_BACKSPACE && s.ui) s.ui->Backspace();
        if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && s.ui) s.ui->Submit();
        break;
      case SDL_TEXTINPUT:
        if (s.ui) s.ui->TextInput(e.text.text);
        break;
      default:
        break;
    }
  }
  // Text input (and the desktop's input method) only while a field has the focus.
  const bool want = s.ui && s.ui->focusedField();
  if (want && !SDL_IsTextInputActive()) SDL_StartTextInput();
  if (!want && SDL_IsTextInputActive()) SDL_StopTextInput();
  return open;
}

}  // namespace platform
