/*
 * Parses the song list from JSON into SongInfo records and checks its shape: required fields, slot
 * order and a count equal to g::maxsong. ReadSongs throws at the first fault, and LoadSongs wraps
 * it and turns the exception into false.
 */
#include "common/songs.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/constants.h"

namespace ztool {

std::vector<SongInfo> ReadSongs(const std::filesystem::path& file) {
  using nlohmann::json;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  std::vector<SongInfo> songs;
  try {
    const json root = json::parse(in);
    for (const json& s : root.at("songs")) {
      SongInfo song;
      song.slot = s.at("slot").get<int>();
      song.present = s.at("present").get<bool>();
      song.titleJa = s.at("title_ja").get<std::string>();
      song.titleEn = s.at("title_en").get<std::string>();
      song.bpm = s.at("bpm").get<int>();
      for (int d = 0; d < 3; ++d) song.levels[d] = s.at("levels").at(d).get<int>();
      song.back = s.at("back").get<int>();
      song.style = s.at("style").get<std::string>();
      song.beats = s.at("beats").get<int>();
      song.endTick = s.at("endtick").get<int>();
      // The expected slot is the number read so far, so a gap, a duplicate or a swapped entry
      // stops the load, and callers can index the result by slot.
      if (song.slot != static_cast<int>(songs.size()))
        throw std::runtime_error("slots must be listed in order from 0");
      songs.push_back(song);
    }
  } catch (const json::exception& e) {
    // Syntax errors, missing keys and wrong types arrive here, so callers need not know the JSON
    // library's exceptions.
    throw std::runtime_error(file.string() + ": " + e.what());
  }
  if (songs.size() != static_cast<std::size_t>(g::maxsong))
    throw std::runtime_error(file.string() + ": 50 song slots expected");
  return songs;
}

bool LoadSongs(const std::filesystem::path& file, std::vector<SongInfo>& out) {
  try {
    // The assignment happens only after ReadSongs returns, so a failure leaves out as it was.
    out = ReadSongs(file);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace ztool
