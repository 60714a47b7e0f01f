#pragma once
// The authored song list (assets/songs.json): the parts the resource tools need.
#include <filesystem>
#include <string>
#include <vector>

namespace ztool {

struct SongInfo {
  int slot = 0;
  bool present = false;  // the slot holds a song
  std::string titleJa, titleEn;
  double bpm = 120.0;
  int endTick = 0;     // the song's end tick (60 per second)
  int background = 0;  // number of its background sheet "png/stage/back/back" + n
};

// Reads all 50 slots; slots the file does not describe are returned empty. False when the
// file cannot be read or parsed.
bool LoadSongs(const std::filesystem::path& file, std::vector<SongInfo>& out);

}  // namespace ztool
