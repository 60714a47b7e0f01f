#pragma once
// The main behaviour: the engine calls it at start, once per rendered frame and once per
// fixed step.
#include "platform/engine.h"

namespace gl {

platform::Hooks MakeHooks();

}  // namespace gl
