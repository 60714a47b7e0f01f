#pragma once
// The services the game talks to, installed in one place. main() installs the real
// backends; tests install null and in-memory ones (see platform/testing.h).
#include <memory>

#include "platform/app.h"
#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/ui.h"

namespace platform {

struct Services {
  std::unique_ptr<Scene> scene;
  std::unique_ptr<Resources> resources;
  std::unique_ptr<AudioSystem> audio;
  std::unique_ptr<Input> input;
  std::unique_ptr<UI> ui;
  std::unique_ptr<Store> store;
  std::unique_ptr<App> app;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Random> random;
  std::unique_ptr<Backend> backend;
  Options options;
};

// Replaces the installed services (the previous ones are destroyed).
void Install(Services s);
Services& Installed();

inline Scene& scene() { return *Installed().scene; }
inline Resources& resources() { return *Installed().resources; }
inline AudioSystem& audio() { return *Installed().audio; }
inline Input& input() { return *Installed().input; }
inline UI& ui() { return *Installed().ui; }
inline Store& store() { return *Installed().store; }
inline App& app() { return *Installed().app; }
inline Clock& clock() { return *Installed().clock; }
inline Random& random() { return *Installed().random; }
inline Backend& backend() { return *Installed().backend; }
inline const Options& options() { return Installed().options; }

// Null/in-memory services for tests: empty scene, resource root `resourceRoot`, null audio,
// memory store, in-memory backend, fake clock, default generator.
Services NullServices(const std::string& resourceRoot = "");

}  // namespace platform
