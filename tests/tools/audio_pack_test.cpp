// The generated audio, decoded through the game's own loader: every clip the game's tables
// name exists, the clips can be told apart, and each song's music is at its tempo and long
// enough for its stage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "core/constants.h"
#include "core/resource_tables.h"
#include "platform/resources.h"
#include "sound/sound.h"
#include "support/temp_dir.h"
#include "tools/pack_inputs.h"

namespace {

using platform::ClipPtr;
using zt_pack::Pack;
using zt_pack::PresentSongs;

// A cheap fingerprint of a clip's samples, to tell clips apart.
std::uint64_t Fingerprint(const platform::AudioClip& c) {
  // The length seeds the hash, so clips with the same sampled values but different lengths still
  // start apart.
  std::uint64_t h = 1469598103934665603ull ^ c.samples.size();
  // Takes one sample in seven, rounded to thousandths. Differences that fall between those
  // samples, or that vanish in the rounding, do not change the result.
  for (std::size_t i = 0; i < c.samples.size(); i += 7) h = (h ^ std::uint64_t(std::lround(c.samples[i] * 1000))) * 1099511628211ull;
  return h;
}

// The assertion leaves only this helper, so a caller's loop goes on and reports further missing
// clips too.
void ExpectClip(const std::string& path) {
  const ClipPtr c = Pack().LoadClip(path);
  ASSERT_TRUE(c) << path;
  EXPECT_GT(c->frames(), 0u) << path;
}

TEST(AudioPack, EveryCataloguedClipExistsAndTheClipsDiffer) {
  std::set<std::uint64_t> effects;
  for (const auto& e : g::res::kEffects) {
    const ClipPtr c = Pack().LoadClip(e.path);
    ASSERT_TRUE(c) << e.path;
    effects.insert(Fingerprint(*c));
  }
  // A set drops duplicates, so a smaller size means two effects gave the same fingerprint.
  EXPECT_EQ(effects.size(), std::size(g::res::kEffects)) << "two effect ids share one sound";
  for (const auto& b : g::res::kVoiceBatches) {
    // A new set for each batch: lines must differ within their batch, but may match a line of
    // another.
    std::set<std::uint64_t> lines;
    int count = 0;
    g::res::ForEachVoiceIndex(b, [&](int i) {
      const ClipPtr c = Pack().LoadClip(g::res::VoicePath(b.type, i));
      // Returns from the lambda only. The missing line is then in neither the set nor the count,
      // so the comparison below still judges the remaining lines.
      ASSERT_TRUE(c) << g::res::VoicePath(b.type, i);
      lines.insert(Fingerprint(*c));
      ++count;
    });
    EXPECT_EQ(int(lines.size()), count) << "voice type " << b.type;
  }
  for (const auto& t : g::res::kTunes) ExpectClip(t.path);
  ExpectClip(g::res::kWarmedPreview);
}

TEST(AudioPack, BossVoiceSetsAndResultLinesExist) {
  // Walks the set ids as consecutive integers and takes VoiceSetLast as inclusive: a last index of
  // 5 means six files, 00 to 05.
  for (int set = g::VOMBER; set <= g::VTUTB; ++set) {
    const std::string stem = g::VoiceSetStem(set);
    for (int n = 0; n <= g::VoiceSetLast(set); ++n) ExpectClip("sound/voice/" + stem + "/" + stem + g::TwoDigits(n));
  }
  // Clear lines the picker can choose (the review line 00, 1-41 and 43-51) and every
  // game-over line 00-43.
  ExpectClip("sound/voice/clear/clear00");
  for (int n = 1; n <= 51; ++n)
    if (n != 42) ExpectClip("sound/voice/clear/clear" + g::TwoDigits(n));
  for (int n = 0; n <= 43; ++n) ExpectClip("sound/voice/gameover/gameover" + g::TwoDigits(n));
}

TEST(AudioPack, SongMusicOutlastsTheStageAndBeatsAtItsTempo) {
  const auto songs = PresentSongs();
  ASSERT_EQ(songs.size(), 45u);
  for (const auto& s : songs) {
    const std::string base = "sound/bgm/song" + std::to_string(s.slot);
    const ClipPtr music = Pack().LoadClip(base);
    // The preview is the song's file name with an "s" added, such as song2s beside song2. An end
    // tick of 3600 asks for (3600 + 180) / 60 = 63 seconds of music.
    const ClipPtr preview = Pack().LoadClip(base + "s");
    ASSERT_TRUE(music && preview) << base;
    // The stage ends 170 ticks after the end tick, when the shutter has closed.
    EXPECT_GE(music->length(), (s.endtick + 180) / 60.0) << base;
    EXPECT_GT(preview->length(), 8.0) << base;
  }
  // A kick on every beat: the 30 ms after each beat are louder than those a quarter beat on.
  for (const auto& s : {songs.front(), songs[songs.size() / 2], songs.back()}) {
    const ClipPtr m = Pack().LoadClip("sound/bgm/song" + std::to_string(s.slot));
    ASSERT_TRUE(m);
    // Seconds per beat. At 90 bpm a beat is 0.667 s, so the quiet window opens about 0.167 s after
    // the loud one.
    const double beat = 60.0 / s.bpm;
    auto energy = [&](double t) {
      // The time is cut to a whole frame before multiplying by the channel count, so the window
      // starts on a frame's first channel. At 48000 Hz in stereo, 0.5 s is sample 48000.
      const std::size_t a = std::size_t(t * m->sampleRate) * m->channels;
      const std::size_t n = std::size_t(0.03 * m->sampleRate) * m->channels;
      double e = 0;
      // The second bound lets a window that runs past the end of the clip add only what is there.
      for (std::size_t i = a; i < a + n && i < m->samples.size(); ++i) e += std::fabs(m->samples[i]);
      return e;
    };
    double onBeat = 0, offBeat = 0;
    // Summing 64 beats keeps one loud or quiet moment in the music from deciding the result.
    for (int b = 0; b < 64; ++b) onBeat += energy(b * beat), offBeat += energy((b + 0.25) * beat);
    EXPECT_GT(onBeat, 1.5 * offBeat) << "song " << s.slot;
  }
}

TEST(AudioPack, EmptySongSlotsHaveNoMusicAndThePackStaysSmall) {
  // The loader must return a null clip for these slots.
  for (int slot = 38; slot <= 42; ++slot) EXPECT_FALSE(Pack().LoadClip("sound/bgm/song" + std::to_string(slot))) << slot;
  std::uintmax_t bytes = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(ZT_TEST_RESOURCES))
    if (e.is_regular_file()) bytes += e.file_size();
  EXPECT_LT(bytes, 300ull * 1024 * 1024);
}

