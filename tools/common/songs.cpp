#include "common/songs.h"

#include <fstream>
#include <initializer_list>

#include <nlohmann/json.hpp>

namespace ztool {

namespace {
using nlohmann::json;

const json* Find(const json& o, std::initializer_list<const char*> keys) {
  for (const char* k : keys) {
    auto it = o.find(k);
    if (it != o.end() && !it->is_null()) return &*it;
  }
  return nullptr;
}

std::string Str(const json& o, std::initializer_list<const char*> keys) {
  const json* v = Find(o, keys);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

double Num(const json& o, std::initializer_list<const char*> keys, double def) {
  const json* v = Find(o, keys);
  return v && v->is_number() ? v->get<double>() : def;
}
}  // namespace

bool LoadSongs(const std::filesystem::path& file, std::vector<SongInfo>& out) {
  out.assign(50, SongInfo{});
  for (int i = 0; i < 50; ++i) out[i].slot = i;
  std::ifstream in(file);
  if (!in) return false;
  json root = json::parse(in, nullptr, false);
  if (root.is_discarded()) return false;
  const json* list = root.is_array() ? &root : Find(root, {"songs", "slots"});
  if (!list || !list->is_array()) return false;
  int pos = 0;
  for (const json& s : *list) {
    const int slot = int(Num(s, {"slot", "song", "number", "index"}, pos++));
    if (slot < 0 || slot >= 50 || !s.is_object()) continue;
    SongInfo& d = out[slot];
    d.slot = slot;
    const json* present = Find(s, {"present", "has_song", "hasSong", "exists"});
    const json* empty = Find(s, {"empty"});
    d.present = present ? present->get<bool>() : !(empty && empty->get<bool>());
    if (const json* t = Find(s, {"title", "titles"}); t && t->is_object()) {
      d.titleJa = Str(*t, {"ja", "jp", "japanese"});
      d.titleEn = Str(*t, {"en", "english"});
    }
    if (d.titleJa.empty()) d.titleJa = Str(s, {"title_ja", "titleJa", "ja", "name_ja", "title_jp"});
    if (d.titleEn.empty()) d.titleEn = Str(s, {"title_en", "titleEn", "en", "name_en"});
    d.bpm = Num(s, {"bpm", "tempo"}, 120.0);
    d.endTick = int(Num(s, {"end_tick", "endtick", "endTick", "endstage", "end"}, 0));
    d.background = int(Num(s, {"background", "back", "backnum", "background_sheet", "stagebacknum", "back_sheet"}, 0));
    if (d.titleJa.empty() && d.titleEn.empty() && !present && !empty) d.present = d.endTick > 0;
  }
  return true;
}

}  // namespace ztool
