/*
 * Gives sound tests clips they can recognise by name and a way to see what the game's channels are
 * doing with them. Channel turns one live channel into a plain ChannelState, and the other queries
 * are built on it by walking the buses in a fixed order. Capture compares such a walk with the one
 * before it to find new starts, so a test steps the game or the clock and then captures, once per
 * step. The channels and clip tables are the game's globals; a recorder itself holds only its last
 * walk and its list of plays.
 */
#include "sound_recorder.h"

#include <cstdint>
#include <fstream>
#include <memory>

#include "core/constants.h"
#include "platform/services.h"
#include "sound/sound_state.h"

namespace testing_sound {

namespace {

// Writes the low byte first, as WAV requires, whatever the host's byte order.
void Put16(std::ofstream& f, std::uint16_t v) {
  const char b[2] = {char(v & 0xFF), char(v >> 8)};
  f.write(b, 2);
}

void Put32(std::ofstream& f, std::uint32_t v) {
  const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                     char(v >> 24)};
  f.write(b, 4);
}

// Returns null for an index outside the bus, so Channel can report an empty, silent state instead
// of reading past the array.
platform::AudioChannel* ChannelOf(Bus bus, int index) {
  switch (bus) {
    case Bus::Music: return index == 0 ? g::BGMsource : nullptr;
    case Bus::Voice:
      return index >= 0 && index < int(g::VoiceSources.size()) ? g::VoiceSources[index] : nullptr;
    case Bus::Effect:
      return index >= 0 && index < int(g::NSEsources.size()) ? g::NSEsources[index] : nullptr;
    case Bus::Loop:
      return index >= 0 && index < int(g::NSELOOPsources.size()) ? g::NSELOOPsources[index]
                                                                 : nullptr;
  }
  return nullptr;
}

int BusSize(Bus bus) {
  switch (bus) {
    case Bus::Music: return 1;
    case Bus::Voice: return int(g::VoiceSources.size());
    case Bus::Effect: return int(g::NSEsources.size());
    case Bus::Loop: return int(g::NSELOOPsources.size());
  }
  return 0;
}

// This order fixes each channel's position in All(), and Capture matches channels between two
// walks by that position.
constexpr Bus kBuses[] = {Bus::Music, Bus::Voice, Bus::Effect, Bus::Loop};

std::vector<ChannelState> All() {
  std::vector<ChannelState> out;
  for (Bus b : kBuses)
    for (int i = 0; i < BusSize(b); ++i) out.push_back(SoundRecorder::Channel(b, i));
  return out;
}

}  // namespace

platform::ClipPtr MakeClip(const std::string& path, double seconds) {
  auto clip = std::make_shared<platform::AudioClip>();
  clip->path = path;
  clip->sampleRate = 1000;
  clip->channels = 1;
  // One sample per frame: 1.5 seconds gives 1500 zeros.
  clip->samples.assign(std::size_t(seconds * 1000), 0.0f);
  return clip;
}

void WriteWav(const std::filesystem::path& root, const std::string& path, double seconds) {
  const std::filesystem::path file = root / (path + ".wav");
  std::filesystem::create_directories(file.parent_path());
  const std::uint32_t frames = std::uint32_t(seconds * 1000);
  std::ofstream f(file, std::ios::binary);
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for the form name, 24 for the format chunk,
  // 8 for the data header, then the samples. One second gives 36 + 2000 = 2036.
  Put32(f, 36 + frames * 2);
  f.write("WAVEfmt ", 8);
  Put32(f, 16);
  Put16(f, 1);        // PCM
  Put16(f, 1);        // mono
  Put32(f, 1000);     // rate
  Put32(f, 2000);     // bytes per second
  Put16(f, 2);        // block align
  Put16(f, 16);       // bits
  f.write("data", 4);
  Put32(f, frames * 2);
  // A ramp from 0 to 9800 that repeats every 50 frames, so the file is not silent.
  for (std::uint32_t i = 0; i < frames; ++i) Put16(f, std::uint16_t((i % 50) * 200));
}

std::string SEName(int type, int id) {
  return "se:" + std::to_string(type) + ":" + std::to_string(id);
}

std::string VoiceName(int type, int index) {
  return "voice:" + std::to_string(type) + ":" + std::to_string(index);
}

void InstallNamedClips() {
  for (int t = 0; t < g::MAX_SETYPE; ++t)
    for (int i = 0; i < g::MAX_SE; ++i) g::NSE[t][i] = MakeClip(SEName(t, i));
  // Must follow the loop above, which fills these two entries as well.
  g::NSE[g::WSYSTEM][20] = nullptr;
  g::NSE[g::WSYSTEM][30] = nullptr;
  for (int t = 0; t < g::MAX_VOICETYPE; ++t)
    for (int i = 0; i < g::MAX_VOICE; ++i) g::Voice[t][i] = MakeClip(VoiceName(t, i));
  for (int id = 0; id < g::MAX_LOADEDBGM; ++id)
    g::BGMLoaded[id] = MakeClip("bgm:" + std::to_string(id), 30.0);
}

ChannelState SoundRecorder::Channel(Bus bus, int index) {
  ChannelState s;
  s.bus = bus;
  s.index = index;
  const platform::AudioChannel* ch = ChannelOf(bus, index);
  if (!ch) return s;
  s.clip = ch->clip() ? ch->clip()->path : "";
  s.volume = ch->volume();
  s.loop = ch->loop();
  s.playing = ch->isPlaying();
  s.paused = ch->isPaused();
  s.time = ch->time();
  return s;
}

std::vector<ChannelState> SoundRecorder::Sounding() {
  std::vector<ChannelState> out;
  for (const ChannelState& s : All())
    if (s.playing) out.push_back(s);
  return out;
}

bool SoundRecorder::IsSounding(const std::string& clip) {
  for (const ChannelState& s : Sounding())
    if (s.clip == clip) return true;
  return false;
}

std::vector<std::string> SoundRecorder::Clips(Bus bus) {
  std::vector<std::string> out;
  for (int i = 0; i < BusSize(bus); ++i) out.push_back(Channel(bus, i).clip);
  return out;
}

void SoundRecorder::Capture() {
  std::vector<ChannelState> now = All();
  for (std::size_t i = 0; i < now.size(); ++i) {
    const ChannelState& s = now[i];
    if (!s.playing) continue;
    // With an empty last_, as at first use or after Clear(), whatever is playing counts as a new
    // start. A clip at 0.5 s that was at 0.8 s in the last capture counts as restarted.
    const bool fresh = i >= last_.size() || !last_[i].playing || last_[i].clip != s.clip ||
                       s.time < last_[i].time;
    if (fresh) plays_.push_back(s);
  }
  // Stopped channels are stored too, so the same clip starting again later is seen as new.
  last_ = std::move(now);
}

void AdvanceTicks(int ticks) {
  for (int i = 0; i < ticks; ++i) platform::audio().AdvanceGameTime(1.0 / 60.0);
}

}  // namespace testing_sound
