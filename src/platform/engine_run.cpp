// The program's main: the real services, the scene file, the loop, screenshots and the
// state dump.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/renderer.h"
#include "platform/services.h"

namespace platform {

namespace {

void Error(const std::string& line) { std::fprintf(stderr, "zanterova: %s\n", line.c_str()); }

// The app model's screen requests, carried to the window when they change. The phone's
// full screen is the game's window on a desktop, so the full-screen flag is not applied;
// vertical sync is the renderer's (it presents in step with the display).
class WindowSettings {
 public:
  explicit WindowSettings(SDL_Window* w) : window_(w) {
    if (window_) SDL_GetWindowSize(window_, &w_, &h_);
  }
  void Apply(const App& app) {
    if (!window_) return;
    if ((app.screenWidth() != w_ || app.screenHeight() != h_) && app.screenWidth() > 0 && app.screenHeight() > 0) {
      w_ = app.screenWidth();
      h_ = app.screenHeight();
      SDL_SetWindowSize(window_, w_, h_);
    }
    if (app.neverSleep() != noSleep_) {
      noSleep_ = app.neverSleep();
      if (noSleep_) {
        SDL_DisableScreenSaver();
      } else {
        SDL_EnableScreenSaver();
      }
    }
  }

 private:
  SDL_Window* window_;
  int w_ = 0, h_ = 0;
  bool noSleep_ = SDL_IsScreenSaverEnabled() == SDL_FALSE;
};

}  // namespace

int RunGame(const Options& opts, const Hooks& hooks) {
  std::error_code ec;
  std::filesystem::create_directories(opts.dataDir, ec);
  if (ec || !std::filesystem::is_directory(opts.dataDir)) {
    Error("cannot create the data directory " + opts.dataDir + (ec ? ": " + ec.message() : ""));
    return 1;
  }

  // The window first, so that a machine without a display fails before anything loads.
  std::unique_ptr<Renderer> renderer;
  if (!opts.headless || !opts.screenshots.empty()) {
    std::string err;
    renderer = CreateRenderer(opts.headless ? RenderTarget::Offscreen : RenderTarget::Window, &err);
    if (!renderer) {
      Error(std::string(opts.headless ? "cannot render offscreen" : "cannot open a window") +
            (err.empty() ? "" : ": " + err) + (opts.headless ? "" : " (try --headless)"));
      return 1;
    }
  }

  {
    Services s;
    s.options = opts;
    s.scene = std::make_unique<Scene>();
    s.resources = std::make_unique<Resources>(opts.resourcesDir);
    if (!opts.headless) s.audio = CreateDeviceAudio();
    if (!s.audio) s.audio = CreateNullAudio();
    s.input = std::make_unique<Input>();
    s.ui = std::make_unique<UI>(*s.scene);
    s.store = OpenFileStore(opts.dataDir);
    s.app = CreateDesktopApp(!opts.headless);
    s.clock = std::make_unique<Clock>();
    s.random = std::make_unique<Random>();
    s.backend = OpenLocalBackend(opts.dataDir);
    Install(std::move(s));
  }
  Services& s = Installed();

  if (hooks.prepare) hooks.prepare();
  const std::string sceneFile = (std::filesystem::path(opts.resourcesDir) / "scene.json").string();
  std::string err;
  if (!s.ui->LoadSceneFile(sceneFile, &err)) {
    Error("cannot load the scene: " + err);
    renderer.reset();
    Install(Services{});
    return 1;
  }
  if (!s.ui->missingBehaviours().empty()) {
    std::string names;
    for (const auto& n : s.ui->missingBehaviours()) names += (names.empty() ? "" : ", ") + n;
    Error("scene behaviours without a game class: " + names);
  }
  if (hooks.start) hooks.start();

  int status = 0;
  Engine engine;
  InputScript script(opts);
  FixedFrameClock fixedClock;
  SteadyFrameClock steadyClock;
  FrameClock& clock = opts.headless ? static_cast<FrameClock&>(fixedClock) : steadyClock;
  const int limit = opts.frames >= 0 ? opts.frames : (opts.headless ? 600 : -1);
  WindowSettings window(renderer && !opts.headless ? renderer->window() : nullptr);
  engine.Start(clock);
  for (int frame = 1; limit < 0 || frame <= limit;) {
    const double frameStart = steadyClock.Seconds();
    s.input->BeginFrame();
    if (!opts.headless) {
      if (!PollWindowEvents()) break;
      if (!s.app->runInBackground() && !s.app->focused()) {
        // Held while in the background: no steps, and no catch-up afterwards.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        engine.Start(clock);
        continue;
      }
    }
    script.ApplyFrame(frame, engine);
    engine.RunFrame(clock, hooks);

    window.Apply(*s.app);
    bool shot = false;
    for (const auto& [f, file] : opts.screenshots) shot = shot || f == frame;
    if (renderer && (!opts.headless || shot)) {
      renderer->Render(*s.scene);
      for (const auto& [f, file] : opts.screenshots) {
        if (f == frame && !renderer->Screenshot(file)) {
          Error("cannot write the screenshot " + file);
          status = 1;
        }
      }
    }
    if (s.app->quitRequested()) break;
    if (!opts.headless) {
      // Without a working vertical sync the window would spin; the game moves at 60 steps
      // per second, so more frames than that show nothing new.
      const double spare = Engine::kFixedStep - (steadyClock.Seconds() - frameStart);
      if (spare > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(spare - 0.0005));
    }
    ++frame;
  }

  if (opts.dumpState) {
    const std::string dump = hooks.dumpState ? hooks.dumpState() : "{}";
    const auto j = nlohmann::json::parse(dump, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      Error("the state dump is not a JSON object");
      status = 1;
    } else {
      std::printf("%s\n", j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
      std::fflush(stdout);
    }
  }
  renderer.reset();
  Install(Services{});
  SDL_Quit();
  return status;
}

}  // namespace platform
