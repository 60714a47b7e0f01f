// Clips written here with libsndfile and read back by the loader's decoder.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "platform/resources.h"
#include "support/temp_dir.h"

namespace {

// Builds sine tones, writes them to a temporary directory through libsndfile and compares what
// platform::DecodeAudioFile returns with the source samples. Tone makes the samples and Write
// stores them in the requested format. The WAV clip is compared sample by sample, the Vorbis clip
// by overall shape and level, and unreadable input must give a null clip.
constexpr double kPi = 3.14159265358979323846;

// Interleaved frames of a sine on the left and its half on the right.
std::vector<float> Tone(int rate, int channels, int frames, double hz) {
  std::vector<float> s;
  for (int i = 0; i < frames; ++i) {
    // The 0.5 peak leaves headroom below full scale, so neither 16-bit storage nor the lossy codec
    // should clip the tone.
    const float v = float(0.5 * std::sin(2 * kPi * hz * i / rate));
    s.push_back(v);
    if (channels == 2) s.push_back(v * 0.5f);
  }
  return s;
}

void Write(const std::filesystem::path& file, int format, int rate, int channels, const std::vector<float>& s) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  ASSERT_EQ(sf_writef_float(f, s.data(), sf_count_t(s.size() / channels)), sf_count_t(s.size() / channels));
  // Closing completes the file on disk, which has to happen before the decoder opens it by path.
  sf_close(f);
}

TEST(AudioDecode, WavKeepsRateChannelsAndSamples) {
  zt_test::TempDir dir;
  const auto tone = Tone(22050, 2, 2205, 440);
  Write(dir.path() / "tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2, tone);
  auto clip = platform::DecodeAudioFile(dir.path() / "tone.wav", "sound/se/tone");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->path, "sound/se/tone");
  EXPECT_EQ(clip->sampleRate, 22050);
  EXPECT_EQ(clip->channels, 2);
  ASSERT_EQ(clip->frames(), 2205u);
  EXPECT_NEAR(clip->length(), 0.1, 1e-9);
  // One 16-bit step is 1/32768, so the tolerance of 1/16384 allows two steps for rounding and
  // scaling on the way out and back.
  for (std::size_t i = 0; i < tone.size(); ++i) ASSERT_NEAR(clip->samples[i], tone[i], 1.0 / 16384) << i;
}

TEST(AudioDecode, OggVorbisDecodesToTheSameTone) {
  zt_test::TempDir dir;
  const int rate = 44100, frames = 44100;
  const auto tone = Tone(rate, 1, frames, 440);
  Write(dir.path() / "song.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, rate, 1, tone);
  auto clip = platform::DecodeAudioFile(dir.path() / "song.ogg", "sound/bgm/song");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->sampleRate, rate);
  EXPECT_EQ(clip->channels, 1);
  ASSERT_EQ(clip->frames(), std::size_t(frames));
  // Lossy: compare by correlation and level instead of sample by sample.
  double dot = 0, ee = 0, dd = 0;
  // The normalised correlation ignores gain, which is why the RMS ratio is checked separately to
  // within 5%. It does notice delay: one sample at 440 Hz is about 3.6 degrees, so a shift of
  // three samples gives a cosine near 0.98 and fails.
  for (int i = 0; i < frames; ++i) {
    dot += double(tone[i]) * clip->samples[i];
    ee += double(tone[i]) * tone[i];
    dd += double(clip->samples[i]) * clip->samples[i];
  }
  EXPECT_GT(dot / std::sqrt(ee * dd), 0.99);
  EXPECT_NEAR(std::sqrt(dd / ee), 1.0, 0.05);
}

TEST(AudioDecode, MissingOrGarbageFileGivesNoClip) {
  zt_test::TempDir dir;
  EXPECT_EQ(platform::DecodeAudioFile(dir.path() / "absent.wav", "x"), nullptr);
  // The temporary stream is destroyed at the end of the statement, so the text is on disk before
  // the decoder looks.
  std::ofstream(dir.path() / "junk.wav") << "this is not a sound file at all";
  EXPECT_EQ(platform::DecodeAudioFile(dir.path() / "junk.wav", "x"), nullptr);
}

}  // namespace
