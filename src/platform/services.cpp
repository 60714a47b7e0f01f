/*
 * Keeps one process-wide set of services in a function-local static, created on first use and
 * holding null pointers until Install fills it.
 */
#include "platform/services.h"

namespace platform {

namespace {
Services& Slot() {
  static Services s;
  return s;
}
}  // namespace

void Install(Services s) {
  // Objects that hold pointers into the old scene go first.
  Services& cur = Slot();
  cur.ui.reset();
  cur.backend.reset();
  cur.audio.reset();
  cur.scene.reset();
  // Member-wise assignment runs in declaration order, scene first, so without the resets above the
  // old UI would outlive its scene.
  cur = std::move(s);
}

Services& Installed() { return Slot(); }

Services NullServices(const std::string& resourceRoot) {
  Services s;
  s.scene = std::make_unique<Scene>();
  s.resources = std::make_unique<Resources>(resourceRoot);
  s.audio = CreateNullAudio();
  s.input = std::make_unique<Input>();
  s.ui = std::make_unique<UI>(*s.scene);
  s.store = CreateMemoryStore();
  s.app = std::make_unique<App>();
  s.clock = std::make_unique<FakeClock>();
  s.random = std::make_unique<Random>();
  s.backend = std::make_unique<MemoryBackend>();
  return s;
}

}  // namespace platform
