// The UI layer: hit tests, pointer events, scroll views, input fields, dropdowns and
// sliders. The scene file that builds the widgets is read in ui_scene.cpp, whose head
// documents its format.
//
// Event rules:
// - A press goes to the topmost shown widget under the pointer (the last one in creation
//   order, so children lie over their parents). Panels and text labels are not press
//   areas; hidden panels and hidden widgets deliver nothing.
// - While held, moves beyond kDragThreshold from the press point make a drag of the
//   pressed widget: one OnBeginDrag, then OnDrag for every move.
// - The release goes to the widget that took the press; when the pointer is still over
//   that widget, a click follows.
// - Everything is resolved when DeliverEvents runs, so a panel hidden by the fixed steps
//   of the same frame no longer takes the press.
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool IsWidget(const SceneObject& o) {
  return o.rect && (o.button || o.scrollView || o.inputField || o.dropdown || o.slider);
}

PointerEvent At(Vec2 p, Vec2 delta = {}) { return PointerEvent{p, delta}; }

std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Drops the last code point (and any stray continuation bytes before it).
void PopCodePoint(std::string& s) {
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) return;
  }
}

// Keeps the first `limit` code points.
void TruncateCodePoints(std::string& s, std::size_t limit) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == limit) {
        s.resize(i);
        return;
      }
      ++n;
    }
  }
}

// Runs the listeners present when the event came: a listener may add listeners.
template <typename Listeners, typename... Args>
void Notify(const Listeners& listeners, const Args&... args) {
  const Listeners now = listeners;
  for (const auto& f : now) {
    if (f) f(args...);
  }
}

}  // namespace

void UI::RegisterBehaviour(const std::string& name, BehaviourFactory f) { factories_[name] = std::move(f); }

bool UI::Bounds(const SceneObject& obj, Vec2* corner, Vec2* size) {
  if (!obj.rect) return false;
  const Vec3 p = obj.WorldPosition();
  *size = obj.rect->size;
  *corner = {p.x - obj.rect->pivot.x * size->x, p.y - obj.rect->pivot.y * size->y};
  return true;
}

SceneObject* UI::HitTest(Vec2 p) const {
  const auto& objs = scene_.objects();
  for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
    SceneObject& o = **it;
    if (!IsWidget(o) || !o.activeInHierarchy()) continue;
    Vec2 c, s;
    Bounds(o, &c, &s);
    if (p.x >= c.x && p.x <= c.x + s.x && p.y >= c.y && p.y <= c.y + s.y) return &o;
  }
  return nullptr;
}

void UI::PointerDown(Vec2 p) { queue_.push_back({Pending::Down, p, {}}); }
void UI::PointerMove(Vec2 p) { queue_.push_back({Pending::Move, p, {}}); }
void UI::PointerUp(Vec2 p) { queue_.push_back({Pending::Up, p, {}}); }
void UI::TextInput(const std::string& utf8) { queue_.push_back({Pending::Text, {}, utf8}); }
void UI::Backspace() { queue_.push_back({Pending::Erase, {}, {}}); }
void UI::Submit() { queue_.push_back({Pending::Enter, {}, {}}); }

void UI::DeliverEvents() {
  // Handlers may queue nothing themselves, but take the batch first all the same.
  std::deque<Pending> batch;
  batch.swap(queue_);
  for (const Pending& e : batch) {
    switch (e.kind) {
      case Pending::Down: Press(e.position); break;
      case Pending::Move: Drag(e.position); break;
      case Pending::Up: Release(e.position); break;
      case Pending::Text:
      case Pending::Erase:
      case Pending::Enter: EditFocused(e); break;
    }
  }
}

void UI::Press(Vec2 p) {
  if (held_) return;
  held_ = true;
  dragStarted_ = false;
  pressPos_ = lastPos_ = p;
  SceneObject* t = HitTest(p);
  pressed_ = t;
  if (focused_ && focused_ != t) Focus(nullptr);
  if (!t) return;
  if (t->scrollView) {
    ScrollViewWidget& sv = *t->scrollView;
    sv.dragging = true;
    sv.velocity = 0;  // a finger on the list stops it
    if (sv.content) sv.trackedY = sv.content->transform.localPosition.y;
  }
  if (t->inputField) Focus(t);
  if (t->slider) SlideTo(*t, p.x);
  for (auto& b : t->behaviours) b->OnPress(*t, At(p));
}

void UI::Drag(Vec2 p) {
  const Vec2 delta{p.x - lastPos_.x, p.y - lastPos_.y};
  lastPos_ = p;
  if (!held_ || !pressed_ || !pressed_->activeInHierarchy()) return;
  SceneObject& t = *pressed_;
  if (!dragStarted_) {
    const float dx = p.x - pressPos_.x, dy = p.y - pressPos_.y;
    if (dx * dx + dy * dy < kDragThreshold * kDragThreshold) return;
    dragStarted_ = true;
    for (auto& b : t.behaviours) b->OnBeginDrag(t, At(p, {dx, dy}));
  }
  if (t.scrollView && t.scrollView->content) {
    ScrollViewWidget& sv = *t.scrollView;
    float& y = sv.content->transform.localPosition.y;
    y = std::clamp(y + delta.y, sv.contentMin, sv.contentMax);
  }
  if (t.slider) SlideTo(t, p.x);
  for (auto& b : t.behaviours) b->OnDrag(t, At(p, delta));
}

