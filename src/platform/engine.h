#pragma once
// The engine loop: the only place that knows about real time. Per frame:
//   1. poll OS events into the input state;
//   2. run the due fixed steps: add min(frame time, maximum frame delta) to an accumulator
//      and call the tick hook once per 1/60 s in it;
//   3. deliver UI events and backend completions;
//   4. call the frame hook;
//   5. render and present.
// Headless runs use exactly 1/60 s per frame and go as fast as they can.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

// Frames are numbered from 1: in a headless run frame n runs fixed step n.
struct Options {
  bool headless = false;
  int frames = -1;                      // -1: until quit (headless: 600)
  std::string resourcesDir;             // default: the build's resource tree
  std::string dataDir;                  // default: $XDG_DATA_HOME/zanterova
  std::vector<std::pair<int, std::string>> events;   // frame, UI event name
  std::vector<std::pair<int, Vec2>> taps;            // frame, display pixel
  std::vector<std::pair<int, std::string>> screenshots;
  bool dumpState = false;
  bool editor = false;
  std::optional<std::pair<int, int>> stage;          // song, difficulty
};

// Parses argv; on a bad argument returns nullopt and sets `error` to one line.
std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string* error);
// $XDG_DATA_HOME/zanterova/ when that is an absolute path, else <home>/.local/share/zanterova/.
std::string DefaultDataDir(const char* xdgDataHome, const char* home);

struct Hooks {
  // After the services are installed and before the scene file is read: register the
  // behaviours and the event sink.
  std::function<void()> prepare;
  std::function<void()> start;       // once, before the first frame
  std::function<void()> frame;       // once per rendered frame
  std::function<void()> fixedStep;   // once per 1/60 s of game time
  std::function<std::string()> dumpState;   // one JSON object, printed at exit with --dump-state
};

// Time source of the loop; tests replace it with a fake.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  virtual double Seconds() = 0;   // monotonic
};

// The machine's monotonic clock.
class SteadyFrameClock : public FrameClock {
 public:
  double Seconds() override;
};

// Headless time: every reading is exactly one fixed step after the previous one.
class FixedFrameClock : public FrameClock {
 public:
  double Seconds() override;

 private:
  long long reads_ = 0;
};

class Engine {
 public:
  static constexpr double kFixedStep = 1.0 / 60.0;

  // Runs one frame of the loop with `frameSeconds` of elapsed time: steps 2 to 4 above.
  // Returns the number of fixed steps run. (Event polling and rendering are the caller's.)
  int Advance(double frameSeconds, const Hooks& hooks);
  double accumulator() const { return acc_; }

  // The same, timed by a clock: Start takes the reference reading, each RunFrame advances
  // by the time since the previous reading.
  void Start(FrameClock& clock) { last_ = clock.Seconds(); }
  int RunFrame(FrameClock& clock, const Hooks& hooks);

  // An event name sent to the UI event sink in the next frame, after the UI's own events.
  void QueueEvent(std::string name) { events_.push_back(std::move(name)); }

 private:
  double acc_ = 0;
  double last_ = 0;
  std::vector<std::string> events_;
};

// Scripted input of the command line (--tap, --event), applied at the start of each frame
// before its fixed steps. A tap presses the pointer (primary button, touch 0 and the UI
// pointer) at its display pixel in its frame and releases it at the start of the next
// frame, so the steps see the button held for one frame and its edge, and the widget under
// it gets press, release and click.
class InputScript {
 public:
  explicit InputScript(const Options& opts) : taps_(opts.taps), events_(opts.events) {}
  void ApplyFrame(int frame, Engine& engine);

 private:
  std::vector<std::pair<int, Vec2>> taps_;
  std::vector<std::pair<int, std::string>> events_;
  bool down_ = false;
  Vec2 at_;
};

// The pointer as the platform reports it: the primary button, touch `touchId` when the
// pointer stands in for a finger, and the UI pointer, all at once.
void PointerDown(Vec2 p, bool asTouch, int touchId = 0);
void PointerMove(Vec2 p, bool asTouch, int touchId = 0);
void PointerUp(Vec2 p, bool asTouch, int touchId = 0);

// The program's main: builds the services for the options, runs the loop, writes the
// screenshots and the state dump. Returns the exit status.
int RunGame(const Options& opts, const Hooks& hooks);

}  // namespace platform
