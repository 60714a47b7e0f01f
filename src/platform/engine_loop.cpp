#include <algorithm>

#include "platform/engine.h"
#include "platform/services.h"

namespace platform {

int Engine::Advance(double frameSeconds, const Hooks& hooks) {
  Services& s = Installed();
  const double maxDelta = s.app ? s.app->maxFrameDelta() : 1.0 / 3.0;
  acc_ += std::clamp(frameSeconds, 0.0, maxDelta);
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
    s.ui->Update(frameSeconds);
    s.ui->DeliverEvents();
  }
  if (s.backend) s.backend->DeliverCompletions();
  if (s.audio) s.audio->AdvanceGameTime(frameSeconds);
  if (hooks.frame) hooks.frame();
  return steps;
}

}  // namespace platform
