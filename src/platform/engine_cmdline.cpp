// The command line: testing and development switches of the platform (the game itself
// has no options).
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <pwd.h>
#include <set>
#include <unistd.h>

#include "build_settings.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace platform {

namespace {

constexpr const char* kUsage =
    "usage: zanterova [--headless] [--frames N] [--resources DIR] [--data-dir DIR] "
    "[--event FRAME:NAME]... [--tap FRAME:X,Y]... [--screenshot FRAME:FILE.png]... "
    "[--dump-state] [--editor] [--stage SONG:DIFFICULTY]";

// Takes an optional sign followed by digits only, so spaces, hex and trailing text fail. The cap
// of 12 characters keeps the value well within long long, so the range test sees the true number.
// `out` is written only on success.
bool ParseInt(const std::string& s, long long lo, long long hi, int* out) {
  if (s.empty() || s.size() > 12) return false;
  std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return false;
  for (std::size_t k = i; k < s.size(); ++k) {
    if (s[k] < '0' || s[k] > '9') return false;
  }
  const long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (v < lo || v > hi) return false;
  *out = int(v);
  return true;
}

// strtod skips leading blanks by itself, hence the test up front. The end pointer must reach the
// end of the string, which refuses "1.5x", and isfinite refuses the "inf" and "nan" that strtod
// accepts.
bool ParseFloat(const std::string& s, float* out) {
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
  char* end = nullptr;
  // strtod sets errno only on a range error and never clears it, so an older value would look like
  // a failure.
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  *out = float(v);
  return true;
}

// "FRAME:REST" with FRAME a frame number from 1.
bool SplitFrame(const std::string& v, int* frame, std::string* rest) {
  // Splits at the first colon, so the rest may hold more of them: "12:a:b" gives frame 12 and
  // "a:b". `rest` is filled even when the frame number is then refused.
  const auto colon = v.find(':');
  if (colon == std::string::npos) return false;
  *rest = v.substr(colon + 1);
  return ParseInt(v.substr(0, colon), 1, 2147483647, frame);
}

}  // namespace

std::string DefaultDataDir(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/zanterova/";
  std::string h = home && home[0] ? home : "";
  // Without a usable HOME the password database is asked, and the current directory is the last
  // resort.
  if (h.empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) h = pw->pw_dir;
  }
  if (h.empty()) h = ".";
  return h + "/.local/share/zanterova/";
}

std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string* error) {
  Options o;
  // Defaults go in first, so a later switch simply overwrites them.
  o.resourcesDir = ZT_DEFAULT_RESOURCES;
  o.dataDir = DefaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  std::set<int> tapFrames;
  auto fail = [&](const std::string& msg) -> std::optional<Options> {
    if (error) *error = msg + " (" + kUsage + ")";
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i] ? argv[i] : "";
    // Advances the loop's own index, so the value is not read again as a switch. It is taken as it
    // stands, even when it starts with dashes.
    auto value = [&](std::string* v) {
      if (i + 1 >= argc || !argv[i + 1]) return false;
      *v = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--dump-state") {
      o.dumpState = true;
    } else if (a == "--editor") {
      o.editor = true;
    } else if (a == "--frames") {
      if (!value(&v)) return fail("--frames needs a number of frames");
      // 0 is allowed and runs no frame; -1 can't be typed and keeps meaning "not given".
      if (!ParseInt(v, 0, 2147483647, &o.frames)) return fail("--frames: '" + v + "' is not a number of frames");
    } else if (a == "--resources" || a == "--data-dir") {
      if (!value(&v) || v.empty()) return fail(a + " needs a directory");
      (a == "--resources" ? o.resourcesDir : o.dataDir) = v;
    } else if (a == "--event") {
      int f;
      std::string name;
      if (!value(&v)) return fail("--event needs FRAME:NAME");
      if (!SplitFrame(v, &f, &name) || name.empty()) return fail("--event: '" + v + "' is not FRAME:NAME");
      o.events.emplace_back(f, name);
    } else if (a == "--tap") {
      int f;
      std::string xy;
      Vec2 p;
      if (!value(&v)) return fail("--tap needs FRAME:X,Y");
      const bool split = SplitFrame(v, &f, &xy);
      const auto comma = xy.find(',');
      // The npos test must precede the second substr: npos + 1 wraps to 0 and would parse the
      // whole text as Y.
      if (!split || comma == std::string::npos || !ParseFloat(xy.substr(0, comma), &p.x) ||
          !ParseFloat(xy.substr(comma + 1), &p.y)) {
        return fail("--tap: '" + v + "' is not FRAME:X,Y");
      }
      // Both edges count as inside, so 0 and 914 are valid X values.
      if (p.x < 0 || p.x > Input::kDisplayWidth || p.y < 0 || p.y > Input::kDisplayHeight) {
        return fail("--tap: (" + xy + ") is outside the 914 x 514 display");
      }
      // InputScript holds one pointer and skips a second tap in the same frame, so a duplicate is
      // refused here instead of being lost silently.
      if (!tapFrames.insert(f).second) return fail("--tap: two taps in frame " + std::to_string(f));
      o.taps.emplace_back(f, p);
    } else if (a == "--screenshot") {
      int f;
      std::string file;
      if (!value(&v)) return fail("--screenshot needs FRAME:FILE.png");
      // At least one character must stand before ".png"; testing the size first also keeps size()
      // - 4 from wrapping below zero.
      if (!SplitFrame(v, &f, &file) || file.size() < 5 || file.substr(file.size() - 4) != ".png") {
        return fail("--screenshot: '" + v + "' is not FRAME:FILE.png");
      }
      o.screenshots.emplace_back(f, file);
    } else if (a == "--stage") {
      int song, dif;
      if (!value(&v)) return fail("--stage needs SONG:DIFFICULTY");
      const auto colon = v.find(':');
      if (colon == std::string::npos || !ParseInt(v.substr(0, colon), 0, 49, &song) ||
          !ParseInt(v.substr(colon + 1), 0, 2, &dif)) {
        return fail("--stage: '" + v + "' is not SONG:DIFFICULTY (song 0-49, difficulty 0-2)");
      }
      // A repeated --stage replaces the earlier one, while events, taps and screenshots add up.
      o.stage = std::make_pair(song, dif);
    } else {
      return fail("unknown argument '" + a + "'");
    }
  }
  return o;
}

}  // namespace platform