void UI::Release(Vec2 p) {
  if (!held_) return;
  held_ = false;
  SceneObject* t = pressed_;
  pressed_ = nullptr;
  const Vec2 delta{p.x - lastPos_.x, p.y - lastPos_.y};
  lastPos_ = p;
  if (!t) return;
  // The finger has left even when the list was hidden meanwhile; otherwise it would keep
  // treating itself as held and damp every velocity the game gives it once shown again.
  if (t->scrollView) t->scrollView->dragging = false;  // the tracked velocity flings on
  if (!t->activeInHierarchy()) return;
  for (auto& b : t->behaviours) b->OnRelease(*t, At(p, delta));
  if (t->activeInHierarchy() && HitTest(p) == t) Click(*t);
}

void UI::Click(SceneObject& obj) {
  if (obj.dropdown && !obj.dropdown->options.empty()) {
    SetDropdownValue(obj, (obj.dropdown->value + 1) % int(obj.dropdown->options.size()));
  }
  if (obj.button) Notify(obj.button->onClick);
  for (const std::string& name : obj.clickEvents) SendEvent(name);
  for (auto& b : obj.behaviours) b->OnClick(obj);
}

void UI::InvokeClick(SceneObject& obj) { Click(obj); }

void UI::InvokePress(SceneObject& obj) {
  Vec2 c{}, s{};
  if (Bounds(obj, &c, &s)) {
    c.x += s.x * 0.5f;
    c.y += s.y * 0.5f;
  }
  for (auto& b : obj.behaviours) b->OnPress(obj, At(c));
}

void UI::Focus(SceneObject* field) {
  if (focused_ == field) return;
  if (focused_ && focused_->inputField) {
    SceneObject* old = focused_;
    old->inputField->focused = false;
    focused_ = nullptr;
    Notify(old->inputField->onEndEdit, old->inputField->text);
  }
  focused_ = field;
  if (field) field->inputField->focused = true;
}

void UI::EditFocused(const Pending& e) {
  SceneObject* f = focused_;
  if (!f || !f->inputField || !f->activeInHierarchy()) return;
  if (e.kind == Pending::Enter) {
    Focus(nullptr);
    return;
  }
  std::string text = f->text ? f->text->text : f->inputField->text;
  if (e.kind == Pending::Erase) {
    PopCodePoint(text);
  } else {
    text += e.text;
    const int limit = f->inputField->characterLimit;
    if (limit > 0 && CodePoints(text) > std::size_t(limit)) TruncateCodePoints(text, std::size_t(limit));
  }
  SetInputText(*f, text);
}

void UI::SetInputText(SceneObject& obj, const std::string& text) {
  if (obj.inputField) obj.inputField->text = text;
  if (obj.text) obj.text->text = text;
}

void UI::SetDropdownValue(SceneObject& obj, int value) {
  if (!obj.dropdown || obj.dropdown->value == value) return;
  obj.dropdown->value = value;
  if (obj.text && value >= 0 && value < int(obj.dropdown->options.size())) obj.text->text = obj.dropdown->options[value];
  Notify(obj.dropdown->onValueChanged, value);
}

void UI::SetSliderValue(SceneObject& obj, float value) {
  if (!obj.slider) return;
  SliderWidget& s = *obj.slider;
  value = std::clamp(value, std::min(s.minValue, s.maxValue), std::max(s.minValue, s.maxValue));
  if (s.value == value) return;
  s.value = value;
  Notify(s.onValueChanged, value);
}

void UI::SlideTo(SceneObject& obj, float x) {
  Vec2 c, s;
  if (!Bounds(obj, &c, &s) || s.x <= 0) return;
  const float t = std::clamp((x - c.x) / s.x, 0.0f, 1.0f);
  SetSliderValue(obj, obj.slider->minValue + t * (obj.slider->maxValue - obj.slider->minValue));
}

void UI::Update(double dt) {
  if (dt <= 0) return;
  for (const auto& up : scene_.objects()) {
    SceneObject& o = *up;
    if (!o.scrollView || !o.scrollView->content || !o.activeInHierarchy()) continue;
    ScrollViewWidget& sv = *o.scrollView;
    float& y = sv.content->transform.localPosition.y;
    if (sv.dragging) {
      // Follow the finger's speed, smoothed over about 50 ms, so a release flings.
      const double seen = (double(y) - sv.trackedY) / dt;
      const double a = 1.0 - std::exp(-dt / 0.05);
      sv.velocity = float(sv.velocity + (seen - sv.velocity) * a);
    } else if (sv.inertia && sv.velocity != 0) {
      // Exact motion under v(t) = v0 * r^t: the distance is v0 * (r^dt - 1) / ln r.
      const double r = std::clamp(double(sv.decelerationRate), 1e-6, 0.999999);
      const double k = std::pow(r, dt);
      y = float(y + sv.velocity * (k - 1.0) / std::log(r));
      sv.velocity = float(sv.velocity * k);
    } else if (!sv.inertia) {
      sv.velocity = 0;
    }
    if (std::fabs(sv.velocity) < kStopSpeed) sv.velocity = 0;
    if (y < sv.contentMin || y > sv.contentMax) {
      y = std::clamp(y, sv.contentMin, sv.contentMax);
      sv.velocity = 0;
    }
    sv.trackedY = y;
  }
}

}  // namespace platform
