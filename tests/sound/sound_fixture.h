#pragma once
// Fixture of the sound tests: the shared null game over a scratch resource folder, a free
// pool, the 78 channels as the start-up makes them, named clips in every table, the default
// volumes of a first run and a strict scripted generator.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <utility>
#include <vector>

#include "core/g.h"
#include "objects/obje.h"
#include "platform/services.h"
#include "sound/sound.h"
#include "support/game_fixture.h"
#include "support/sound_recorder.h"
#include "support/temp_dir.h"

namespace testing_sound {

// Returns scripted draws in order and records the range of every integer draw; a draw that
// was not scripted, or lies outside its range, fails the test.
class ScriptedRandom : public platform::Random {
 public:
  void Script(std::vector<int> draws) { draws_.assign(draws.begin(), draws.end()); }
  int Range(int min, int max) override {
    ranges.emplace_back(min, max);
    if (draws_.empty()) {
      ADD_FAILURE() << "unscripted draw in [" << min << ", " << max << ")";
      return min;
    }
    const int v = draws_.front();
    draws_.pop_front();
    if (v < min || (max > min && v >= max))
      ADD_FAILURE() << "scripted draw " << v << " outside [" << min << ", " << max << ")";
    return v;
  }
  bool Exhausted() const { return draws_.empty(); }
  std::vector<std::pair<int, int>> ranges;

 private:
  std::deque<int> draws_;
};

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zt_test::InstallNullGame(root().string());
    auto rnd = std::make_unique<ScriptedRandom>();
    random_ = rnd.get();
    platform::Installed().random = std::move(rnd);
    g::CreateSoundChannels();
    InstallNamedClips();
    systemdata::bgmvol = 14;
    systemdata::sevol = 14;
    systemdata::voicevol = 16;
    systemdata::tapvol = 14;
  }
  void TearDown() override {
    g::ApplyStaticDefaults();  // no channel pointers outlive the services
    platform::Install(platform::NullServices());
  }

  ScriptedRandom& rnd() { return *random_; }
  const std::filesystem::path& root() const { return dir_.path(); }

  // Clip path on the voice channel that played last.
  static std::string LastVoice() { return SoundRecorder::Channel(Bus::Voice, g::voicenum).clip; }

 private:
  zt_test::TempDir dir_;
  ScriptedRandom* random_ = nullptr;
};

}  // namespace testing_sound
