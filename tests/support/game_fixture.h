#pragma once
// Shared test fixture: null services, static defaults, and a small scene holding every
// object the start-up looks up, so that a test can run the real start-up and ticks.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/g.h"
#include "platform/services.h"

namespace zt_test {

// An app whose system language and platform the test chooses.
class FakeApp : public platform::App {
 public:
  std::string language = "ja";
  platform::PlatformKind kind = platform::PlatformKind::Android;
  std::vector<std::string> openedUrls;
  std::string systemLanguage() const override { return language; }
  std::string systemLanguageName() const override { return language == "ja" ? "Japanese" : "English"; }
  std::string deviceModel() const override { return "TestDevice"; }
  std::string operatingSystem() const override { return "TestOS 1.0"; }
  platform::PlatformKind platform() const override { return kind; }
  void OpenURL(const std::string& url) override { openedUrls.push_back(url); }
};

// A generator that returns scripted values first, then draws as the default one does.
// Every seed is recorded.
class ScriptedRandom : public platform::Random {
 public:
  std::deque<int> ints;
  std::deque<float> floats;
  std::vector<std::int32_t> seeds;
  void Seed(std::int32_t seed) override {
    seeds.push_back(seed);
    platform::Random::Seed(seed);
  }
  int Range(int min, int max) override {
    if (!ints.empty()) {
      const int v = ints.front();
      ints.pop_front();
      return v;
    }
    return platform::Random::Range(min, max);
  }
  float Range(float min, float max) override {
    if (!floats.empty()) {
      const float v = floats.front();
      floats.pop_front();
      return v;
    }
    return platform::Random::Range(min, max);
  }
};

// Names of the scene objects the start-up looks up, in its order.
const std::vector<std::string>& StartUpSceneNames();

// Adds every object the start-up looks up to `scene`, each with the component the game
// needs of it (panels, texts, the song list, the sprite template, the two cameras).
// Names listed in `omit` are left out.
void BuildStartUpScene(platform::Scene& scene, const std::vector<std::string>& omit = {});

// Installs null services (with `resourceRoot` as the resource root) with a FakeApp and a
// ScriptedRandom, and applies the static defaults.
void InstallNullGame(const std::string& resourceRoot = "");

FakeApp& fakeApp();
ScriptedRandom& scriptedRandom();
platform::FakeClock& fakeClock();

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override { InstallNullGame(ResourceRoot()); }
  void TearDown() override;
  // The resource root of the services; "" (nothing loads) unless a suite overrides it.
  virtual std::string ResourceRoot() const { return ""; }

  // Builds the small scene and runs the start-up; fails the test when it reports an error.
  void StartUp();
  // Runs n fixed steps (g::upd), each framed by the input's per-step latch as the engine
  // loop does it.
  void Tick(int n = 1);
  // Starts the game and runs fixed steps until the loading screen has handed over to the
  // title (g::MenuFlag 3).
  void StartUpToTitle();

  platform::Store& store() { return platform::store(); }
  FakeApp& app() { return fakeApp(); }
  ScriptedRandom& random() { return scriptedRandom(); }
  platform::FakeClock& clock() { return fakeClock(); }
};

}  // namespace zt_test
