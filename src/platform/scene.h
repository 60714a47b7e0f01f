#pragma once
// The retained scene model the game writes into. Renderers present it; tests inspect it.
// Objects are never destroyed while the program runs, so raw pointers stay valid.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/resources.h"
#include "platform/types.h"

namespace platform {

class SceneObject;
class Behaviour;
struct ButtonWidget;
struct ScrollViewWidget;
struct TextLabelWidget;
struct InputFieldWidget;
struct DropdownWidget;
struct SliderWidget;

// Local transform. Rotation is Euler degrees, applied about z first, then x, then y.
// A negative scale mirrors. World objects are in world units (y up); UI objects are in
// display pixels relative to their parent's position (origin bottom left).
struct Transform {
  Vec3 localPosition;
  Vec3 localEulerAngles;
  Vec3 localScale{1, 1, 1};
};

struct SpriteRenderer {
  SpritePtr sprite;             // null draws nothing
  Color color;                  // alpha is clamped to 0..1 when drawn; alpha <= 0 draws nothing
  MaterialPtr material;         // null or Normal: alpha blend; Additive: adds
  int sortingOrder = 0;         // higher is drawn on top; ties by creation order
  bool enabled = true;
};

// Cameras. "Main Camera" is orthographic (12.8 x 7.2 world units); "SubCamera" is the
// perspective lane view drawn over the main image while enabled.
//
// The lane view: the lanes lie on the upright plane z = 0 above the field (judge line at
// world y 20.44, lane centres 1.28 apart around x 60) and the camera rests at
// (60, 17.9, -4.8). Pitched up by 47 degrees (Euler x = -47, the tilt of the lane sprites,
// which thus face it squarely) with a 60 degree vertical field of view, the judge line sits
// 5.13 units ahead of it: lane centres land 155.5 frame pixels apart (x 173 .. 1107 of
// 1280) and the judge line 144 pixels above the bottom, while the lanes further up the
// plane recede towards the top of the frame. The scene file gives the SubCamera these.
inline constexpr float kLaneViewPitchDeg = -47.0f;
inline constexpr float kLaneViewFieldOfViewDeg = 60.0f;

struct Camera {
  bool orthographic = true;
  float orthoHalfHeight = 3.6f;      // world units
  float fieldOfViewDeg = 60.0f;      // vertical, perspective only
  float nearClip = 0.3f, farClip = 1000.0f;
  int depth = 0;                     // cameras draw in ascending depth
  bool enabled = true;
};

// Size and pivot of a UI object in display pixels. The object's position (its
// transform's local position added up its parents) is the pivot's position.
struct RectTransform {
  Vec2 size;
  Vec2 pivot{0.5f, 0.5f};
};

class SceneObject {
 public:
  // Out of line: the widget types are complete only where ui.h is included.
  SceneObject(std::string name, std::uint64_t serial);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  std::uint64_t serial() const { return serial_; }   // creation order

  // Shown/hidden. An object is shown in the scene only when it and all its parents are.
  void SetActive(bool on) { active_ = on; }
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;

  Transform transform;
  SceneObject* parent() const { return parent_; }
  void SetParent(SceneObject* p);
  const std::vector<SceneObject*>& children() const { return children_; }

  // World position for world objects (full transform chain) and for UI objects (sum of
  // local positions up the chain, display pixels).
  Vec3 WorldPosition() const;
  void SetWorldPosition(const Vec3& p);

  // Components (null when absent).
  std::unique_ptr<SpriteRenderer> spriteRenderer;
  std::unique_ptr<Camera> camera;
  std::unique_ptr<RectTransform> rect;
  std::unique_ptr<ButtonWidget> button;
  std::unique_ptr<ScrollViewWidget> scrollView;
  std::unique_ptr<TextLabelWidget> text;
  std::unique_ptr<InputFieldWidget> inputField;
  std::unique_ptr<DropdownWidget> dropdown;
  std::unique_ptr<SliderWidget> slider;
  bool isPanel = false;   // a UI container shown/hidden as a screen
  bool isUI() const { return rect != nullptr; }

  // Behaviours attached by the scene file, by name; the UI layer creates them.
  std::vector<std::unique_ptr<Behaviour>> behaviours;
  std::vector<std::string> behaviourNames;
  // Event names bound in the scene file: sent to the game's event sink on click.
  std::vector<std::string> clickEvents;

 private:
  std::string name_;
  std::uint64_t serial_;
  bool active_ = true;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  SceneObject* Create(const std::string& name, SceneObject* parent = nullptr);
  // First object created with exactly this name, or null.
  SceneObject* Find(const std::string& name) const;
  // Copies the template's transform scale, components (not behaviours or children) and
  // active flag; places the clone at `pos`/`rotEuler` under the template's parent.
  SceneObject* Clone(const SceneObject& tmpl, const std::string& name, const Vec3& pos,
                     const Vec3& rotEuler);
  // Every object in creation order.
  const std::deque<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  void Clear();

 private:
  std::deque<std::unique_ptr<SceneObject>> objects_;
  std::unordered_map<std::string, SceneObject*> byName_;
  std::uint64_t nextSerial_ = 0;
};

}  // namespace platform