TEST(AudioPack, GenerationIsDeterministic) {
  const std::filesystem::path build = std::filesystem::path(ZT_TEST_RESOURCES).parent_path();
  const auto tool = build / "tools/audio/audio_gen";
  ASSERT_TRUE(std::filesystem::exists(tool));
  const std::string src = ZT_SOURCE_DIR;
  zt_test::TempDir a, b;
  // Both runs use the same inputs and separate folders, so a difference can only come from the
  // generator.
  for (const auto* dir : {&a, &b}) {
    const std::string out = " --out '" + dir->path().string() + "'";
    ASSERT_EQ(std::system(("'" + tool.string() + "' effects" + out).c_str()), 0);
    ASSERT_EQ(std::system(("'" + tool.string() + "' song --slot 2 --songs '" + src + "/assets/songs.json' --catalogue '" + src +
                           "/assets/audio/catalogue.json'" + out).c_str()), 0);
  }
  for (const char* f : {"sound/se/system/decide.wav", "sound/bgm/song2.ogg", "sound/bgm/song2s.ogg"}) {
    const std::string x = zt_pack::FileBytes(a.path() / f);
    // FileBytes returns an empty string for a file it cannot open, so two missing files would
    // otherwise compare as equal.
    EXPECT_FALSE(x.empty()) << f;
    EXPECT_EQ(x, zt_pack::FileBytes(b.path() / f)) << f;
  }
}

}  // namespace
