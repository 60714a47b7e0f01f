#pragma once
// Test helpers for sound: in-memory clips, small WAV files for the resource loader, and a
// recorder that reads back what the sound channels hold (which clip on which channel at
// which volume, playing or not). Works on the null audio backend.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/resources.h"

namespace testing_sound {

// A clip of `seconds` of silence at 1000 Hz mono, named `path` (as the loader names clips).
platform::ClipPtr MakeClip(const std::string& path, double seconds = 1.0);

// Writes `root`/`path`.wav: 16-bit mono at 1000 Hz, `seconds` long. Creates the folders.
void WriteWav(const std::filesystem::path& root, const std::string& path, double seconds = 1.0);

// Fills g::NSE, g::Voice (common voice types) and g::BGMLoaded with in-memory clips named
// "se:<type>:<id>", "voice:<type>:<index>" and "bgm:<id>", so a test can see which one plays.
// Empty entries of the game (WSYSTEM 20 and 30) stay empty.
void InstallNamedClips();
std::string SEName(int type, int id);
std::string VoiceName(int type, int index);

enum class Bus { Music, Voice, Effect, Loop };

struct ChannelState {
  Bus bus = Bus::Effect;
  int index = 0;       // position within its bus
  std::string clip;    // path of the clip, "" when none
  float volume = 0;
  bool loop = false;
  bool playing = false;
  bool paused = false;
  double time = 0;
};

class SoundRecorder {
 public:
  // The state of one channel of the game's buses (g::BGMsource, g::VoiceSources, ...).
  static ChannelState Channel(Bus bus, int index = 0);
  // Every channel that is playing now, in bus order.
  static std::vector<ChannelState> Sounding();
  // Whether a clip with this path plays on any channel.
  static bool IsSounding(const std::string& clip);
  // The clip path on every channel of a bus (for ring checks).
  static std::vector<std::string> Clips(Bus bus);

  // Records: call Capture() after each step; Plays() lists every channel that was newly
  // started (not playing before, or given another clip / rewound) since the last capture.
  void Capture();
  const std::vector<ChannelState>& Plays() const { return plays_; }
  void Clear() { plays_.clear(); last_.clear(); }

 private:
  std::vector<ChannelState> last_;
  std::vector<ChannelState> plays_;
};

// Advances the null backend by `ticks` fixed steps of 1/60 s.
void AdvanceTicks(int ticks);

}  // namespace testing_sound
