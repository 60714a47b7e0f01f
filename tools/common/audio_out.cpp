/*
 * Encodes mono float samples to disk through libsndfile, as 16-bit WAV or as Ogg Vorbis. Both
 * writers share one helper that creates the folder, clamps the samples and feeds the encoder in
 * blocks. An Ogg file takes a second pass once it is closed: it is read back whole, its pages get
 * a fixed serial and a new checksum, and the file is rewritten in place.
 */
#include "common/audio_out.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace ztool {

namespace {
bool WriteWith(const std::filesystem::path& file, const std::vector<float>& mono, int rate, int format,
               double quality) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = format;
  SNDFILE* sf = sf_open(file.string().c_str(), SFM_WRITE, &info);
  if (!sf) return false;
  // A negative quality means there is nothing to set, which is what WriteWav passes. The command
  // has to come before the first samples are written.
  if (quality >= 0) sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  std::vector<float> clipped(mono.size());
  std::transform(mono.begin(), mono.end(), clipped.begin(), [](float v) { return std::clamp(v, -1.0f, 1.0f); });
  // The Vorbis encoder misbehaves on very large single writes: feed it in blocks.
  sf_count_t written = 0;
  const sf_count_t total = sf_count_t(clipped.size());
  // A short write leaves the loop early, so written stays below total and the result is false. An
  // empty clip skips the loop and counts as written.
  while (written < total) {
    const sf_count_t n = std::min<sf_count_t>(4096, total - written);
    if (sf_writef_float(sf, clipped.data() + written, n) != n) break;
    written += n;
  }
  sf_close(sf);
  return written == total;
}

// The CRC-32 of Ogg pages: most significant bit first, starting at zero and with no final
// inversion, so the common zlib CRC-32 would not match.
std::uint32_t OggCrc(const std::uint8_t* p, std::size_t n) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) & 0xff) ^ p[i]];
  return crc;
}
}  // namespace

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& mono, int rate) {
  return WriteWith(file, mono, rate, SF_FORMAT_WAV | SF_FORMAT_PCM_16, -1);
}

bool WriteOgg(const std::filesystem::path& file, const std::vector<float>& mono, int rate, double quality) {
  // The order matters: the pages are complete on disk only after WriteWith has closed the file.
  return WriteWith(file, mono, rate, SF_FORMAT_OGG | SF_FORMAT_VORBIS, quality) && FixOggSerial(file, 0x5a54u);
}

bool FixOggSerial(const std::filesystem::path& file, unsigned serial) {
  std::vector<std::uint8_t> b;
  {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    b.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t at = 0;
  // A page is 27 fixed bytes, a table of segs length bytes, and a body as long as their sum. Two
  // entries of 255 and 10 give 27 + 2 + 265 = 294 bytes.
  while (at + 27 <= b.size()) {
    if (b[at] != 'O' || b[at + 1] != 'g' || b[at + 2] != 'g' || b[at + 3] != 'S') return false;
    const std::size_t segs = b[at + 26];
    if (at + 27 + segs > b.size()) return false;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segs; ++i) body += b[at + 27 + i];
    const std::size_t len = 27 + segs + body;
    if (at + len > b.size()) return false;
    for (int i = 0; i < 4; ++i) b[at + 14 + i] = std::uint8_t(serial >> (8 * i));
    // The checksum covers the whole page with its own four bytes zeroed, so it is computed after
    // the new serial is in place.
    for (int i = 0; i < 4; ++i) b[at + 22 + i] = 0;
    const std::uint32_t crc = OggCrc(&b[at], len);
    for (int i = 0; i < 4; ++i) b[at + 22 + i] = std::uint8_t(crc >> (8 * i));
    at += len;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  return bool(out);
}

}  // namespace ztool
