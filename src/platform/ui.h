#pragma once
// UI widgets loaded from the scene file, and the events they deliver. Widgets other than
// text are invisible press areas; the game draws their faces as sprites. Pointer input is
// queued as it arrives and turned into events by DeliverEvents, between fixed steps on the
// main thread, in the order it happened: press, drags while held, release, then click.
#include <deque>
#include <functional>
#include <limits>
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
  bool dragging = false;            // the pointer holds the view
  bool inertia = true;
  // Content position = content->transform.localPosition.y (display pixels), kept within
  // these bounds; reaching one stops the motion.
  float contentMin = -std::numeric_limits<float>::infinity();
  float contentMax = std::numeric_limits<float>::infinity();
  float trackedY = 0;               // content position at the last update (UI bookkeeping)
};

struct TextLabelWidget {
  std::string text;                 // UTF-8, may hold line breaks
  float fontSize = 20;              // display pixels
  Color color;
  enum class Align { Left, Center, Right } align = Align::Left;
};

// An input field object also carries a text label showing its text; the UI keeps the two
// equal, so the game may read or write either (a write to the label is taken up by the
// next edit).
struct InputFieldWidget {
  std::string text;                 // UTF-8
  int characterLimit = 0;           // code points; 0: none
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

  // Pointer travel (display pixels) after which a held press becomes a drag.
  static constexpr float kDragThreshold = 6.0f;
  // Speeds below this (display pixels per second) count as stopped, so a fling ends at 0.
  static constexpr float kStopSpeed = 1.0f;

  explicit UI(Scene& scene) : scene_(scene) {}

  // The game registers its behaviour classes by name before the scene file is loaded.
  void RegisterBehaviour(const std::string& name, BehaviourFactory f);
  // Scene-bound event names (and --event names) go here: the main behaviour's dispatcher.
  void SetEventSink(EventSink sink) { sink_ = std::move(sink); }
  void SendEvent(const std::string& name) { if (sink_) sink_(name); }

  // Reads the scene file into the scene: panels, widgets, cameras, sprite template.
  // Returns false with a one-line message when the file is missing or malformed.
  bool LoadSceneFile(const std::string& file, std::string* error);
  bool LoadSceneText(const std::string& json, std::string* error);
  // Behaviour names the scene file attached for which no factory was registered.
  const std::vector<std::string>& missingBehaviours() const { return missing_; }

  // Pointer input from the platform (display pixels, origin bottom left). Queued and
  // turned into events by DeliverEvents, in order.
  void PointerDown(Vec2 p);
  void PointerMove(Vec2 p);
  void PointerUp(Vec2 p);
  void TextInput(const std::string& utf8);   // to the focused input field
  void Backspace();
  void Submit();                             // ends editing of the focused field

  // Delivers the queued input as events (called by the engine between the steps and the
  // frame hook).
  void DeliverEvents();
  // Advances scroll views by dt seconds (drag tracking, inertia and deceleration).
  void Update(double dt);

  // Invokes a button's click event (listeners, bound event names, behaviours' OnClick)
  // or its press handling (behaviours' OnPress at the widget's centre) from code.
  void InvokeClick(SceneObject& obj);
  void InvokePress(SceneObject& obj);

  // Setters that notify the value-changed listeners when the value changes.
  void SetDropdownValue(SceneObject& obj, int value);
  void SetSliderValue(SceneObject& obj, float value);
  void SetInputText(SceneObject& obj, const std::string& text);

  // Topmost shown widget under p, or null. Hidden panels deliver nothing.
  SceneObject* HitTest(Vec2 p) const;
  // Bottom-left corner and size of a UI object's rectangle, display pixels.
  static bool Bounds(const SceneObject& obj, Vec2* corner, Vec2* size);

  // Pointer state for the scroll views and drags.
  bool pointerHeld() const { return held_; }
  SceneObject* focusedField() const { return focused_; }

 private:
  struct Pending {
    enum Kind { Down, Move, Up, Text, Erase, Enter } kind;
    Vec2 position;
    std::string text;
  };
  void Press(Vec2 p);
  void Drag(Vec2 p);
  void Release(Vec2 p);
  void Click(SceneObject& obj);
  void Focus(SceneObject* field);
  void EditFocused(const Pending& e);
  void SlideTo(SceneObject& obj, float x);

  Scene& scene_;
  std::map<std::string, BehaviourFactory> factories_;
  std::vector<std::string> missing_;
  EventSink sink_;
  std::deque<Pending> queue_;
  SceneObject* pressed_ = nullptr;
  SceneObject* focused_ = nullptr;
  bool held_ = false;
  bool dragStarted_ = false;
  Vec2 pressPos_, lastPos_;
};

}  // namespace platform
