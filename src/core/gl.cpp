/*
 * Connects the game to the engine through a set of hooks. Prepare registers the UI behaviours and
 * event sink, start runs the start-up and editor set-up, each frame updates the inputs, and each
 * fixed step advances the game by one tick. After that tick, a stage asked for on the command line
 * may be started. A further hook reports the current game state as JSON text.
 */
#include "core/gl.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "core/g.h"
#include "core/startup.h"
#include "core/tick.h"
#include "objects/obje.h"
#include "platform/services.h"
#include "rhythm/rhythm.h"
#include "screens/screens.h"
#include "stage/stage.h"

namespace gl {

namespace {

// The command line's test entry starts its stage once, after the hand-over to the title.
bool commandLineStageStarted = false;

void StartCommandLineStage() {
  const auto& stage = platform::options().stage;
  // Called after each fixed step, so it waits here until MenuFlag is 3; the flag then keeps a
  // later return to 3 from starting the stage again.
  if (!stage || commandLineStageStarted || g::MenuFlag != 3) return;
  commandLineStageStarted = true;
  g::StartStageFromCommandLine(stage->first, stage->second);
}

std::string DumpState() {
  int live = 0;
  for (const Obje& o : g::obje) live += o.onflag != 0 ? 1 : 0;
  int visible = 0;
  for (const platform::SceneObject* s : g::spr2d) visible += s && s->activeInHierarchy() ? 1 : 0;
  // These values stand when there is no music source, so the "music" object has the same three
  // keys in either case.
  nlohmann::json music = {{"clip", ""}, {"position", 0.0}, {"playing", false}};
  if (g::BGMsource) {
    const platform::ClipPtr& clip = g::BGMsource->clip();
    music = {{"clip", clip ? clip->path : std::string()},
             {"position", g::BGMsource->time()},
             {"playing", g::BGMsource->isPlaying()}};
  }
  const nlohmann::json j = {
      {"MenuFlag", g::MenuFlag},
      {"menutimemeter", g::menutimemeter},
      {"closemeter", g::closemeter},
      {"PauseFlag", g::PauseFlag},
      {"presentstage", g::presentstage},
      {"songpointer", g::songpointer},
      {"difpointer", g::difpointer},
      {"stagetimemeter", g::stagetimemeter},
      {"stagetimemetero", g::stagetimemetero},
      {"timemeterstage", g::timemeterstage},
      {"timemeterall", g::timemeterall},
      {"sscore", g::sscore},
      {"slife", g::slife},
      {"combo", g::combo},
      {"liveObjects", live},
      {"visibleSprites", visible},
      {"music", music},
  };
  // nlohmann's default object type sorts its keys, so the text comes out in alphabetical order,
  // not in the order listed above.
  return j.dump();
}

}  // namespace

platform::Hooks MakeHooks() {
  platform::Hooks h;
  h.prepare = [] {
    g::RegisterRoutingBehaviours(platform::ui());
    g::RegisterEditorBehaviours(platform::ui());
    platform::ui().SetEventSink(&gl::GlFunc);
  };
  h.start = [] {
    // Cleared on each start, so a restart within one process can run the command-line stage again.
    commandLineStageStarted = false;
    std::string error;
    if (!g::StartUp(&error)) {
      std::fprintf(stderr, "zanterova: %s\n", error.c_str());
      std::exit(1);
    }
    g::SetUpEditor(platform::options().editor);
  };
  h.frame = [] { g::UpdateInputs(); };
  h.fixedStep = [] {
    g::upd();
    StartCommandLineStage();
  };
  h.dumpState = [] { return DumpState(); };
  return h;
}

}  // namespace gl
