// Clip decoding: WAV and Ogg Vorbis through libsndfile, once at load, into float samples
// at the file's own rate (the mixer resamples).
#include <sndfile.h>

#include "platform/resources.h"

namespace platform {

ClipPtr DecodeAudioFile(const std::filesystem::path& file, const std::string& name) {
  SF_INFO info{};
  SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
  if (!f) return nullptr;
  ClipPtr result;
  if (info.channels > 0 && info.samplerate > 0 && info.frames >= 0 &&
      info.frames < (sf_count_t(1) << 31) / info.channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->path = name;
    clip->sampleRate = info.samplerate;
    clip->channels = info.channels;
    // Integer files come out in -1..1 rather than clipped at the type's range.
    sf_command(f, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    clip->samples.resize(std::size_t(info.frames) * std::size_t(info.channels));
    const sf_count_t got = info.frames > 0 ? sf_readf_float(f, clip->samples.data(), info.frames) : 0;
    clip->samples.resize(std::size_t(got > 0 ? got : 0) * std::size_t(info.channels));
    result = std::move(clip);
  }
  sf_close(f);
  return result;
}

}  // namespace platform
