// The scene file (assets/scene.json, copied to <resources>/scene.json by the build).
//
// Format: one JSON object with an array "objects"; each entry makes one scene object, in
// file order (creation order: later objects lie over earlier ones). A parent must come
// before its children. Keys of an entry:
//   "name"        required, unique within the file
//   "kind"        required: "panel", "object", "button", "scrollview", "text", "input",
//                 "dropdown", "slider" (UI objects) or "camera", "sprite" (world objects)
//   "parent"      name of an earlier object (optional)
//   "active"      shown at start (default true)
// UI objects (display pixels, 914 x 514, origin bottom left):
//   "rect"        [x, y, w, h]: the rectangle's bottom-left corner, absolute, and its size
//   "local"       [x, y]: instead of "rect", a position relative to the parent ...
//   "size"        [w, h]: ... with this size (default 0 x 0)
//   "pivot"       [px, py]: the point of the rectangle that is the object's position
//                 (fractions, default [0.5, 0.5])
//   "behaviours"  names of game behaviours (the game registers their factories first)
//   "click"       event names sent to the game's event sink on every click
//   "text", "fontSize", "color" [r, g, b, a], "align" ("left" | "center" | "right"):
//                 a text label; "text" is required for kind "text" and may be given to
//                 any UI kind as the widget's face
//   "characterLimit"   input fields: maximum code points (0: none)
//   "options", "value" dropdowns: option texts and the chosen index
//   "range", "value"   sliders: [min, max] and the value
//   "content"          scroll views: the name of the moving child (defined later in the file)
//   "contentRange"     scroll views: [min, max] of the content's y position
//   "deceleration", "inertia"   scroll views: fraction of velocity kept per second; fling on/off
// World objects (world units, y up):
//   "position", "rotation" (Euler degrees), "scale": three numbers each
//   cameras: "projection" ("orthographic" | "perspective"), "orthoHalfHeight", "fov"
//            (vertical degrees), "near", "far", "depth", "enabled"
//   sprites: "sortingOrder"; the sprite itself is set by the game
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/ui.h"

