#pragma once
// The authored song list (assets/songs.json), read the same way by every resource tool.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace ztool {

struct SongInfo {
  int slot = 0;
  bool present = false;  // the slot holds a song
  std::string titleJa, titleEn;
  int bpm = 0;
  std::array<int, 3> levels{14, 14, 14};  // per difficulty; 14 for none
  int back = 0;        // number of its background sheet "png/stage/back/back" + n
  std::string style;   // the stage recipe style of its stages
  int beats = 0;       // length in beats
  int endTick = 0;     // the song's end tick (60 per second)
};

// Reads all 50 slots, which the file lists in slot order. Throws std::runtime_error naming
// the file and the fault when it is missing or malformed.
std::vector<SongInfo> ReadSongs(const std::filesystem::path& file);

// The same without the exception: false when the file cannot be read.
bool LoadSongs(const std::filesystem::path& file, std::vector<SongInfo>& out);

}  // namespace ztool
