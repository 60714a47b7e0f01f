#pragma once
// What the pack tests share: the generated pack through the game's loader, the authored
// song list it was made from, and whole files as bytes.
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/resources.h"

namespace zt_pack {

inline platform::Resources& Pack() {
  static platform::Resources r{ZT_TEST_RESOURCES};
  return r;
}

struct AuthoredSong {
  int slot = 0;
  bool present = false;
  std::string titleJa, titleEn;
  int bpm = 0, back = 0, endtick = 0;
  std::array<int, 3> levels{};
};

// Every slot of assets/songs.json, in the order listed.
inline const std::vector<AuthoredSong>& Songs() {
  static const std::vector<AuthoredSong> songs = [] {
    std::ifstream in(std::filesystem::path(ZT_SOURCE_DIR) / "assets" / "songs.json");
    const nlohmann::json j = nlohmann::json::parse(in);
    std::vector<AuthoredSong> out;
    for (const auto& s : j.at("songs"))
      out.push_back({s.at("slot").get<int>(), s.at("present").get<bool>(), s.at("title_ja").get<std::string>(),
                     s.at("title_en").get<std::string>(), s.at("bpm").get<int>(), s.at("back").get<int>(),
                     s.at("endtick").get<int>(), s.at("levels").get<std::array<int, 3>>()});
    return out;
  }();
  return songs;
}

// The slots that hold a song.
inline std::vector<AuthoredSong> PresentSongs() {
  std::vector<AuthoredSong> out;
  for (const AuthoredSong& s : Songs())
    if (s.present) out.push_back(s);
  return out;
}

inline std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace zt_pack
