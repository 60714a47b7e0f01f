// The stage editor: sprites standing for the first 256 stage records, pressed to select or
// link and dragged on a 32-pixel grid, number fields with step buttons, and the widget
// behaviours the scene file attaches to them.
#include <cctype>
#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "core/g.h"
#include "platform/services.h"
#include "stage/stage.h"

namespace g {

namespace {

// Children a pool object can hold.
constexpr int kMaxChildren = 64;

// The record index of an editor sprite "spr" + i, or -1.
int SpriteIndex(const std::string& name) {
  if (name.size() < 4 || name.compare(0, 3, "spr") != 0) return -1;
  int i = 0;
  for (std::size_t k = 3; k < name.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(name[k]))) return -1;
    i = i * 10 + (name[k] - '0');
    if (i >= MAX_SPR) return -1;
  }
  // "spr" followed by i in decimal: no leading zeros.
  return name.substr(3) == std::to_string(i) ? i : -1;
}

// A decimal integer of 32 bits with an optional sign and white space around it.
bool ParseInt32(const std::string& text, long long* out) {
  std::size_t i = 0, n = text.size();
  while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  while (n > i && std::isspace(static_cast<unsigned char>(text[n - 1]))) --n;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == n) return false;
  long long v = 0;
  for (; i < n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    v = v * 10 + (text[i] - '0');
    if (v > 2147483648LL) return false;
  }
  v = negative ? -v : v;
  if (v > INT_MAX) return false;
  *out = v;
  return true;
}

platform::SceneObject* EditorSprite(int i) { return platform::scene().Find("spr" + std::to_string(i)); }

class ButtonC : public platform::Behaviour {
 public:
  void OnPress(platform::SceneObject& o, const platform::PointerEvent& e) override { EditorPress(o, e); }
  void OnDrag(platform::SceneObject& o, const platform::PointerEvent& e) override { EditorDrag(o, e); }
};

class Step : public platform::Behaviour {
 public:
  explicit Step(int delta) : delta_(delta) {}
  void OnCreate(platform::SceneObject& o) override {
    if (!o.button) return;
    platform::SceneObject* self = &o;
    const int delta = delta_;
    o.button->onClick.push_back([self, delta] { StepNumberField(*self, delta); });
  }

 private:
  int delta_;
};

class DropdownC : public platform::Behaviour {
 public:
  void OnCreate(platform::SceneObject& o) override {
    if (o.dropdown) o.dropdown->onValueChanged.push_back([](int) {});
  }
};

class Slc : public platform::Behaviour {
 public:
  void OnCreate(platform::SceneObject& o) override {
    if (o.slider) o.slider->onValueChanged.push_back([](float) {});
  }
};

class DrugInit : public platform::Behaviour {
 public:
  void OnDrag(platform::SceneObject&, const platform::PointerEvent& e) override {
    drugx = e.position.x;
    drugy = e.position.y;
  }
};

}  // namespace

void RegisterEditorBehaviours(platform::UI& ui) {
  ui.RegisterBehaviour("buttonc", [] { return std::make_unique<ButtonC>(); });
  ui.RegisterBehaviour("plus", [] { return std::make_unique<Step>(1); });
  ui.RegisterBehaviour("minus", [] { return std::make_unique<Step>(-1); });
  ui.RegisterBehaviour("dropdownc", [] { return std::make_unique<DropdownC>(); });
  ui.RegisterBehaviour("slc", [] { return std::make_unique<Slc>(); });
  ui.RegisterBehaviour("druginit", [] { return std::make_unique<DrugInit>(); });
}

void ShowSelectMask() {
  if (selectmask) selectmask->SetActive(true);
}

void SetUpEditor(bool show) {
  selectmask = platform::scene().Find("selectmask");
  if (Edit) Edit->SetActive(show);
  PlaceEditorSprites();
}

void PlaceEditorSprites() {
  for (int i = 0; i < MAX_SPR; ++i) {
    platform::SceneObject* s = EditorSprite(i);
    if (!s) continue;
    const Monos& m = mono[i];
    s->SetActive(m.onflag != 0);
    if (m.onflag == 0) continue;
    // The field as it stands when the stage front (game x 1024) is at the screen's left
    // edge, in display pixels.
    s->SetWorldPosition({(m.px - 1024.0f) / sizerate, (screensizey - m.py) / sizerate, 0.0f});
  }
}

void EditorPress(platform::SceneObject& sprite, const platform::PointerEvent& e) {
  const platform::Vec3 at = sprite.WorldPosition();
  drugsa = {e.position.x - at.x, e.position.y - at.y, 0.0f};
  const int i = SpriteIndex(sprite.name());
  if (i < 0) return;
  if (selectmask && selectmask->activeSelf()) {
    if (sprpointer < 0 || sprpointer == i) return;
    if (!LinkRecord(sprpointer, i)) return;
    selectmask->SetActive(false);
    return;
  }
  sprpointer = i;
}

void EditorDrag(platform::SceneObject& sprite, const platform::PointerEvent& e) {
  if (!platform::input().primaryButtonHeld()) return;
  sprite.SetWorldPosition({e.position.x - drugsa.x, e.position.y - drugsa.y, 0.0f});
  if (snap == 1) {
    platform::Vec3& p = sprite.transform.localPosition;
    p = {SnapToGrid(p.x), SnapToGrid(p.y), 0.0f};
  }
}

bool LinkRecord(int child, int parent) {
  if (child < 0 || child >= MAX_SPR2D || parent < 0 || parent >= MAX_SPR2D || child == parent) return false;
  // Up the parent's own chain: meeting the child there would close a cycle. The walk is
  // bounded, so a cycle already in the loaded records ends it too.
  int p = mono[parent].parent;
  for (int hops = 0; p >= 0 && p < MAX_SPR2D && hops < MAX_SPR2D; ++hops, p = mono[p].parent) {
    if (p == child) return false;
  }
  int children = 0;
  for (int j = 0; j < MAX_SPR2D; ++j) {
    if (j != child && mono[j].onflag != 0 && mono[j].parent == parent) ++children;
  }
  if (children >= kMaxChildren) return false;
  mono[child].parent = parent;
  return true;
}

float SnapToGrid(float c) { return std::trunc((c + 16.0f) * 0.03125f) * 32.0f; }

void StepNumberField(platform::SceneObject& button, int delta) {
  platform::SceneObject* field = button.parent();
  if (!field || !field->inputField) return;
  long long v = 0;
  if (!ParseInt32(field->inputField->text, &v)) return;
  v += delta;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  platform::ui().SetInputText(*field, std::to_string(v));
}

}  // namespace g
