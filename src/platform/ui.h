#pragma once
// UI widgets loaded from the scene file, and the events they deliver. Widgets other than
// text are invisible press areas; the game draws their faces as sprites. Events are
// delivered between fixed steps on the main thread: press, release, click, drag.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace platform {

// Pointer position in display pixels (914 x 514, origin bottom left).
struct PointerEvent {
  Vec2 position;
  Vec2 delta;
};

// A small game behaviour attached to a UI object by the scene file.
class Behaviour {
 public:
  virtual ~Behaviour() = default;
  virtual void OnCreate(SceneObject&) {}
  virtual void OnPress(SceneObject&, const PointerEvent&) {}
  virtual void OnRelease(SceneObject&, const PointerEvent&) {}
  virtual void OnClick(SceneObject&) {}
  virtual void OnBeginDrag(SceneObject&, const PointerEvent&) {}
  virtual void OnDrag(SceneObject&, const PointerEvent&) {}
};

struct ButtonWidget {
  std::vector<std::function<void()>> onClick;   // listeners added by code
};

struct ScrollViewWidget {
  SceneObject* content = nullptr;   // the moving content object
  float velocity = 0;               // display pixels per second, + moves content up
  float decelerationRate = 0.135f;  // fraction of velocity kept per second
  bool dragging = false;
  bool inertia = true;
  // Content position = content->transform.localPosition.y (display pixels).
};

struct TextLabelWidget {
  std::string text;                 // UTF-8, may hold line breaks
  float fontSize = 20;              // display pixels
  Color color;
  enum class Align { Left, Center, Right } align = Align::Left;
};

struct InputFieldWidget {
  std::string text;                 // UTF-8
  int characterLimit = 0;           // 0: none
  bool focused = false;
  std::vector<std::function<void(const std::string&)>> onEndEdit;
};

struct DropdownWidget {
  std::vector<std::string> options;
  int value = 0;
  std::vector<std::function<void(int)>> onValueChanged;
};

struct SliderWidget {
  float minValue = 0, maxValue = 1, value = 0;
  std::vector<std::function<void(float)>> onValueChanged;
};

class UI {
 public:
  using BehaviourFactory = std::function<std::unique_ptr<Behaviour>()>;
  using EventSink = std::function<void(const std::string&)>;

  explicit UI(Scene& scene) : scene_(scene) {}

  // The game registers its behaviour classes by name before the scene file is loaded.
  void RegisterBehaviour(const std::string& name, BehaviourFactory f);
  // Scene-bound event names (and --event names) go here: the main behaviour's dispatcher.
  void SetEventSink(EventSink sink) { sink_ = std::move(sink); }
  void SendEvent(const std::string& name) { if (sink_) sink_(name); }

  // Reads the scene file into the scene: panels, widgets, cameras, sprite template.
  // Returns false with a message when the file is missing or malformed.
  bool LoadSceneFile(const std::string& file, std::string* error);

  // Pointer input from the platform (display pixels, origin bottom left). Events are
  // queued and delivered by DeliverEvents, in order.
  void PointerDown(Vec2 p);
  void PointerMove(Vec2 p);
  void PointerUp(Vec2 p);
  void TextInput(const std::string& utf8);   // to the focused input field
  void Backspace();

  // Delivers the queued events (called by the engine between steps and the frame hook).
  void DeliverEvents();
  // Advances scroll views by dt seconds (inertia and deceleration).
  void Update(double dt);

  // Invokes a button's click event (listeners, bound event names, behaviours' OnClick)
  // or its press handling (behaviours' OnPress at the widget's centre) from code.
  void InvokeClick(SceneObject& obj);
  void InvokePress(SceneObject& obj);

  // Topmost shown widget under p, or null. Hidden panels deliver nothing.
  SceneObject* HitTest(Vec2 p) const;

  // Pointer state for the scroll views and drags.
  bool pointerHeld() const { return held_; }

 private:
  struct Pending {
    enum Kind { Press, Release, Click, Drag, BeginDrag } kind;
    SceneObject* target;
    PointerEvent ev;
  };
  Scene& scene_;
  std::map<std::string, BehaviourFactory> factories_;
  EventSink sink_;
  std::vector<Pending> queue_;
  SceneObject* pressed_ = nullptr;
  bool held_ = false;
  bool dragStarted_ = false;
  Vec2 pressPos_, lastPos_;
};

}  // namespace platform