namespace platform {

namespace {

using nlohmann::json;

struct Fail {
  std::string message;
};

[[noreturn]] void Throw(const std::string& where, const std::string& what) { throw Fail{where + ": " + what}; }

float Num(const json& v, const std::string& where, const char* key) {
  if (!v.is_number()) Throw(where, std::string("\"") + key + "\" must be a number");
  return v.get<float>();
}

std::vector<float> Nums(const json& e, const char* key, std::size_t n, const std::string& where) {
  const json& v = e.at(key);
  if (!v.is_array() || v.size() != n) {
    Throw(where, std::string("\"") + key + "\" must be an array of " + std::to_string(n) + " numbers");
  }
  std::vector<float> out;
  for (const json& x : v) out.push_back(Num(x, where, key));
  return out;
}

std::string Str(const json& e, const char* key, const std::string& where) {
  const json& v = e.at(key);
  if (!v.is_string()) Throw(where, std::string("\"") + key + "\" must be a string");
  return v.get<std::string>();
}

std::vector<std::string> Strs(const json& e, const char* key, const std::string& where) {
  std::vector<std::string> out;
  if (!e.contains(key)) return out;
  const json& v = e.at(key);
  if (!v.is_array()) Throw(where, std::string("\"") + key + "\" must be an array of strings");
  for (const json& x : v) {
    if (!x.is_string()) Throw(where, std::string("\"") + key + "\" must be an array of strings");
    out.push_back(x.get<std::string>());
  }
  return out;
}

bool Bool(const json& e, const char* key, bool def, const std::string& where) {
  if (!e.contains(key)) return def;
  if (!e.at(key).is_boolean()) Throw(where, std::string("\"") + key + "\" must be true or false");
  return e.at(key).get<bool>();
}

float NumOr(const json& e, const char* key, float def, const std::string& where) {
  return e.contains(key) ? Num(e.at(key), where, key) : def;
}

Vec3 Vec3Of(const json& e, const char* key, Vec3 def, const std::string& where) {
  if (!e.contains(key)) return def;
  auto v = Nums(e, key, 3, where);
  return {v[0], v[1], v[2]};
}

const std::set<std::string> kUiKinds = {"panel", "object", "button", "scrollview", "text",
                                        "input", "dropdown", "slider"};
const std::set<std::string> kWorldKinds = {"camera", "sprite"};

}  // namespace

bool UI::LoadSceneFile(const std::string& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + file;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string err;
  if (!LoadSceneText(ss.str(), &err)) {
    if (error) *error = file + ": " + err;
    return false;
  }
  return true;
}

bool UI::LoadSceneText(const std::string& text, std::string* error) {
  // Everything is checked before the first object is created, so a bad file leaves the
  // scene as it was.
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    if (error) *error = std::string("malformed JSON: ") + e.what();
    return false;
  }
  std::vector<SceneObject*> made;
  try {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
      throw Fail{"the file must be an object with an array \"objects\""};
    }
    const json& list = doc["objects"];
    std::map<std::string, const json*> byName;
    std::map<std::string, bool> isUi;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& e = list[i];
      std::string where = "object " + std::to_string(i);
      if (!e.is_object()) Throw(where, "must be an object");
      if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) {
        Throw(where, "needs a non-empty \"name\"");
      }
      const std::string name = e["name"];
      where += " (\"" + name + "\")";
      if (byName.count(name)) Throw(where, "the name is used twice");
      if (!e.contains("kind")) Throw(where, "needs a \"kind\"");
      const std::string kind = Str(e, "kind", where);
      const bool ui = kUiKinds.count(kind) != 0;
      if (!ui && !kWorldKinds.count(kind)) Throw(where, "unknown kind \"" + kind + "\"");
      if (e.contains("parent")) {
        const std::string parent = Str(e, "parent", where);
        if (!byName.count(parent)) Throw(where, "parent \"" + parent + "\" is not defined before it");
        if (ui != isUi[parent]) Throw(where, "a UI object and a world object cannot be parent and child");
      }
      if (ui) {
        if (e.contains("rect")) Nums(e, "rect", 4, where);
        if (e.contains("local")) Nums(e, "local", 2, where);
        if (e.contains("size")) Nums(e, "size", 2, where);
        if (e.contains("pivot")) Nums(e, "pivot", 2, where);
        if (e.contains("rect") && (e.contains("local") || e.contains("size"))) {
          Throw(where, "give either \"rect\" or \"local\"/\"size\"");
        }
        Strs(e, "behaviours", where);
        Strs(e, "click", where);
        if (kind == "text" && !e.contains("text")) Throw(where, "a text label needs \"text\"");
        if (e.contains("text")) Str(e, "text", where);
        if (e.contains("color")) Nums(e, "color", 4, where);
        if (e.contains("align")) {
          const std::string a = Str(e, "align", where);
          if (a != "left" && a != "center" && a != "right") Throw(where, "\"align\" must be left, center or right");
        }
        if (kind == "dropdown") Strs(e, "options", where);
        if (kind == "slider" && e.contains("range")) Nums(e, "range", 2, where);
        if (kind == "scrollview") {
          if (!e.contains("content")) Throw(where, "a scroll view needs \"content\"");
          Str(e, "content", where);
          if (e.contains("contentRange")) Nums(e, "contentRange", 2, where);
        }
      } else {
        Vec3Of(e, "position", {}, where);
        Vec3Of(e, "rotation", {}, where);
        Vec3Of(e, "scale", {}, where);
        if (kind == "camera" && e.contains("projection")) {
          const std::string p = Str(e, "projection", where);
          if (p != "orthographic" && p != "perspective") Throw(where, "\"projection\" must be orthographic or perspective");
        }
      }
      NumOr(e, "fontSize", 0, where);
      NumOr(e, "value", 0, where);
      NumOr(e, "characterLimit", 0, where);
      NumOr(e, "deceleration", 0, where);
      NumOr(e, "orthoHalfHeight", 0, where);
      NumOr(e, "fov", 0, where);
      NumOr(e, "near", 0, where);
      NumOr(e, "far", 0, where);
      NumOr(e, "depth", 0, where);
      NumOr(e, "sortingOrder", 0, where);
      Bool(e, "active", true, where);
      Bool(e, "inertia", true, where);
      Bool(e, "enabled", true, where);
      byName[name] = &e;
      isUi[name] = ui;
    }
    // Scroll-view contents must be descendants defined after the view.
    for (const auto& [name, e] : byName) {
      if ((*e)["kind"] != "scrollview") continue;
      const std::string content = (*e)["content"];
      const std::string where = "object \"" + name + "\"";
      auto it = byName.find(content);
      if (it == byName.end()) Throw(where, "content \"" + content + "\" is not defined");
      bool below = false;
      for (const json* p = it->second; p->contains("parent");) {
        const std::string up = (*p)["parent"];
        if (up == name) {
          below = true;
          break;
        }
        p = byName[up];
      }
      if (!below) Throw(where, "content \"" + content + "\" must be a child of the scroll view");
    }

    // Build.
    std::map<std::string, SceneObject*> objs;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& e = list[i];
      const std::string name = e["name"];
      const std::string kind = e["kind"];
      const std::string where = "object " + std::to_string(i) + " (\"" + name + "\")";
      SceneObject* parent = e.contains("parent") ? objs[e["parent"].get<std::string>()] : nullptr;
      SceneObject* o = scene_.Create(name, parent);
      objs[name] = o;
      o->SetActive(Bool(e, "active", true, where));
      if (kUiKinds.count(kind)) {
        o->rect = std::make_unique<RectTransform>();
        if (e.contains("pivot")) {
          auto pv = Nums(e, "pivot", 2, where);
          o->rect->pivot = {pv[0], pv[1]};
        }
        if (e.contains("rect")) {
          auto r = Nums(e, "rect", 4, where);
          o->rect->size = {r[2], r[3]};
          const Vec3 base = parent ? parent->WorldPosition() : Vec3{};
          o->transform.localPosition = {r[0] + o->rect->pivot.x * r[2] - base.x,
                                        r[1] + o->rect->pivot.y * r[3] - base.y, 0};
        } else {
          if (e.contains("local")) {
            auto l = Nums(e, "local", 2, where);
            o->transform.localPosition = {l[0], l[1], 0};
          }
          if (e.contains("size")) {
            auto s = Nums(e, "size", 2, where);
            o->rect->size = {s[0], s[1]};
          }
        }
        o->isPanel = kind == "panel";
        if (kind == "button") o->button = std::make_unique<ButtonWidget>();
        if (kind == "input") {
          o->inputField = std::make_unique<InputFieldWidget>();
          o->inputField->characterLimit = int(NumOr(e, "characterLimit", 0, where));
        }
        if (kind == "dropdown") {
          o->dropdown = std::make_unique<DropdownWidget>();
          o->dropdown->options = Strs(e, "options", where);
          o->dropdown->value = int(NumOr(e, "value", 0, where));
        }
        if (kind == "slider") {
          o->slider = std::make_unique<SliderWidget>();
          if (e.contains("range")) {
            auto r = Nums(e, "range", 2, where);
            o->slider->minValue = r[0];
            o->slider->maxValue = r[1];
          }
          o->slider->value = NumOr(e, "value", o->slider->minValue, where);
        }
        if (kind == "scrollview") {
          o->scrollView = std::make_unique<ScrollViewWidget>();
          o->scrollView->decelerationRate = NumOr(e, "deceleration", o->scrollView->decelerationRate, where);
          o->scrollView->inertia = Bool(e, "inertia", true, where);
          if (e.contains("contentRange")) {
            auto r = Nums(e, "contentRange", 2, where);
            o->scrollView->contentMin = std::min(r[0], r[1]);
            o->scrollView->contentMax = std::max(r[0], r[1]);
          }
        }
        if (e.contains("text") || kind == "input") {
          o->text = std::make_unique<TextLabelWidget>();
          if (e.contains("text")) o->text->text = Str(e, "text", where);
          o->text->fontSize = NumOr(e, "fontSize", o->text->fontSize, where);
          if (e.contains("color")) {
            auto c = Nums(e, "color", 4, where);
            o->text->color = {c[0], c[1], c[2], c[3]};
          }
          const std::string a = e.contains("align") ? Str(e, "align", where) : "left";
          o->text->align = a == "center"  ? TextLabelWidget::Align::Center
                           : a == "right" ? TextLabelWidget::Align::Right
                                          : TextLabelWidget::Align::Left;
          if (o->inputField) o->inputField->text = o->text->text;
        }
        o->behaviourNames = Strs(e, "behaviours", where);
        o->clickEvents = Strs(e, "click", where);
      } else {
        o->transform.localPosition = Vec3Of(e, "position", {}, where);
        o->transform.localEulerAngles = Vec3Of(e, "rotation", {}, where);
        o->transform.localScale = Vec3Of(e, "scale", {1, 1, 1}, where);
        if (kind == "camera") {
          o->camera = std::make_unique<Camera>();
          Camera& c = *o->camera;
          c.orthographic = !e.contains("projection") || e["projection"] == "orthographic";
          c.orthoHalfHeight = NumOr(e, "orthoHalfHeight", c.orthoHalfHeight, where);
          c.fieldOfViewDeg = NumOr(e, "fov", c.fieldOfViewDeg, where);
          c.nearClip = NumOr(e, "near", c.nearClip, where);
          c.farClip = NumOr(e, "far", c.farClip, where);
          c.depth = int(NumOr(e, "depth", 0, where));
          c.enabled = Bool(e, "enabled", true, where);
        }
        if (kind == "sprite") {
          o->spriteRenderer = std::make_unique<SpriteRenderer>();
          o->spriteRenderer->sortingOrder = int(NumOr(e, "sortingOrder", 0, where));
        }
      }
      made.push_back(o);
    }
    for (const auto& [name, e] : byName) {
      if ((*e)["kind"] == "scrollview") {
        SceneObject* o = objs[name];
        o->scrollView->content = objs[(*e)["content"].get<std::string>()];
        o->scrollView->trackedY = o->scrollView->content->transform.localPosition.y;
      }
    }
  } catch (const Fail& f) {
    if (error) *error = f.message;
    return false;
  } catch (const json::exception& x) {
    if (error) *error = std::string("bad value: ") + x.what();
    return false;
  }
  // Behaviours are made once every object exists, so their OnCreate can look others up.
  for (SceneObject* o : made) {
    for (const std::string& b : o->behaviourNames) {
      auto it = factories_.find(b);
      if (it == factories_.end() || !it->second) {
        if (std::find(missing_.begin(), missing_.end(), b) == missing_.end()) missing_.push_back(b);
        continue;
      }
      if (auto beh = it->second()) o->behaviours.push_back(std::move(beh));
    }
  }
  for (SceneObject* o : made) {
    for (auto& b : o->behaviours) b->OnCreate(*o);
  }
  return true;
}

}  // namespace platform
