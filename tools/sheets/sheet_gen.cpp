// Builds one sprite sheet (or a numbered family of sheets) from its data table in
// assets/sheets/: every frame is drawn as a placeholder, packed into one PNG, and listed
// with its rectangle and pivot in the JSON frame list next to it.
//
//   sheet_gen --table T.json --out ROOT [--songs songs.json] [--palettes DIR] [--font F]
//             [--times DIR] [--stamp FILE]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/image_io.h"
#include "common/songs.h"
#include "common/text.h"
#include "common/timing.h"
#include "sheets/frame_art.h"

using nlohmann::json;
using namespace ztool;

namespace {

// Holds the command line as plain strings; an option that was not given stays empty, and main
// tests for empty to decide whether it applies.
struct Args {
  std::string table, out, songs, palettes, font, times, stamp;
};

// Resumes the search after the inserted text, so a value that itself contains the key is not
// expanded again and the loop ends.
std::string Replace(std::string s, const std::string& key, const std::string& value) {
  for (std::size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
    s.replace(at, key.size(), value);
  return s;
}

// Position of one frame in its sheet: `frame` counts from the start of the sheet, `i` from the
// start of its range, and `c` and `k` split `i` into group and step. With sub 4, i 6 gives c 1 and
// k 2; without sub both equal i. `n` is the instance number.
struct Ctx {
  int frame = 0, i = 0, c = 0, k = 0, n = 0;
  const std::vector<SongInfo>* songs = nullptr;
  int songBase = 0;
  std::string emptyText;
};

std::string Expand(const std::string& tpl, const Ctx& x) {
  std::string s = tpl;
  s = Replace(s, "{f}", std::to_string(x.frame));
  s = Replace(s, "{i}", std::to_string(x.i));
  s = Replace(s, "{c}", std::to_string(x.c));
  s = Replace(s, "{k}", std::to_string(x.k));
  s = Replace(s, "{n}", std::to_string(x.n));
  s = Replace(s, "{i1}", std::to_string(x.i + 1));
  // Song lookups happen only when the template asks for one, so plain texts work without a song
  // list.
  if (s.find("{ja}") != std::string::npos || s.find("{en}") != std::string::npos || s.find("{slot}") != std::string::npos) {
    const int slot = x.i + x.songBase;
    // A missing song list and a slot outside it both end as a null song, which is handled like an
    // empty slot.
    const SongInfo* song = (x.songs && slot >= 0 && slot < int(x.songs->size())) ? &(*x.songs)[slot] : nullptr;
    // An empty slot shows its words once, in the Japanese (first) line.
    if (!song || !song->present) return s.find("{en}") != std::string::npos && s.find("{ja}") == std::string::npos ? "" : x.emptyText;
    s = Replace(s, "{slot}", std::to_string(slot));
    // Each title falls back to the other language, so a song with one title shows it in both
    // lines.
    s = Replace(s, "{ja}", song->titleJa.empty() ? song->titleEn : song->titleJa);
    s = Replace(s, "{en}", song->titleEn.empty() ? song->titleJa : song->titleEn);
  }
  return s;
}

// The default covers only an absent key; a key that is present with the wrong type makes the JSON
// library throw.
template <class T>
T Pick(const json& r, const char* key, T def) {
  auto it = r.find(key);
  return it == r.end() ? def : it->get<T>();
}

// A colour list given by name ("colors": "characters") is the list in that palette's file,
// DIR/characters.json, shared by the sheets that colour by the same numbers. False, with a
// message, for a palette that cannot be read.
bool ResolvePalettes(json& table, const std::string& dir, const std::string& tableName) {
  // An inline list is left alone and counts as success; only a string is looked up, and it is
  // replaced in place so that Cycled later finds an array.
  auto resolve = [&](json& r) {
    auto it = r.find("colors");
    if (it == r.end() || !it->is_string()) return true;
    const std::string name = it->get<std::string>();
    std::ifstream in(std::filesystem::path(dir) / (name + ".json"));
    // Parsing without exceptions turns a missing or broken file into a discarded value, which
    // fails the array test below.
    json list = json::parse(in, nullptr, false);
    if (dir.empty() || !list.is_array() || list.empty()) {
      std::fprintf(stderr, "sheet_gen: %s names the palette %s, which cannot be read\n", tableName.c_str(), name.c_str());
      return false;
    }
    *it = std::move(list);
    return true;
  };
  // resolve stands before `&& ok` so that it still runs after a failure and each unreadable
  // palette gets its own message.
  bool ok = true;
  if (auto it = table.find("default"); it != table.end() && it->is_object()) ok = resolve(*it) && ok;
  for (json& r : table.at("ranges")) ok = resolve(r) && ok;
  return ok;
}

// Merges the defaults under a range (range keys win).
json Merge(const json& def, const json& range) {
  // The merge is shallow: a range that gives "items" or "sizes" replaces the whole default list
  // rather than extending it.
  json m = def.is_object() ? def : json::object();
  for (auto it = range.begin(); it != range.end(); ++it) m[it.key()] = it.value();
  return m;
}

// Entry n of the list under `key`, the list repeating as often as needed; null when the
// range has no such list.
const json* Cycled(const json& r, const char* key, int n) {
  // The result points into `r`, so `r` must outlive it. With three entries, n 5 picks entry 2.
  auto it = r.find(key);
  if (it == r.end() || !it->is_array() || it->empty()) return nullptr;
  return &(*it)[std::size_t(n) % it->size()];
}

// Turns the merged keys of one frame into its drawing spec. Sizes follow the index in the range,
// colours and variants follow the group `c`, and phase and aim follow the step `k`.
FrameSpec SpecFor(const json& r, const Ctx& x, float instanceHue) {
  FrameSpec s;
  s.frame = x.frame;
  if (const json* wh = Cycled(r, "sizes", x.i)) {
    s.w = (*wh)[0].get<int>();
    s.h = (*wh)[1].get<int>();
  } else {
    s.w = Pick(r, "w", 32);
    s.h = Pick(r, "h", 32);
  }
  if (auto it = r.find("pivot"); it != r.end()) {
    s.pivotX = (*it)[0].get<float>();
    s.pivotY = (*it)[1].get<float>();
  }
  s.shape = Pick<std::string>(r, "shape", "plate");
  // Colour is settled in order: the single "color", then an entry of "colors" in its place, then
  // the hue shift on whichever won.
  Rgba col = ParseColor(Pick<std::string>(r, "color", "#808080"));
  if (const json* c = Cycled(r, "colors", x.c)) col = ParseColor(c->get<std::string>());
  const float hueStep = Pick(r, "hue_step", 0.0f);
  // The range's step and the instance's offset add up: hue_step 10 at i 3 with an instance hue of
  // 20 shifts by 50.
  if (hueStep != 0 || instanceHue != 0) col = HueShift(col, hueStep * float(Pick(r, "hue_by_k", false) ? x.k : x.i) + instanceHue);
  s.color = col;
  const int sub = Pick(r, "sub", 0);
  // The cycle length defaults to `sub`. With period 8, step 6 gives phase 0.75 and step 8 wraps to
  // 0, so the phase stays below 1.
  const int period = Pick(r, "period", sub > 0 ? sub : 0);
  s.phase = period > 0 ? float(x.k % period) / float(period) : 0.0f;
  if (const json* v = Cycled(r, "variants", x.c))
    s.variant = v->get<int>();
  else
    s.variant = Pick(r, "variant", 0);
  // These switches run after the plain keys and override them; when both aim switches are set, the
  // one from `c` wins.
  if (Pick(r, "variant_from_k", false)) s.variant = x.k;
  if (Pick(r, "aim", false)) s.aim = x.k % 16;
  if (Pick(r, "aim_from_c", false)) s.aim = x.c % 16;
  if (auto it = r.find("dying_k"); it != r.end())
    for (const auto& d : *it)
      if (d.get<int>() == x.k) s.dying = true;
  s.index = Pick(r, "index", true);

  // A box that is not a list of four numbers is ignored, which leaves the text the whole frame.
  auto addText = [&](const std::string& tpl, const json& box, int size, const std::string& color) {
    TextItem t;
    t.text = Expand(tpl, x);
    if (box.is_array() && box.size() == 4)
      for (int q = 0; q < 4; ++q) t.box[q] = box[std::size_t(q)].get<float>();
    t.size = size;
    t.color = ParseColor(color);
    s.texts.push_back(t);
  };
  const json box = r.contains("text_box") ? r["text_box"] : json();
  const int tsize = Pick(r, "text_size", 0);
  const std::string tcolor = Pick<std::string>(r, "text_color", "#ffffff");
  // The frame's words: from a list by frame, by step of the cycle or by colour, or one text.
  const json* text = Cycled(r, "texts", x.i);
  // Each list is tried only if the one before gave nothing, so "texts" beats "k_texts", then
  // "c_texts", then the single "text".
  if (!text) text = Cycled(r, "k_texts", x.k);
  if (!text) text = Cycled(r, "c_texts", x.c);
  if (auto it = r.find("text"); !text && it != r.end()) text = &*it;
  if (text) addText(text->get<std::string>(), box, tsize, tcolor);
  // Items are added on top of the main text, and one without a colour takes the range's text
  // colour.
  if (auto it = r.find("items"); it != r.end())
    for (const json& item : *it)
      addText(Pick<std::string>(item, "text", ""), item.contains("box") ? item["box"] : json(), Pick(item, "size", 0),
              Pick<std::string>(item, "color", tcolor));
  // The listed name is the first text after expansion; a frame without texts gets its shape and
  // number, such as "plate 7".
  s.name = s.texts.empty() ? s.shape + " " + std::to_string(x.frame) : s.texts.front().text;
  return s;
}

// x and y are the top left corner of the art itself in the sheet, with the gutter already added.
struct Placed {
  Canvas art;
  FrameSpec spec;
  int x = 0, y = 0;
};

// Builds one sheet in three passes: assign a rule to each frame, draw the frames, then pack and
// write them. `instance` fills {n}, while `instanceIndex`, its place in the list, scales the hue.
// False means the PNG could not be written.
bool BuildSheet(const json& table, const std::string& path, int instance, int instanceIndex,
                const std::vector<SongInfo>* songs, const std::string& outRoot) {
  const int count = table.at("count").get<int>();
  const json def = table.contains("default") ? table["default"] : json::object();
  const float instanceHue = Pick(table, "instance_hue", 0.0f) * float(instanceIndex);
  // Entries start as JSON null, which later marks the frames that no range covers.
  std::vector<json> byFrame(static_cast<std::size_t>(count));
  std::vector<int> firstOf(static_cast<std::size_t>(count), 0);
  for (const json& r : table.at("ranges")) {
    int a = 0, b = 0;
    if (r.contains("frames")) {
      a = r["frames"][0].get<int>();
      b = r["frames"][1].get<int>();
    } else {
      a = b = r.at("frame").get<int>();
    }
    // Both ends of a range are included, the part past `count` is cut off, and a later range
    // replaces an earlier one on shared frames.
    for (int f = a; f <= b && f < count; ++f) {
      byFrame[std::size_t(f)] = Merge(def, r);
      firstOf[std::size_t(f)] = a;
    }
  }
  std::vector<Placed> frames;
  frames.reserve(std::size_t(count));
  for (int f = 0; f < count; ++f) {
    json r = byFrame[std::size_t(f)].is_null() ? Merge(def, json::object()) : byFrame[std::size_t(f)];
    if (byFrame[std::size_t(f)].is_null()) {
      // Frames that no drawing rule reaches still exist so that indices stay in step.
      r["shape"] = Pick<std::string>(def, "unused_shape", "outline");
      r["w"] = Pick(def, "unused_w", 24);
      r["h"] = Pick(def, "unused_h", 24);
      // The defaults may carry words and a size list; they are dropped here because "sizes" would
      // win over the w and h just set.
      r.erase("text");
      r.erase("texts");
      r.erase("items");
      r.erase("sizes");
    }
    Ctx x;
    x.frame = f;
    x.i = f - firstOf[std::size_t(f)];
    const int sub = Pick(r, "sub", 0);
    x.c = sub > 0 ? x.i / sub : x.i;
    x.k = sub > 0 ? x.i % sub : x.i;
    x.n = instance;
    x.songs = songs;
    x.songBase = Pick(r, "song_base", 0);
    x.emptyText = Pick<std::string>(r, "empty_text", "");
    Placed p;
    p.spec = SpecFor(r, x, instanceHue);
    p.art = DrawFrame(p.spec);
    frames.push_back(std::move(p));
  }
  // Shelf packing in frame order with a 2-pixel gutter.
  long long area = 0;
  int maxW = 1;
  for (const auto& p : frames) {
    // Each frame is counted with its gutter, so the width estimate covers the space really used.
    area += (long long)(p.art.width() + 2) * (p.art.height() + 2);
    maxW = std::max(maxW, p.art.width() + 2);
  }
  // The width doubles until a square sheet holds 1.3 times the total area, up to 4096. An area of
  // 100000 needs 130000 pixels, so 256 is too small and 512 is taken.
  int W = 256;
  while (W < 4096 && (long long)W * W < area * 13 / 10) W *= 2;
  W = std::max(W, maxW);
  int x = 0, y = 0, rowH = 0;
  for (auto& p : frames) {
    // A frame that does not fit the rest of the row opens a new one below the tallest frame so
    // far.
    if (x + p.art.width() + 2 > W) {
      x = 0;
      y += rowH;
      rowH = 0;
    }
    // One pixel is left on each side of a frame, which puts two between neighbours and one at the
    // sheet's border.
    p.x = x + 1;
    p.y = y + 1;
    x += p.art.width() + 2;
    rowH = std::max(rowH, p.art.height() + 2);
  }
  // A table with a count of 0 still gets a canvas one pixel high.
  const int H = std::max(1, y + rowH);
  Canvas sheet(W, H);
  json list = json::array();
  for (const auto& p : frames) {
    sheet.Draw(p.art, p.x, p.y);
    // Entries are in frame order, so a frame's index in the list is its frame number.
    list.push_back({{"x", p.x}, {"y", p.y}, {"w", p.art.width()}, {"h", p.art.height()},
                    {"px", p.spec.pivotX}, {"py", p.spec.pivotY}, {"name", p.spec.name}});
  }
  const std::filesystem::path base = std::filesystem::path(outRoot) / path;
  if (!WritePng(sheet, base.string() + ".png")) {
    std::fprintf(stderr, "sheet_gen: cannot write %s.png\n", base.string().c_str());
    return false;
  }
  std::ofstream(base.string() + ".json") << list.dump(1) << '\n';
  return true;
}

}  // namespace

// Exit codes are 2 for missing arguments, 1 for bad input or a sheet that could not be written,
// and 0 otherwise.
int main(int argc, char** argv) {
  Args a;
  // Options are read in pairs: an unknown key is skipped together with its value, and a last word
  // without a partner is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i], v = argv[i + 1];
    if (k == "--table") a.table = v;
    else if (k == "--out") a.out = v;
    else if (k == "--songs") a.songs = v;
    else if (k == "--palettes") a.palettes = v;
    else if (k == "--font") a.font = v;
    else if (k == "--times") a.times = v;
    else if (k == "--stamp") a.stamp = v;
  }
  if (a.table.empty() || a.out.empty()) {
    std::fprintf(stderr,
                 "usage: sheet_gen --table T.json --out ROOT [--songs S] [--palettes DIR] [--font F] [--times DIR] [--stamp FILE]\n");
    return 2;
  }
  const std::string name = std::filesystem::path(a.table).stem().string();
  RunTimer timer(a.times, "sheet_" + name);
  std::ifstream in(a.table);
  json table = json::parse(in, nullptr, false);
  if (table.is_discarded()) {
    std::fprintf(stderr, "sheet_gen: %s is not valid JSON\n", a.table.c_str());
    return 1;
  }
  // Palettes must be resolved before any sheet is built, because Cycled ignores a "colors" that is
  // still a name.
  if (!ResolvePalettes(table, a.palettes, a.table)) return 1;
  if (!a.font.empty() && !InitText(a.font)) std::fprintf(stderr, "sheet_gen: font %s unusable, frames get no words\n", a.font.c_str());
  std::vector<SongInfo> songs;
  const bool haveSongs = !a.songs.empty() && LoadSongs(a.songs, songs);
  const std::string path = table.at("path").get<std::string>();
  std::vector<int> instances;
  if (auto it = table.find("instances"); it != table.end()) {
    if (it->is_array()) {
      for (const auto& v : *it) instances.push_back(v.get<int>());
    } else if (it->get<std::string>() == "backgrounds" && haveSongs) {
      // The set removes repeated background numbers and sorts them, so instance order, and with it
      // the hue offset, does not depend on song order.
      std::set<int> used;
      for (const auto& s : songs)
        if (s.present) used.insert(s.back);
      instances.assign(used.begin(), used.end());
    }
  } else {
    instances.push_back(0);
  }
  // The call stands before `&& ok`, so one failed sheet does not keep the others from being built.
  bool ok = true;
  for (std::size_t k = 0; k < instances.size(); ++k)
    ok = BuildSheet(table, Replace(path, "{n}", std::to_string(instances[k])), instances[k], int(k),
                    haveSongs ? &songs : nullptr, a.out) && ok;
  ShutdownText();
  // The stamp is written only after all sheets succeeded, so a failed run leaves it untouched.
  if (ok && !a.stamp.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(a.stamp).parent_path(), ec);
    std::ofstream(a.stamp) << instances.size() << '\n';
  }
  return ok ? 0 : 1;
}
