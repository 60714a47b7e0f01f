/*
 * Turns elapsed time into fixed game steps and passes pointer input to the services. RunFrame
 * measures the time since the last reading and Advance spends it. The pointer functions send each
 * change to both the input state and the UI; ApplyFrame drives them from the script and must run
 * before the same frame's RunFrame for the steps to see its taps.
 */
#include <algorithm>
#include <chrono>

#include "platform/engine.h"
#include "platform/services.h"

namespace platform {

double SteadyFrameClock::Seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Multiplying a count avoids the rounding drift of a running sum.
double FixedFrameClock::Seconds() { return double(reads_++) * Engine::kFixedStep; }

int Engine::Advance(double frameSeconds, const Hooks& hooks) {
  Services& s = Installed();
  const double maxDelta = s.app ? s.app->maxFrameDelta() : 1.0 / 3.0;
  // With the 1/3 s fallback, a 2 s stall runs 20 steps and the rest is dropped. The inner max
  // keeps the upper bound from falling below the lower one, which clamp requires.
  acc_ += std::clamp(frameSeconds, 0.0, std::max(maxDelta, 0.0));
  int steps = 0;
  // A small tolerance keeps exact multiples of 1/60 from losing a step to rounding.
  while (acc_ + 1e-9 >= kFixedStep) {
    acc_ -= kFixedStep;
    if (acc_ < 0) acc_ = 0;
    if (s.input) s.input->BeginStep();
    if (hooks.fixedStep) hooks.fixedStep();
    if (s.input) s.input->EndStep();
    ++steps;
  }
  if (s.ui) {
    s.ui->DeliverEvents();
    s.ui->Update(frameSeconds);
  }
  if (!events_.empty()) {
    std::vector<std::string> now;
    // Swapped out first, so an event queued by a handler waits for the next frame and can't
    // disturb this loop.
    now.swap(events_);
    for (const std::string& e : now) {
      if (s.ui) s.ui->SendEvent(e);
    }
  }
  if (s.backend) s.backend->DeliverCompletions();
  if (s.audio) s.audio->AdvanceGameTime(frameSeconds);
  if (hooks.frame) hooks.frame();
  return steps;
}

int Engine::RunFrame(FrameClock& clock, const Hooks& hooks) {
  const double now = clock.Seconds();
  const double dt = now - last_;
  last_ = now;
  return Advance(dt, hooks);
}

void PointerDown(Vec2 p, bool asTouch, int touchId) {
  Services& s = Installed();
  if (s.input) {
    s.input->SetPrimaryButton(true, p);
    if (asTouch) s.input->TouchDown(touchId, p);
  }
  if (s.ui) s.ui->PointerDown(p);
}

void PointerMove(Vec2 p, bool asTouch, int touchId) {
  Services& s = Installed();
  if (s.input) {
    s.input->SetPointerPosition(p);
    if (asTouch && s.input->primaryButtonHeld()) s.input->TouchMove(touchId, p);
  }
  if (s.ui) s.ui->PointerMove(p);
}

void PointerUp(Vec2 p, bool asTouch, int touchId) {
  Services& s = Installed();
  if (s.input) {
    s.input->SetPrimaryButton(false, p);
    if (asTouch) s.input->TouchUp(touchId, p);
  }
  if (s.ui) s.ui->PointerUp(p);
}

void InputScript::ApplyFrame(int frame, Engine& engine) {
  // Releasing first lets taps in consecutive frames each get their own press.
  if (down_) {
    PointerUp(at_, true);
    down_ = false;
  }
  for (const auto& [f, p] : taps_) {
    if (f == frame && !down_) {
      PointerDown(p, true);
      down_ = true;
      at_ = p;
    }
  }
  for (const auto& [f, name] : events_) {
    if (f == frame) engine.QueueEvent(name);
  }
}

}  // namespace platform
