// Generates the audio of the pack: effect clips, voice stand-ins, boss voice sets, result
// lines, the four menu tunes and the stage music with its previews.
//
//   audio_gen effects --out ROOT
//   audio_gen voices  --type T --out ROOT            (one common voice type)
//   audio_gen sets    --catalogue C --out ROOT       (boss voice sets and result lines)
//   audio_gen tune    --path P --catalogue C --out ROOT
//   audio_gen song    --slot N --songs S --catalogue C --out ROOT
// Every mode also takes --times DIR and --stamp FILE.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "audio/synth.h"
#include "common/audio_out.h"
#include "common/songs.h"
#include "common/timing.h"
#include "core/resource_tables.h"

using nlohmann::json;
using namespace ztool;
namespace fs = std::filesystem;

namespace {

std::string TwoDigits(int n) { return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n); }

bool Wav(const fs::path& root, const std::string& path, const std::vector<float>& s) {
  if (WriteWav(root / (path + ".wav"), s, kRate)) return true;
  std::fprintf(stderr, "audio_gen: cannot write %s\n", path.c_str());
  return false;
}

bool Ogg(const fs::path& root, const std::string& path, const std::vector<float>& s, double quality) {
  if (WriteOgg(root / (path + ".ogg"), s, kRate, quality)) return true;
  std::fprintf(stderr, "audio_gen: cannot write %s\n", path.c_str());
  return false;
}

json LoadJson(const std::string& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, false);
}

bool Effects(const fs::path& root) {
  bool ok = true;
  for (const auto& e : g::res::kEffects) ok = Wav(root, e.path, SynthEffect(e.type, e.id)) && ok;
  return ok;
}

bool Voices(const fs::path& root, int type) {
  const char* stem = g::res::VoiceStemOf(type);
  if (!stem) return false;
  // The speaker of a clip is its folder under sound/voice/, e.g. "tirra/damage".
  std::string speaker = fs::path(stem).parent_path().generic_string().substr(std::string("sound/voice/").size());
  bool ok = true;
  for (const auto& b : g::res::kVoiceBatches) {
    if (b.type != type) continue;
    g::res::ForEachVoiceIndex(b, [&](int i) { ok = Wav(root, g::res::VoicePath(type, i), SynthVoice(speaker, i)) && ok; });
  }
  return ok;
}

bool Sets(const fs::path& root, const json& cat) {
  bool ok = true;
  for (const auto& s : cat.at("boss_sets")) {
    const std::string stem = s.at("stem");
    for (int n = 0; n <= s.at("last").get<int>(); ++n)
      ok = Wav(root, "sound/voice/" + stem + "/" + stem + TwoDigits(n), SynthVoice(stem, n)) && ok;
  }
  for (const auto& r : cat.at("result_lines")) {
    const std::string path = r.at("path");
    const std::string speaker = fs::path(path).filename().string();
    for (int n = r.at("first").get<int>(); n <= r.at("last").get<int>(); ++n)
      ok = Wav(root, path + TwoDigits(n), SynthVoice(speaker, n)) && ok;
  }
  return ok;
}

bool Tune(const fs::path& root, const json& cat, const std::string& path) {
  const json& t = cat.at("tunes").at(path);
  const auto music = SynthMusic(t.at("bpm").get<double>(), t.at("root").get<int>(), t.value("style", 0),
                                t.value("bars", 8), t.value("seconds", 0.0));
  return Ogg(root, path, music, cat.at("song").value("quality", 0.3));
}

bool Song(const fs::path& root, const json& cat, const std::string& songsFile, int slot) {
  std::vector<SongInfo> songs;
  if (!LoadSongs(songsFile, songs) || slot < 0 || slot >= int(songs.size())) return false;
  const SongInfo& s = songs[std::size_t(slot)];
  if (!s.present) return true;  // an empty slot has no music
  const json& cfg = cat.at("song");
  const double quality = cfg.value("quality", 0.3);
  const int key = 50 + (slot * 5) % 12, style = slot % 5;
  // Long enough to outlast the song's end tick and the shutter after it.
  const double seconds = s.endTick / 60.0 + cfg.value("tail_seconds", 6.0);
  const std::string base = "sound/bgm/song" + std::to_string(slot);
  bool ok = Ogg(root, base, SynthMusic(s.bpm, key, style, 0, seconds), quality);
  // The preview loops: whole bars, at least the minimum length.
  const double bar = 4 * 60.0 / s.bpm;
  const int bars = std::max(2, int(std::ceil(cfg.value("preview_min_seconds", 12.0) / bar)));
  ok = Ogg(root, base + "s", SynthMusic(s.bpm, key, style, bars, 0), quality) && ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: audio_gen effects|voices|sets|tune|song [options]\n");
    return 2;
  }
  const std::string mode = argv[1];
  std::map<std::string, std::string> opt;
  for (int i = 2; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
  const fs::path root = opt["--out"];
  std::string runName = "audio_" + mode;
  if (mode == "voices") runName += "_" + opt["--type"];
  if (mode == "song") runName += "_" + opt["--slot"];
  if (mode == "tune") runName += "_" + fs::path(opt["--path"]).filename().string();
  bool ok = false;
  {
    RunTimer timer(opt["--times"], runName);
    json cat;
    if (opt.count("--catalogue")) {
      cat = LoadJson(opt["--catalogue"]);
      if (cat.is_discarded()) {
        std::fprintf(stderr, "audio_gen: bad catalogue %s\n", opt["--catalogue"].c_str());
        return 1;
      }
    }
    if (mode == "effects") ok = Effects(root);
    else if (mode == "voices") ok = Voices(root, std::stoi(opt["--type"]));
    else if (mode == "sets") ok = Sets(root, cat);
    else if (mode == "tune") ok = Tune(root, cat, opt["--path"]);
    else if (mode == "song") ok = Song(root, cat, opt["--songs"], std::stoi(opt["--slot"]));
  }
  if (ok && opt.count("--stamp")) {
    std::error_code ec;
    fs::create_directories(fs::path(opt["--stamp"]).parent_path(), ec);
    std::ofstream(opt["--stamp"]) << "ok\n";
  }
  return ok ? 0 : 1;
}
