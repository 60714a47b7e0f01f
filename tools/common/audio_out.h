#pragma once
// Writing synthesized clips: 16-bit PCM WAV for short clips, Ogg Vorbis for music.
#include <filesystem>
#include <vector>

namespace ztool {

// Mono float samples in -1..1 (clipped). Parent folders are created. False on failure.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& mono, int rate);
bool WriteOgg(const std::filesystem::path& file, const std::vector<float>& mono, int rate, double quality);

// The Vorbis writer stamps each stream with a time-seeded serial number; this rewrites every
// page of the file with a fixed serial and a fresh checksum so the bytes are reproducible.
bool FixOggSerial(const std::filesystem::path& file, unsigned serial);

}  // namespace ztool
