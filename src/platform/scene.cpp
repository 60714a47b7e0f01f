#include "platform/scene.h"

#include <algorithm>
#include <cmath>

#include "platform/ui.h"

namespace platform {

SceneObject::SceneObject(std::string name, std::uint64_t serial)
    : name_(std::move(name)), serial_(serial) {}
SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (!o->active_) return false;
  }
  return true;
}

void SceneObject::SetParent(SceneObject* p) {
  if (p == parent_) return;
  for (const SceneObject* q = p; q; q = q->parent_) {
    if (q == this) return;  // would make a cycle
  }
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  }
  parent_ = p;
  if (p) p->children_.push_back(this);
}

namespace {

// Applies a local transform (scale, then rotation z, x, y, then translation) to a point.
Vec3 ApplyLocal(const Transform& t, Vec3 v) {
  v.x *= t.localScale.x;
  v.y *= t.localScale.y;
  v.z *= t.localScale.z;
  const float d = 3.14159265358979f / 180.0f;
  const float rz = t.localEulerAngles.z * d, rx = t.localEulerAngles.x * d, ry = t.localEulerAngles.y * d;
  // about z
  Vec3 a{v.x * std::cos(rz) - v.y * std::sin(rz), v.x * std::sin(rz) + v.y * std::cos(rz), v.z};
  // about x
  Vec3 b{a.x, a.y * std::cos(rx) - a.z * std::sin(rx), a.y * std::sin(rx) + a.z * std::cos(rx)};
  // about y
  Vec3 c{b.x * std::cos(ry) + b.z * std::sin(ry), b.y, -b.x * std::sin(ry) + b.z * std::cos(ry)};
  return {c.x + t.localPosition.x, c.y + t.localPosition.y, c.z + t.localPosition.z};
}

}  // namespace

Vec3 SceneObject::WorldPosition() const {
  if (isUI()) {
    Vec3 p = transform.localPosition;
    for (const SceneObject* o = parent_; o; o = o->parent_) {
      p.x += o->transform.localPosition.x;
      p.y += o->transform.localPosition.y;
      p.z += o->transform.localPosition.z;
    }
    return p;
  }
  Vec3 p = transform.localPosition;
  for (const SceneObject* o = parent_; o; o = o->parent_) p = ApplyLocal(o->transform, p);
  return p;
}

void SceneObject::SetWorldPosition(const Vec3& w) {
  if (!parent_) {
    transform.localPosition = w;
    return;
  }
  // Only the translation of the parent chain is undone: UI objects only translate, and
  // world sprites are never parented under rotated or scaled objects.
  const Vec3 base = parent_->WorldPosition();
  transform.localPosition = {w.x - base.x, w.y - base.y, w.z - base.z};
}

Scene::Scene() = default;
Scene::~Scene() = default;

SceneObject* Scene::Create(const std::string& name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(name, nextSerial_++));
  SceneObject* o = objects_.back().get();
  byName_.emplace(name, o);  // keeps the first object of a name
  if (parent) o->SetParent(parent);
  return o;
}

SceneObject* Scene::Find(const std::string& name) const {
  auto it = byName_.find(name);
  if (it != byName_.end() && it->second->name() == name) return it->second;
  // A rename can leave the index stale; fall back to a scan in creation order.
  for (const auto& o : objects_) {
    if (o->name() == name) return o.get();
  }
  return nullptr;
}

SceneObject* Scene::Clone(const SceneObject& tmpl, const std::string& name, const Vec3& pos,
                          const Vec3& rotEuler) {
  SceneObject* o = Create(name, tmpl.parent());
  o->transform = tmpl.transform;
  o->transform.localPosition = pos;
  o->transform.localEulerAngles = rotEuler;
  o->SetActive(tmpl.activeSelf());
  o->isPanel = tmpl.isPanel;
  if (tmpl.spriteRenderer) o->spriteRenderer = std::make_unique<SpriteRenderer>(*tmpl.spriteRenderer);
  if (tmpl.camera) o->camera = std::make_unique<Camera>(*tmpl.camera);
  if (tmpl.rect) o->rect = std::make_unique<RectTransform>(*tmpl.rect);
  if (tmpl.text) o->text = std::make_unique<TextLabelWidget>(*tmpl.text);
  return o;
}

void Scene::Clear() {
  byName_.clear();
  objects_.clear();
}

}  // namespace platform
