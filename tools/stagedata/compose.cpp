/*
 * Turns the song recipes into a pack of encoded stage headers, object records and note charts. For
 * each present song ComposePack checks the timing, plans the sections of each playable difficulty,
 * builds one scroll that they share, and then runs a StageComposer per difficulty. The composer
 * appends to one record list whose indices serve as parent links, and all its choices draw from
 * one seeded generator, so adding or moving a draw changes what follows. The boss must be placed
 * before terrain, items and waves, because its start bounds the stretch they fill. Input that
 * cannot be met stops the run with a std::runtime_error.
 */
#include "compose.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <stdexcept>

#include "core/constants.h"

namespace stagedata {
namespace {

// Tempos the stage set-up knows an offset for; every song uses one of them.
constexpr int kTempos[] = {63,  72,  81,  90,  99,  108, 117, 126, 135, 144, 153,
                           162, 171, 180, 189, 198, 207, 216, 225, 234, 252, 270};
// Being a multiple of 9 is not enough: 243 is one, yet it is missing from the list and is refused.
bool IsTableTempo(int bpm) {
  return std::find(std::begin(kTempos), std::end(kTempos), bpm) != std::end(kTempos);
}

// Record types as the stage files write them (the spawner maps 1 to an enemy, 4 to a block).
constexpr int kRecEnemy = 1, kRecItemSet = g::TITEMSET, kRecBullet = g::TTAMA, kRecBlock = 4;
// Marker groups of the item-set band.
constexpr int kItemSetBand = g::GSTART + 2 * g::MAX_LIST;  // 88: coin set, 89 big coins, 90.. items
constexpr int kGrContinuation = kItemSetBand + 20;         // 108
constexpr int kGrStartMarker = kItemSetBand + 21;          // 109
constexpr int kGrVoiceCue = kItemSetBand + 22;             // 110
constexpr int kGrBullet = g::GSTART + 3 * g::MAX_LIST;     // 117 + bullet kind
constexpr int kLaserKind = 9;
// Records become pool objects with their own indices; the loop slots above them are needed
// for bullets, notes, coins and explosions.
constexpr int kRecordBudget = 600;

constexpr int kFront = 1024;  // the stage front at clock 0, 128 pixels per beat after it

// A song listed here gets a boss phase at the end of its plan; 13 and 37 are vertical loop songs
// as well.
constexpr bool IsBossSong(int s) {
  return s == 5 || s == 9 || s == 13 || s == 17 || s == 21 || s == 25 || s == 29 || s == 33 ||
         s == 37 || s == 43 || s == 48 || s == 49;
}
// These songs get no vertical scroll keys and no terrain; their ground layer takes the style's
// vertical loop factor instead.
constexpr bool IsVerticalLoopSong(int s) {
  return s == 10 || s == 11 || s == 12 || s == 13 || s == 19 || s == 37;
}
// Slow songs run object paths at 0.8 of the normal speed, which Simulate has to include.
constexpr bool IsSlowSong(int s) { return s == 13 || s == 22 || s == 43; }

// The boss colour whose voice lines (hits, deaths) lie inside the song's boss voice set.
int BossColour(int song) {
  switch (song) {
    case 5: case 49: return 0;  // "synth"
    case 9: return 1;           // "cla"
    case 13: case 37: case 43: return 2;  // "garage"
    case 17: case 48: return 3;  // "semaku"
    case 21: return 4;           // "omber"
    case 25: return 5;           // "folk"
    case 29: return 6;           // "elec"
    case 33: return 7;           // "plov"
    default: return 0;
  }
}

// Deterministic generator (splitmix64) so that the pack does not depend on the standard
// library's distributions.
class Rng {
 public:
  // The multiplier and offset spread out neighbouring seeds, since stages are seeded with small
  // consecutive numbers.
  explicit Rng(std::uint64_t seed) : s_(seed * 0x2545F4914F6CDD1Dull + 0x1234567ull) {}
  std::uint64_t Next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The top 53 bits are scaled by 2 to the power of -53, which gives a double from 0 up to but not
  // including 1.
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Range(double a, double b) { return a + (b - a) * Uniform(); }
  int Int(int lo, int hi) {  // lo..hi inclusive
    // `hi` must not be below `lo`, or the divisor is no longer the size of the range.
    return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  // Takes one draw whatever `p` is, so even a chance of 0 moves the generator on.
  bool Chance(double p) { return Uniform() < p; }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    // The list must not be empty, since its size is the divisor.
    return v[Next() % v.size()];
  }

 private:
  std::uint64_t s_;
};

// The small epsilon keeps a value that is a whole bar apart from rounding noise from being lifted
// to the next: 16 stays 16, 17 becomes 20.
int RoundUp4(double beats) { return 4 * static_cast<int>(std::ceil(beats / 4.0 - 1e-9)); }
// Rounds to the nearest bar of four beats: 17 gives 16 and 18 gives 20.
int Round4(double beats) { return 4 * static_cast<int>(std::lround(beats / 4.0)); }

// Tempo-derived conversions. Every table tempo is a multiple of 9, so a path step is
// exactly bpm / 9 path units and a beat exactly 400 units.
struct Timing {
  int bpm = 0;
  int tspeed = 0;      // path units per tick
  double tpb = 0;      // ticks per beat
  double grid = 0;     // stage front pace, game pixels per tick
  float stageSpeed = 1.0f;

  // There are 3600 ticks to a minute. At 180 bpm that makes 20 path units per tick, 20 ticks per
  // beat and a front pace of 6.4 pixels per tick.
  explicit Timing(int songBpm, int song) : bpm(songBpm) {
    tspeed = bpm / 9;
    tpb = 3600.0 / bpm;
    grid = bpm * 128.0 / 3600.0;
    stageSpeed = IsSlowSong(song) ? 0.8f : 1.0f;
  }
  // Path speed word for a speed in game pixels per tick.
  // Path speeds come in hundredths of a path step per path unit, which is coarse at fast
  // tempos; the object's speed multiplier (in hundredths) refines them. ScaleWord gives the
  // multiplier for a path whose fastest speed is `fastest`.
  int ScaleWord(double fastest) const {
    // With tspeed 20, a fastest speed of 3.1 needs 15.5 hundredths. That rounds up to word 16, and
    // the multiplier 97 brings it back to about 3.1. A path that stands still keeps 100.
    if (fastest <= 0) return 100;
    const double w = std::ceil(100.0 * fastest / tspeed - 1e-9);
    return std::clamp(static_cast<int>(std::lround(10000.0 * fastest / (w * tspeed))), 1, 100);
  }
  // `scale` must be the multiplier written to the same object's speed words, or the path runs too
  // fast or too slow.
  int SpeedWord(double px, int scale = 100) const {
    return static_cast<int>(std::lround(100.0 * px / tspeed * 100.0 / scale));
  }
  // A time word counts ten path units and a beat has 400, hence 40 words per beat.
  static int KeyTimeWord(double beats) { return static_cast<int>(std::lround(beats * 40.0)); }
  // Shot-schedule entry for a path clock of `tick` path steps.
  int ShotWord(double tick) const {
    // Uses the same ten-unit scale as the key times: tick 30 at tspeed 20 gives 60. The lower
    // limit keeps a shot at the very start from becoming 0.
    return std::max(1, static_cast<int>(std::lround(tick * tspeed / 10.0)));
  }
  // Record x at which the beat grid activates an object, on a quarter-beat grid.
  static int GridPx(double beat) { return kFront + 32 * static_cast<int>(std::lround(beat * 4.0)); }
  double Beats(double seconds) const { return seconds * bpm / 60.0; }
};

// Edges are offsets from the object's position with y growing downwards, so the top edge is
// normally negative.
struct Box {
  double l, t, r, b;
};

// The hit boxes of the enemy groups the recipes use (left, top, right, bottom).
Box HitBox(int gr, int color) {
  if (gr == g::GSTART) return {-20, -65, 20, 70};
  if (gr == g::GBOSS) {
    switch (color) {
      case 1: return {-20, -60, 20, 65};
      case 3: return {-29, -65, 11, 70};
      case 4: return {-31, -56, 9, 79};
      case 5: return {-20, -68, 20, 73};
      case 6: return {-23, -63, 17, 68};
      case 7: return {-25, -74, 15, 70};
      default: return {-20, -65, 20, 70};
    }
  }
  switch (gr - g::GZAKO) {
    case 2: return {-30, -50, 30, 50};
    case 3: case 16: case 17: return {-30, -30, 30, 30};
    case 4: return {-20, -25, 20, 25};
    case 5: return {-20, -36, 30, 36};
    case 6: case 15: return {-20, -20, 20, 20};
    case 7: return {-30, -30, 30, 40};
    case 8: return {-30, -20, 30, 25};
    case 9: return {-30, -40, 30, 40};
    case 10: return {-30, -30, 30, 38};
    case 11: return {-50, -33, 50, 60};
    case 12: return {-40, -10, 40, 45};
    case 13: return {-40, -10, 40, 50};
    case 14: return {-30, -15, 30, 55};
    case 18: return {-60, -69, 60, 89};
    case 19: return {-50, -90, 40, 95};
    case 20: return {-50, -70, 40, 75};
    case 21: return {-70, -85, 30, 15};
    case 22: return {-70, -75, 50, 75};
    case 23: return {-100, -110, 80, 110};
    case 24: return {-50, -65, 30, 65};
    case 25: return {-50, -65, 50, 65};
    case 26: return {-50, -110, 50, 110};
    case 27: return {-60, -60, 60, 65};
    case 28: return {-50, -75, 50, 75};
    case 29: return {-50, -80, 50, 80};
    case 30: return {-40, -70, 40, 70};
    case 31: case 32: return {-160, -70, 140, 70};
    case 33: return {-130, -50, 140, 70};
    case 34: return {-130, -55, 140, 70};
    case 35: return {-150, -75, 120, 90};
    case 36: return {-50, -210, 40, 210};
    case 37: return {-60, -180, 40, 180};
    case 38: return {-120, -150, 110, 190};
    case 39: return {-20, -47, 20, 47};
    case 40: return {-60, -200, 40, 200};
    case 41: return {-50, -150, 30, 150};
    case 42: return {-120, -160, 110, 160};
    case 43: return {-120, -185, 80, 185};
    case 44: return {-130, -195, 70, 135};
    case 47: return {-10, -30, 20, 30};
    default: break;
  }
  throw std::runtime_error("no hit box known for sprite group " + std::to_string(gr));
}

// EntryX starts these groups 90 pixels further out.
bool Gunned(int gr) {
  return gr == g::GSTART || gr == g::GBOSS || gr == g::GZAKO45 || gr == g::GZAKO46 ||
         gr == g::GZAKO49;
}

// Kill score base of a group, for the score borders.
int KillBase(int gr) {
  // The order of the tests matters: single groups are picked out before the ranges that would also
  // match them. Group 11 gives 3000 here, not the 1500 of the later test up to 17, and 38 falls
  // through to the last value.
  const int z = gr - g::GZAKO;
  if (gr == g::GSTART) return 2000;
  if (gr == g::GBOSS) return 10000;
  if (z == 39 || z == 47 || z == 11) return 3000;
  if (z <= 2) return 1500;
  if (z == 3 || z == 5 || (z >= 7 && z <= 10)) return 1000;
  if (z == 13 || z == 14) return 2000;
  if (z <= 17) return 1500;
  if (z == 23) return 8000;
  if (z <= 30) return 6000;
  if (z <= 35) return 20000;
  if (z == 36 || z == 37 || z == 40 || z == 41) return 22000;
  return 35000;
}

// One key of an object path: beats after entry, heading in degrees, speed in px per tick.
struct PathKey {
  double beats = 0, angle = 0, speed = 0;
};

struct Motion {
  std::vector<PathKey> keys;
  double cyDeg = 0;   // vertical sway: phase step per tick (degrees)
  double cylPx = 0;   // and its step amplitude (game pixels per tick)
};

// Positions per tick of an object following a path, as the motion step moves it, from
// the record words (so rounding is the game's).
struct Track {
  // Index t holds the position after the move of tick t, so entry 0 is already one step from the
  // start.
  std::vector<double> x, y;
  int exitTick = -1;  // first tick outside the removal bounds, -1 if it never leaves
};

// Replays the record words tick by tick, so that shots can be timed to where the object will be.
// It stops at `maxTicks` or at the first position outside the bounds, and that position is still
// stored.
Track Simulate(const StageRecord& r, double x0, double y0, const Timing& tm, int maxTicks) {
  std::array<double, 16> mt{}, mw{}, mv{};
  for (int k = 0; k < 16; ++k) {
    mt[k] = r.input[word::KeyTime(k)] * 10.0;
    mw[k] = r.input[word::KeyAngle(k)];
    mv[k] = r.input[word::KeySpeed(k)] / 100.0;
  }
  // The key with the greatest time is taken as the last one, so slots with time 0 after it do not
  // count.
  double maxtime = 0;
  int maxnum = 0;
  for (int k = 0; k < 16; ++k)
    if (mt[k] > maxtime) {
      maxtime = mt[k];
      maxnum = k;
    }
  const double cy = r.input[word::CY] / 100.0, cyl = r.input[word::CYL] / 100.0;
  // The stage speed scales the path but not the sway.
  const double xs = r.input[word::XSPEED] / 100.0 * tm.stageSpeed;
  const double ys = r.input[word::YSPEED] / 100.0 * tm.stageSpeed;
  constexpr double kRad = 3.14159265358979323846 / 180.0;
  Track tr;
  double px = x0, py = y0, fscy = 0, fv = mv[0], fw = mw[0], t = 0;
  for (int tick = 0; tick < maxTicks; ++tick) {
    // With a positive amplitude the first half of the sway moves up, so an object starts at the
    // lowest point of its bob. The callers shift their start height to match.
    if (cy != 0 || cyl != 0) {
      fscy += cy;
      py += -cyl * std::sin(fscy * kRad);
    }
    for (int i = 0; i < 15; ++i) {
      // A segment matches only when its end lies after its start, so the division below cannot be
      // by zero.
      if (mt[i] <= t && t < mt[i + 1]) {
        const double f = (t - mt[i]) / (mt[i + 1] - mt[i]);
        fv = mv[i] * (1 - f) + mv[i + 1] * f;
        fw = mw[i] * (1 - f) + mw[i + 1] * f;
        break;
      }
    }
    if (t < mt[0]) {
      fv = mv[0];
      fw = mw[0];
    }
    // Past the last key its speed and heading stay in force, which is how a path carries an object
    // off the screen.
    if (t >= maxtime) {
      fv = mv[maxnum];
      fw = mw[maxnum];
    }
    // Heading 0 flies left and 90 flies up. The speed used is that of the clock before this tick's
    // advance.
    px += -fv * std::cos(fw * kRad) * xs * tm.tspeed;
    py += -fv * std::sin(fw * kRad) * ys * tm.tspeed;
    t += tm.tspeed;
    tr.x.push_back(px);
    tr.y.push_back(py);
    if (px <= -256 || px >= 1536 || py <= -256 || py >= 1536) {
      tr.exitTick = tick;
      break;
    }
  }
  return tr;
}

// Ticks outside the simulated track count as off screen. The window is a little smaller than the
// 1280 by 720 picture, so nothing fires from its very edge.
bool OnScreen(const Track& tr, int tick) {
  if (tick < 0 || tick >= static_cast<int>(tr.x.size())) return false;
  return tr.x[tick] >= 120 && tr.x[tick] <= 1240 && tr.y[tick] >= 30 && tr.y[tick] <= 690;
}

// How an enemy fires one template.
struct ShotSpec {
  Kind bullet;
  double speed = 3;  // px per tick
  int way = 1;
  // Width of the fan; the rings use 360.
  double haba = 0;
  bool aimed = true;
  bool random = false;
  // Written to the record in hundredths.
  double spin = 0;
  double kakudo = 0;
  // A burst of `repeat` shots, `repeatTicks` apart; `speedup` is written only when there is more
  // than one.
  int repeat = 1, repeatTicks = 0, speedup = 0;
  // Marks a shot fired on death; Wave adds it with an empty schedule.
  bool death = false;
  bool laser = false;
  double laserBeats = 0;
};

// Section layout of one stage, in beats. Song beats count the music; shooter beats count
// the beat grid, which stands still while a rhythm section holds the stage.
struct Plan {
  int sections = 0;
  int noteBeats = 0;            // beats of notes per section
  // The notes plus eight beats; this is time on the song clock that the shooter clock does not
  // see.
  int heldBeats = 0;            // beats each section holds the stage
  std::vector<int> countdown;   // song beat of each section's first countdown beat
  std::vector<int> hold;        // shooter beat at which each section holds the stage
  int shooterBeats = 0;         // shooter beats from the start to the end tick
  int bossBeats = 0;            // beats of the final boss phase (0 without a boss)
  // Length of the shooting in ticks; the shortest one among a song's difficulties sets the length
  // of the scroll.
  double shooterTicks = 0;
};

// Divides the song between rhythm sections and shooting. When the wanted sections leave too little
// shooting, sections are dropped first, then their notes are shortened by a bar at a time down to
// eight beats, and only then does it throw.
Plan PlanSections(const Song& song, const Difficulty& d, const Timing& tm, bool boss) {
  Plan p;
  const int B = song.beats;
  int L = std::clamp(Round4(tm.Beats(d.sectionSeconds)), 8, 64);
  const int intro = RoundUp4(std::max(16.0, tm.Beats(8.0)));
  const int mid = RoundUp4(std::max(12.0, tm.Beats(6.0)));
  // The boss phase is longer than the boss stands, by three seconds and six beats, to leave room
  // for flying in and out.
  p.bossBeats = boss ? RoundUp4(tm.Beats(d.bossSeconds + 3.0) + 6) : 0;
  const int fin = RoundUp4(std::max(16.0, tm.Beats(6.0))) + p.bossBeats;
  int n = d.sections;
  // Each section costs the song its notes plus eight beats; what remains is the shooting.
  auto shooter = [&](int sections, int noteBeats) { return B - sections * (noteBeats + 8); };
  auto need = [&](int sections) { return intro + fin + (sections - 1) * mid; };
  while (n > 1 && shooter(n, L) < need(n)) --n;
  while (L > 8 && shooter(n, L) < need(n)) L -= 4;
  if (shooter(n, L) < need(n))
    throw std::runtime_error("song " + std::to_string(song.slot) + " is too short for its sections");
  p.sections = n;
  p.noteBeats = L;
  p.heldBeats = L + 8;
  p.shooterBeats = shooter(n, L);
  // Spread the spare bars evenly over the n + 1 stretches of shooting.
  const int spareBars = (p.shooterBeats - need(n)) / 4;
  std::vector<int> seg(n + 1);
  for (int j = 0; j <= n; ++j) {
    const int base = j == 0 ? intro : (j == n ? fin : mid);
    // The rounded shares are differences of a running total, so they add up to all the spare bars.
    // With 13 spare bars and 3 sections the four stretches get 3, 3, 3 and 4.
    seg[j] = base + 4 * (spareBars * (j + 1) / (n + 1) - spareBars * j / (n + 1));
  }
  int cum = 0;
  for (int k = 0; k < n; ++k) {
    cum += seg[k];
    p.hold.push_back(cum);
    // The countdown starts four beats before the stage stops. Earlier sections are added back to
    // turn shooter beats into song beats: holds at 36 and 68 with 40 held beats give countdowns at
    // 32 and 104.
    p.countdown.push_back(cum - 4 + k * p.heldBeats);
  }
  p.shooterTicks = p.shooterBeats * tm.tpb;
  return p;
}

// The scroll of a song: keys on the scroll clock and the ground's travel per tick.
struct Scroll {
  // 32 triples of time, horizontal speed and vertical speed, each in hundredths.
  std::array<int, 96> keys{};
  std::vector<double> ground;  // ground travel before scroll tick c
};

double Interp(const Curve& c, double f) {
  // The curve must be non-empty and sorted; outside its ends the end values hold. Where two points
  // share a position, the earlier one counts exactly there.
  if (f <= c.front().first) return c.front().second;
  for (std::size_t i = 1; i < c.size(); ++i)
    if (f <= c[i].first) {
      const double a = c[i - 1].first, b = c[i].first;
      const double u = b > a ? (f - a) / (b - a) : 1.0;
      return c[i - 1].second * (1 - u) + c[i].second * u;
    }
  return c.back().second;
}

// Puts a key at each point of the speed curves, so straight lines between keys follow both curves,
// and then adds up how far the ground moves at each tick.
Scroll BuildScroll(const Style& st, const Timing& tm, double duration, bool vloop, int groundWord,
                   int ticks) {
  std::vector<double> fr;
  for (const auto& p : st.speed) fr.push_back(std::clamp(p.first, 0.0, 1.0));
  if (!vloop)
    for (const auto& p : st.vspeed) fr.push_back(std::clamp(p.first, 0.0, 1.0));
  fr.push_back(0.0);
  fr.push_back(1.0);
  std::sort(fr.begin(), fr.end());
  Scroll s;
  int k = 0;
  int lastTime = -1;
  auto add = [&](double time, double vx, double vy) {
    const int tw = static_cast<int>(std::lround(time * 100.0));
    // Keys must rise strictly in time, because the search below divides by the gap between two of
    // them. This also drops points that both curves share.
    if (tw <= lastTime) return;
    if (k >= 32) throw std::runtime_error(st.name + ": more than 32 scroll keys");
    s.keys[3 * k] = tw;
    s.keys[3 * k + 1] = static_cast<int>(std::lround(vx * 100.0));
    s.keys[3 * k + 2] = static_cast<int>(std::lround(vy * 100.0));
    lastTime = tw;
    ++k;
  };
  for (double f : fr)
    add(f * duration, Interp(st.speed, f) * tm.grid, vloop ? 0.0 : Interp(st.vspeed, f));
  // The stage runs on after the end tick until the shutter; keep the last pace there.
  add(duration + 3000.0, Interp(st.speed, 1.0) * tm.grid, 0.0);
  // Between its points the curve is a straight line, so testing the points is enough to know that
  // it stays above zero.
  for (const auto& p : st.speed)
    if (Interp(st.speed, p.first) <= 0) throw std::runtime_error(st.name + ": the scroll must not stop");

  // Ground travel, with the background step's single-precision key search.
  s.ground.assign(ticks + 1, 0.0);
  // The ground layer moves at its own share of the scroll speed, given in hundredths.
  const float f4 = static_cast<float>(groundWord) * 0.01f;
  float speed = 0.0f;
  for (int c = 0; c < ticks; ++c) {
    const float t = static_cast<float>(c);
    int K = -1;
    // Finds the first key later than t. Unused slots hold time 0 and do not match, and once no key
    // is later the last speed stays in force.
    for (int i = 0; i < 32; ++i)
      if (static_cast<float>(s.keys[3 * i]) * 0.01f > t) {
        K = i;
        break;
      }
    if (K == 0) {
      speed = static_cast<float>(s.keys[1]) * 0.01f;
    } else if (K > 0) {
      const float a = static_cast<float>(s.keys[3 * (K - 1)]) * 0.01f;
      const float p = static_cast<float>(s.keys[3 * (K - 1) + 1]) * 0.01f;
      const float b = static_cast<float>(s.keys[3 * K]) * 0.01f;
      const float q = static_cast<float>(s.keys[3 * K + 1]) * 0.01f;
      speed = (p * (b - t) + q * (t - a)) / (b - a);
    }
    s.ground[c + 1] = s.ground[c] + static_cast<double>(speed * f4);
  }
  return s;
}

std::array<int, 6> FadeThresholds(const LayerSpec& l, double duration) {
  const int never = static_cast<int>(duration) + 100000;
  std::array<int, 6> t;
  t.fill(never);
  auto at = [&](double f) { return f >= 1.0 ? never : static_cast<int>(std::lround(f * duration)); };
  std::size_t next = 0, first = 0;
  // A stretch that starts at 0 takes the first pair with a plain 0.
  if (!l.hide.empty() && l.hide[0].first <= 0.0) {
    t[0] = 0;  // faded out from the start, fades in at the end of the stretch
    t[1] = at(l.hide[0].second);
    next = 2;
    first = 1;
  }
  // The six thresholds hold three stretches, so a layer must not list more.
  for (std::size_t i = first; i < l.hide.size(); ++i) {
    t[next] = at(l.hide[i].first);
    t[next + 1] = at(l.hide[i].second);
    next += 2;
  }
  // Catches stretches that overlap or are out of order, including one that ends before it starts.
  for (int i = 1; i < 6; ++i)
    if (t[i] < t[i - 1]) throw std::runtime_error("layer fades must follow each other");
  return t;
}

// Composes one stage at one difficulty. Compose is called once and fills the records and the chart
// rows; Borders reads both and so must come after it.
class StageComposer {
 public:
  // The recipes, song, plan and scroll are kept by reference and must outlive the composer. The
  // seed comes from slot and difficulty, so song 5 at difficulty 2 uses 53.
  StageComposer(const Recipes& r, const Song& song, int dif, const Plan& plan, const Scroll& scroll)
      : r_(r),
        song_(song),
        style_(r.styles.at(song.style)),
        d_(r.difficulties[dif]),
        dif_(dif),
        plan_(plan),
        scroll_(scroll),
        tm_(song.bpm, song.slot),
        rng_(static_cast<std::uint64_t>(song.slot * 10 + dif) + 1) {
    // The same rise per level on every difficulty, so a harder chart is never slower.
    level_ = std::clamp(1.0 + d_.levelStep * (song.levels[dif] - 7), 0.85, 1.2);
    boss_ = IsBossSong(song.slot);
    // Terrain needs a floor or a ceiling in the style and is left out of vertical loop songs.
    terrain_ = (style_.floor || style_.ceiling) && !IsVerticalLoopSong(song.slot);
  }

  void Compose();
  const std::vector<StageRecord>& records() const { return rec_; }
  const std::vector<ChartRow>& rows() const { return rows_; }
  std::array<int, 2> Borders() const;

 private:
  // The returned index is what children store as their parent. Adding may move the list in memory,
  // so references into it do not survive this call.
  int Add(const StageRecord& r) {
    rec_.push_back(r);
    return static_cast<int>(rec_.size()) - 1;
  }
  // End of the stretch that waves, items and terrain fill: before the boss comes in, or
  // a few bars before the end of a stage without one.
  double FieldEnd() const { return boss_ ? bossStart_ - 4 : plan_.shooterBeats - 12; }
  double EnemySpeed(double share) const { return d_.enemySpeed * level_ * share; }
  double BulletSpeed() const { return d_.bulletSpeed * level_; }
  // The last decimal digit of the hit points carries the drop code: a base of 347 with drop 2
  // becomes 342. The drop must stay below 10.
  int Hp(int base, int drop) const { return (base / 10) * 10 + drop; }
  int DropCode(double chance);

  StageRecord Enemy(Kind k, double beat, double y, int hp, const Motion& m) const;
  double EntryX(Kind k) const;
  double StandPath(double x0, double stopX, double speed, double standBeats, std::vector<PathKey>& keys) const;
  int AddTemplate(int parent, const ShotSpec& s, const std::vector<int>& schedule);
  void AddTemplates(int parent, const ShotSpec& s, const std::vector<int>& schedule);
  void AddShooting(int parent, const Track& tr, double firstBeat, double every, const ShotSpec& s);
  ShotSpec WaveShot();

  void StartMarker();
  void VoiceCue(double beat, int type, int index, int lock);
  void Wave(const WaveSpec& w, double beat, bool medium);
  void Hoverer(Kind k, double beat, double y, int hp, double hoverBeats, double stopX, bool exitUp,
               const std::vector<ShotSpec>& shots, double fireEvery, bool boss);
  void Midboss(double beat);
  void Boss();
  void Terrain(double fromBeat, double toBeat);
  void ItemSet(double beat, double y, int gr);
  void Items();
  void Waves();
  void Chart();
  void Section(int g0);

  // These references come straight from the constructor or point into the recipes, so no copies
  // are made per stage.
  const Recipes& r_;
  const Song& song_;
  const Style& style_;
  const Difficulty& d_;
  int dif_;
  const Plan& plan_;
  const Scroll& scroll_;
  Timing tm_;
  Rng rng_;
  double level_ = 1;
  bool boss_ = false, terrain_ = false;
  std::vector<StageRecord> rec_;
  std::vector<ChartRow> rows_;
  // Filled by Boss and Midboss, so both must run before Waves reads it.
  std::vector<std::pair<double, double>> busy_;  // shooter-beat stretches kept free of waves
  // Stays -1 until Boss sets it; FieldEnd is only meaningful for a boss song after that.
  double bossStart_ = -1;
};

// 0 means no drop. Otherwise six in ten are code 1 and the rest spread over 3 to 8, all single
// digits as Hp needs.
int StageComposer::DropCode(double chance) {
  if (!rng_.Chance(chance)) return 0;
  return rng_.Chance(0.6) ? 1 : rng_.Int(3, 8);
}

double StageComposer::EntryX(Kind k) const {
  // Starts far enough right for the hit box to be out of view. Boss colour 0 reaches 20 pixels
  // left and is gunned, so it starts at 1280 + 30 + 90 = 1400.
  return 1280.0 - 1.5 * HitBox(k.gr, k.color).l + (Gunned(k.gr) ? 90.0 : 0.0);
}

// Keys of a path that flies in from `x0` at `speed`, slows over one beat to a stand at
// `stopX` and stands for `standBeats`. Returns the beats it cruises before slowing down.
double StageComposer::StandPath(double x0, double stopX, double speed, double standBeats,
                                std::vector<PathKey>& keys) const {
  // Slowing from full speed to zero over one beat covers half a beat's distance, which is taken
  // off the cruise. From 1310 to 950 at speed 3 with 20 ticks per beat, that is (360 - 30) / 60 =
  // 5.5 beats. If the stop is too near, the minimum of half a beat carries it past `stopX`.
  const double cruise = std::max(0.5, (x0 - stopX - 0.5 * speed * tm_.tpb) / (speed * tm_.tpb));
  keys = {{0, 0, speed}, {cruise, 0, speed}, {cruise + 1, 0, 0}, {cruise + 1 + standBeats, 0, 0}};
  return cruise;
}

// Turns a motion in beats and pixels per tick into record words. All keys share one multiplier
// taken from the fastest of them, so their speeds keep their proportions.
StageRecord StageComposer::Enemy(Kind k, double beat, double y, int hp, const Motion& m) const {
  StageRecord e;
  e.type = kRecEnemy;
  e.gr = k.gr;
  e.color = k.color;
  // The record's x says when the object enters, not where it appears; EntryX gives the place on
  // screen.
  e.px = Timing::GridPx(beat);
  e.py = static_cast<int>(std::lround(y));
  if (m.keys.size() > 16) throw std::runtime_error("a path has at most 16 keys");
  double fastest = 0;
  for (const PathKey& k : m.keys) fastest = std::max(fastest, k.speed);
  const int scale = tm_.ScaleWord(fastest);
  for (std::size_t i = 0; i < m.keys.size(); ++i) {
    e.input[word::KeyTime(i)] = Timing::KeyTimeWord(m.keys[i].beats);
    e.input[word::KeyAngle(i)] = static_cast<int>(std::lround(m.keys[i].angle));
    e.input[word::KeySpeed(i)] = tm_.SpeedWord(m.keys[i].speed, scale);
  }
  e.input[word::CY] = static_cast<int>(std::lround(m.cyDeg * 100.0));
  // A sway amplitude word ending in 1 would switch the sway from sine to cosine.
  e.input[word::CYL] = 5 * static_cast<int>(std::lround(m.cylPx * 20.0));
  e.input[word::HP] = hp;
  // Both axes get the same multiplier; different ones would bend the headings.
  e.input[word::XSPEED] = scale;
  e.input[word::YSPEED] = scale;
  return e;
}

int StageComposer::AddTemplate(int parent, const ShotSpec& s, const std::vector<int>& schedule) {
  // This reference is used only up to the Add at the end, which may move the records.
  const StageRecord& p = rec_[parent];
  StageRecord t;
  t.type = kRecBullet;
  t.gr = kGrBullet + (s.laser ? kLaserKind : s.bullet.gr);
  // A laser has only colours 0 and 1 here, so a higher bullet colour is cut to 1.
  t.color = s.laser ? std::min(s.bullet.color, 1) : s.bullet.color;
  t.px = p.px;
  t.py = p.py;
  t.parent = parent;
  t.input[word::KeyTime(0)] = 0;
  const int scale = s.laser ? 100 : tm_.ScaleWord(s.speed);
  t.input[word::KeySpeed(0)] = s.laser ? 0 : tm_.SpeedWord(s.speed, scale);
  if (s.laser) {
    // A laser lives as long as its path: thin for a beat, then a full beam.
    t.input[word::KeyTime(1)] = Timing::KeyTimeWord(s.laserBeats);
  }
  t.input[word::XSPEED] = scale;
  t.input[word::YSPEED] = scale;
  // Firings after the sixteenth are dropped here; AddTemplates splits longer schedules beforehand.
  for (std::size_t i = 0; i < schedule.size() && i < 16; ++i) t.input[word::SHOTTIME + i] = schedule[i];
  t.input[word::WAY] = s.way;
  t.input[word::HABA] = static_cast<int>(std::lround(s.haba));
  // Gap and count share one word: three shots five ticks apart give 5003.
  if (s.repeat > 1) t.input[word::RENNZOKU] = s.repeatTicks * 1000 + s.repeat;
  t.input[word::SPIN] = static_cast<int>(std::lround(s.spin * 100.0));
  t.input[word::OIKOSI] = s.repeat > 1 ? s.speedup : 0;
  t.input[word::KAKUDO] = static_cast<int>(std::lround(s.kakudo));
  // Marks the record as data for its parent rather than an object of its own; Borders leaves such
  // records out of the score.
  t.toggle[toggle::DATA] = 1;
  t.toggle[toggle::JIKINERAI] = s.aimed ? 1 : 0;
  t.toggle[toggle::RANDOM] = s.random ? 1 : 0;
  t.toggle[toggle::KODASI] = s.death ? 1 : 0;
  return Add(t);
}

// A template holds at most 16 firings; a longer schedule takes further templates, an empty
// one none.
void StageComposer::AddTemplates(int parent, const ShotSpec& s, const std::vector<int>& schedule) {
  // Forty firings become three templates with 16, 16 and 8 entries.
  for (std::size_t i = 0; i < schedule.size(); i += 16) {
    std::vector<int> part(schedule.begin() + i, schedule.begin() + std::min(schedule.size(), i + 16));
    AddTemplate(parent, s, part);
  }
}

// Fires `s` from `parent` every `every` beats while it is on screen, from `firstBeat` after
// its entry.
void StageComposer::AddShooting(int parent, const Track& tr, double firstBeat, double every,
                                const ShotSpec& s) {
  std::vector<int> schedule;
  // Without an exit the schedule ends where the simulation ended.
  const int end = tr.exitTick < 0 ? static_cast<int>(tr.x.size()) : tr.exitTick;
  int entered = 0;  // counted from the tick it comes into view
  while (entered < end && !OnScreen(tr, entered)) ++entered;
  // Ends only when the tick passes the end of the track, so `every` must be greater than zero.
  for (double b = firstBeat;; b += every) {
    const int tick = entered + static_cast<int>(std::lround(b * tm_.tpb));
    if (tick >= end) break;
    // A firing that falls off screen is left out, not moved. The word counts from the start of the
    // path, not from the moment of coming into view.
    if (OnScreen(tr, tick)) schedule.push_back(tm_.ShotWord(tick));
  }
  AddTemplates(parent, s, schedule);
}

ShotSpec StageComposer::WaveShot() {
  ShotSpec s;
  s.bullet = rng_.Pick(style_.bullets);
  s.way = rng_.Pick(d_.fans);
  s.haba = s.way > 1 ? d_.fanWidth : 0;
  // Fans of five or more fly slower, at 0.85 of the normal bullet speed.
  s.speed = BulletSpeed() * (s.way >= 5 ? 0.85 : 1.0);
  // The lowest difficulty always aims, and then no draw is taken for it.
  s.aimed = dif_ == 0 || rng_.Chance(0.7);
  s.repeat = d_.repeat > 1 && rng_.Chance(0.5) ? d_.repeat : 1;
  s.repeatTicks = d_.repeatTicks;
  s.speedup = d_.speedup;
  return s;
}

void StageComposer::StartMarker() {
  StageRecord m;
  m.type = kRecItemSet;
  m.gr = kGrStartMarker;
  m.px = kFront;  // the stage front at clock 0: a counting marker here starts at the beginning
  m.py = 360;
  m.toggle[toggle::TIJOU] = 1;  // does not count: the stage starts at its beginning
  Add(m);
}

// The cue has no path of its own; its three values travel in the first three key time slots.
void StageComposer::VoiceCue(double beat, int type, int index, int lock) {
  StageRecord v;
  v.type = kRecItemSet;
  v.gr = kGrVoiceCue;
  v.px = Timing::GridPx(beat);
  v.py = 360;
  v.input[word::KeyTime(0)] = type;
  v.input[word::KeyTime(1)] = index;
  v.input[word::KeyTime(2)] = lock;
  Add(v);
}

// Places one formation: picks kind and size, fits the shape to the screen, then adds each member
// with its path, shots and drop. Members share one shot pattern.
void StageComposer::Wave(const WaveSpec& w, double beat, bool medium) {
  const Kind kind = medium ? rng_.Pick(style_.medium) : rng_.Pick(style_.small);
  int count = medium ? rng_.Int(1, 2)
                     : std::max(1, static_cast<int>(std::lround(rng_.Int(w.countMin, w.countMax) * d_.members)));
  if (w.follow) count = std::max(count, 3);
  // Half of the mirrored formations start low, and `sign` then flips the headings of their keys.
  const bool low = w.mirror && rng_.Chance(0.5);
  const double sign = low ? -1.0 : 1.0;
  const Box box = HitBox(kind.gr, kind.color);
  // Keeps the hit box of a member between 90 and 630 on the screen.
  const double yMin = 90 - box.t, yMax = 630 - box.b;
  double y0;
  if (w.mirror) y0 = low ? rng_.Range(400, 600) : rng_.Range(120, 320);
  else y0 = rng_.Range(150, 570);
  auto offset = [&](int i) {
    // A vee alternates around its tip: members 0 to 4 get 0, -1, 1, -2 and 2 times the spread.
    // Other shapes are centred, so four members 60 apart sit at -90, -30, 30 and 90.
    if (w.name == "vee") return ((i + 1) / 2) * w.spread * (i % 2 ? -1 : 1);
    return w.spread > 0 ? (i - (count - 1) / 2.0) * w.spread : 0.0;
  };
  // Shift the whole formation onto the screen rather than squeezing its members together.
  double lowest = 0, highest = 0;
  // Members are dropped until the formation is no taller than the free height; a single one is
  // accepted as it is.
  for (;;) {
    lowest = highest = 0;
    for (int i = 0; i < count; ++i) {
      lowest = std::min(lowest, offset(i));
      highest = std::max(highest, offset(i));
    }
    if (highest - lowest <= yMax - yMin || count == 1) break;
    --count;
  }
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp
  // requires.
  y0 = std::clamp(y0, yMin - lowest, std::max(yMin - lowest, yMax - highest));
  const double baseHp = medium ? d_.hpMedium : d_.hpSmall;
  const ShotSpec shot = WaveShot();
  const int shooters = std::max(1, static_cast<int>(std::lround(count * d_.shooters)));
  int leader = -1;
  for (int i = 0; i < count; ++i) {
    double b = beat + i * w.gapBeats;
    double y = std::clamp(y0 + offset(i), yMin, yMax);
    Motion m;
    const double share = medium ? 0.8 : 1.0;
    if (w.follow && i > 0) {
      // Attached to the leader: no path of its own, it moves with the leader.
    } else if (w.hoverBeats > 0) {
      const double s = EnemySpeed(share);
      const double cruise = StandPath(EntryX(kind), w.hoverX, s, w.hoverBeats, m.keys);
      // After the stand it needs one beat to turn to its exit heading and reach 1.2 times its
      // speed.
      m.keys.push_back({cruise + 2 + w.hoverBeats, sign * w.exitAngle, 1.2 * s});
    } else {
      for (const auto& k : w.keys) m.keys.push_back({k[0], sign * k[1], EnemySpeed(share) * k[2]});
    }
    if (w.waveAmp > 0 && !(w.follow && i > 0)) {
      const double period = w.waveBeats * tm_.tpb;
      m.cyDeg = 360.0 / period;
      // Converts the sway height into a step per tick, so that the steps of half a period add up
      // to twice `waveAmp`.
      m.cylPx = 2 * 3.14159265358979 * w.waveAmp / period;
      // The sway rises first, so the start is lowered by one amplitude and kept two below the
      // upper limit.
      y = std::clamp(y + w.waveAmp, yMin + 2 * w.waveAmp, yMax);
    }
    // Only the last member of the formation can carry a drop.
    const int hp = Hp(static_cast<int>(baseHp), i == count - 1 ? DropCode(medium ? 0.5 : 0.2) : 0);
    StageRecord e = Enemy(kind, b, y, hp, m);
    // A follower takes the leader's entry and stores its index, so the leader has to be added
    // first.
    if (w.follow && i > 0) {
      e.px = rec_[leader].px;
      e.parent = leader;
      e.toggle[toggle::OYAITI] = 1;
    }
    const int idx = Add(e);
    if (i == 0) leader = idx;
    // Spreads the shooters over the formation: with six members and two shooters, members 0 and 3
    // fire. In a following formation only the leader does.
    const bool fires = w.follow ? i == 0 : (medium || i % std::max(1, count / shooters) == 0);
    if (fires) {
      // Points into the record list, so the simulation must finish before AddShooting appends to
      // it.
      const StageRecord& mover = w.follow ? rec_[leader] : rec_[idx];
      const Track tr = Simulate(mover, EntryX(kind), mover.py, tm_, static_cast<int>(80 * tm_.tpb));
      // An object that is still in view after 80 beats has a path without a way out, which is
      // treated as a recipe error.
      if (tr.exitTick < 0) throw std::runtime_error("formation " + w.name + " never leaves the screen");
      ShotSpec s = shot;
      if (medium) {
        s.way = std::max(3, s.way);
        s.haba = std::max(s.haba, d_.fanWidth);
      }
      // The first shots of neighbours are staggered at 0.25, 0.5 and 0.75 beats.
      AddShooting(idx, tr, 0.25 + 0.25 * (i % 3), medium ? d_.fireBeats * 0.75 : d_.fireBeats, s);
    }
    if (!medium && d_.deathShots > 0 && rng_.Chance(d_.deathShots)) {
      ShotSpec ds;
      ds.bullet = rng_.Pick(style_.bullets);
      ds.way = 6;
      ds.haba = 360;
      ds.aimed = false;
      ds.kakudo = rng_.Int(0, 5) * 10;
      ds.speed = BulletSpeed() * 0.7;
      ds.death = true;
      // Calls AddTemplate directly, because AddTemplates adds nothing for an empty schedule.
      AddTemplate(idx, ds, {});
    }
  }
}

// Flies one large enemy in, lets it stand and fire, and sends it out by a separate continuation
// record. The shot patterns run side by side with shifted starts.
void StageComposer::Hoverer(Kind k, double beat, double y, int hp, double hoverBeats, double stopX,
                            bool exitUp, const std::vector<ShotSpec>& shots, double fireEvery,
                            bool isBoss) {
  // A boss flies in at a fixed pace whatever the level; others follow the enemy speed.
  const double s = isBoss ? 3.0 : EnemySpeed(0.7);
  const double x0 = EntryX(k);
  Motion m;
  const double cruise = StandPath(x0, stopX, s, hoverBeats, m.keys);
  // A slow vertical bob while it stands.
  const double period = 4 * tm_.tpb;
  m.cyDeg = 360.0 / period;
  m.cylPx = 2 * 3.14159265358979 * (isBoss ? 40.0 : 24.0) / period;
  // The bob starts at its lowest point, so the start is lowered by the bob height and `y` becomes
  // the middle of the movement.
  const int idx = Add(Enemy(k, beat, y + (isBoss ? 40.0 : 24.0), hp, m));
  // The way out: a path continuation that takes over at the end of the stand.
  const double outAt = cruise + 1 + hoverBeats;
  // Attached to the enemy by index. Its two keys go from a stand at `outAt` to full exit speed one
  // beat later.
  StageRecord c;
  c.type = kRecItemSet;
  c.gr = kGrContinuation;
  c.px = rec_[idx].px;
  c.py = rec_[idx].py;
  c.parent = idx;
  c.input[word::KeyTime(0)] = Timing::KeyTimeWord(outAt);
  c.input[word::KeyAngle(0)] = exitUp ? 90 : -90;
  c.input[word::KeySpeed(0)] = 0;
  c.input[word::KeyTime(1)] = Timing::KeyTimeWord(outAt + 1);
  c.input[word::KeyAngle(1)] = exitUp ? 90 : -90;
  // The continuation only brings keys; the boss keeps its own speed multiplier.
  c.input[word::KeySpeed(1)] = tm_.SpeedWord(6.0, rec_[idx].input[word::XSPEED]);
  c.input[word::XSPEED] = 100;
  c.input[word::YSPEED] = 100;
  c.toggle[toggle::DATA] = 1;
  Add(c);
  // The continuation is not part of this track. That does no harm, as firing stops half a beat
  // before it takes over.
  const Track tr = Simulate(rec_[idx], x0, rec_[idx].py, tm_, static_cast<int>((outAt + 2) * tm_.tpb));
  for (std::size_t i = 0; i < shots.size(); ++i) {
    // Spreads the patterns over half the firing interval: four patterns every 4 beats start at 0,
    // 0.5, 1 and 1.5 beats.
    const double first = cruise + 1 + 0.5 * static_cast<double>(i) * fireEvery / shots.size();
    std::vector<int> schedule;
    for (double b = first; b < outAt - 0.5; b += fireEvery) {
      const int tick = static_cast<int>(std::lround(b * tm_.tpb));
      if (OnScreen(tr, tick)) schedule.push_back(tm_.ShotWord(tick));
    }
    AddTemplates(idx, shots[i], schedule);
  }
}

void StageComposer::Midboss(double beat) {
  const Kind k = rng_.Pick(style_.large);
  const double hover = std::round(tm_.Beats(7.0));
  ShotSpec ring;
  // Two patterns: a ring that ignores the player and an aimed fan of at least three.
  ring.bullet = rng_.Pick(style_.bullets);
  ring.way = dif_ == 2 ? 16 : 10;
  ring.haba = 360;
  ring.aimed = false;
  ring.spin = 7.5;
  ring.speed = BulletSpeed() * 0.8;
  ShotSpec aimed = WaveShot();
  aimed.way = std::max(3, aimed.way);
  aimed.haba = d_.fanWidth;
  aimed.aimed = true;
  Hoverer(k, beat, 360, Hp(d_.hpLarge, 1), hover, 980, true, {ring, aimed}, 2.0, false);
  // Keeps waves away from two beats before the entry until after the way out.
  busy_.emplace_back(beat - 2, beat + hover + 6);
}

// Places the boss at the start of the final phase planned by PlanSections, with patterns that grow
// with the difficulty. It sets bossStart_, which the rest of the stage is measured against.
void StageComposer::Boss() {
  const int colour = BossColour(song_.slot);
  const double hover = std::round(tm_.Beats(d_.bossSeconds));
  bossStart_ = plan_.shooterBeats - plan_.bossBeats;
  // Stops the waves four beats early, so the field can empty before the entry.
  busy_.emplace_back(bossStart_ - 4, plan_.shooterBeats);
  VoiceCue(bossStart_ - 2, g::VLOAD, 0, 10100);
  std::vector<ShotSpec> shots;
  ShotSpec fan;
  fan.bullet = style_.bullets[0];
  fan.way = dif_ == 0 ? 3 : (dif_ == 1 ? 5 : 7);
  fan.haba = 20 + 10 * dif_;
  fan.speed = BulletSpeed();
  fan.repeat = 1 + dif_;
  fan.repeatTicks = 5;
  fan.speedup = d_.speedup;
  shots.push_back(fan);
  ShotSpec ring;
  // The index wraps, so a style with only one or two bullet kinds still works.
  ring.bullet = style_.bullets[1 % style_.bullets.size()];
  ring.way = 8 + 4 * dif_;
  ring.haba = 360;
  ring.aimed = false;
  ring.spin = 11.25;
  ring.speed = BulletSpeed() * 0.75;
  ring.repeat = dif_ == 2 ? 3 : 1;
  ring.repeatTicks = 6;
  shots.push_back(ring);
  // The random spray is left out on the lowest difficulty.
  if (dif_ >= 1) {
    ShotSpec spray;
    spray.bullet = style_.bullets[2 % style_.bullets.size()];
    spray.way = 1;
    spray.haba = 60;
    spray.random = true;
    spray.speed = BulletSpeed() * 1.1;
    spray.repeat = 4 + 2 * dif_;
    spray.repeatTicks = 3;
    shots.push_back(spray);
  }
  if (d_.lasers) {
    ShotSpec laser;
    laser.bullet = {kLaserKind, 0};
    laser.laser = true;
    laser.laserBeats = 5;
    shots.push_back(laser);
  }
  const double every = dif_ == 0 ? 4.0 : 3.0;
  const int hp = Hp(d_.hpBoss, 2);
  const Kind bossKind{g::GBOSS, colour};
  if (song_.slot == 37) {
    // Two bosses: the second speaks from the second voice set.
    Hoverer(bossKind, bossStart_, 230, hp, hover, 1000, true, shots, every, true);
    VoiceCue(bossStart_ + 4, g::VLOADB2, 0, 10100);
    // The second boss enters six beats later and stands six beats shorter, so both leave at about
    // the same time.
    Hoverer(Kind{g::GBOSS, 6}, bossStart_ + 6, 500, hp, hover - 6, 1060, false, shots, every, true);
  } else {
    Hoverer(bossKind, bossStart_, 340, hp, hover, 1000, true, shots, every, true);
  }
}

// Fills a stretch with floor and ceiling blocks, some pillars, and turrets standing on them.
// Positions are in ground distance, not beats, because these objects ride the scrolling ground.
void StageComposer::Terrain(double fromBeat, double toBeat) {
  const int ticks = static_cast<int>(scroll_.ground.size()) - 1;
  auto travel = [&](double beat) {
    // The beat is clamped to the computed ticks, so a stretch near the end cannot read past the
    // table.
    const int c = std::clamp(static_cast<int>(std::lround(beat * tm_.tpb)), 0, ticks);
    return scroll_.ground[c];
  };
  // An object placed at 1280 plus the travel so far reaches the right screen edge at exactly that
  // beat.
  const double x0 = 1280 + travel(fromBeat), x1 = 1280 + travel(toBeat);
  const int ground = style_.ground;
  auto block = [&](double left, int top, int colour, int hp) {
    StageRecord b;
    b.type = kRecBlock;
    b.gr = g::BLOCKCOLOR1 - 1 + style_.blockset;
    b.color = colour;
    b.px = static_cast<int>(std::lround(left));
    b.py = top + ground;  // ground objects are lifted by the ground height when placed
    b.input[word::HP] = hp;
    b.input[word::XSPEED] = 100;
    b.input[word::YSPEED] = 100;
    b.toggle[toggle::TIJOU] = 1;
    Add(b);
  };
  constexpr int kFloorColour = 17;  // 256 x 64
  constexpr int kPillarColour = 13;  // 128 x 128
  std::vector<double> pillars;
  // Blocks are 256 wide and set edge to edge, so the step must match the width.
  for (double x = x0; x < x1; x += 256) {
    if (style_.floor) block(x, 720 - 64, kFloorColour, d_.hpBlock);
    if (style_.ceiling) block(x, 0, kFloorColour, d_.hpBlock);
    // No pillars stand in the first and last two columns of the stretch.
    if (d_.pillars && x > x0 + 512 && x + 512 < x1 && rng_.Chance(0.22)) {
      // A pillar is 128 high: on the floor its top is at 720 - 64 - 128 = 528, and without a floor
      // it hangs from 64.
      block(x + 64, style_.floor ? 720 - 64 - 128 : 64, kPillarColour, d_.hpBlock);
      pillars.push_back(x + 64);
    }
  }
  if (style_.turrets.empty()) return;
  for (double b = fromBeat + 2; b < toBeat - 1; b += d_.turretBeats) {
    const Kind k = rng_.Pick(style_.turrets);
    const Box box = HitBox(k.gr, k.color);
    double x = 1280 + 40 + travel(b);
    bool clash = false;
    // A pillar covers 128 pixels from its left edge; with 80 to spare on both sides that makes -80
    // to +208.
    for (double p : pillars) clash = clash || (x > p - 80 && x < p + 208);
    if (clash) continue;
    const bool top = style_.ceiling && (!style_.floor || rng_.Chance(0.4));
    // The hit box touches the surface: with a bottom edge of 40 a turret on the floor sits at 720
    // - 64 - 40 = 616.
    const double y = top ? 64 - box.t : 720 - 64 - box.b;
    StageRecord t;
    t.type = kRecEnemy;
    t.gr = k.gr;
    t.color = k.color;
    t.px = static_cast<int>(std::lround(x));
    t.py = static_cast<int>(std::lround(y)) + ground;
    t.input[word::HP] = Hp(d_.hpTurret, DropCode(0.15));
    t.input[word::XSPEED] = 100;
    t.input[word::YSPEED] = 100;
    t.toggle[toggle::TIJOU] = 1;
    const int idx = Add(t);
    // It rides the ground from the start of the stage; its path clock runs from there.
    std::vector<int> schedule;
    const double every = std::max(1.5, d_.fireBeats * 1.25) * tm_.tpb;
    // Shot times count from the start of the stage, so the loop follows stage ticks, from half a
    // beat after the turret's beat, and stops at 16 firings.
    for (double c = b * tm_.tpb + 0.5 * tm_.tpb; c < ticks && schedule.size() < 16; c += every) {
      // The screen position is the placed x less the ground travel so far; once it is below 0 the
      // turret is gone and the loop ends.
      const double sx = t.px - scroll_.ground[static_cast<int>(c)];
      if (sx < 0) break;
      if (sx <= 1240 && sx >= 80) schedule.push_back(tm_.ShotWord(c));
    }
    ShotSpec s;
    s.bullet = rng_.Pick(style_.bullets);
    s.way = dif_ == 0 ? 1 : 3;
    s.haba = d_.fanWidth;
    s.speed = BulletSpeed() * 0.9;
    if (!schedule.empty()) AddTemplate(idx, s, schedule);
  }
}

void StageComposer::ItemSet(double beat, double y, int gr) {
  StageRecord it;
  it.type = kRecItemSet;
  it.gr = gr;
  it.px = Timing::GridPx(beat);
  it.py = static_cast<int>(std::lround(y));
  // Drifts across the screen, bobbing, and vanishes at the end of its path.
  const double speed = 2.0;
  // At 2 pixels per tick, 1500 pixels take 750 ticks, which is 37.5 beats at 180 bpm.
  const double beats = (1500.0 / speed) / tm_.tpb;
  const int scale = tm_.ScaleWord(speed);
  it.input[word::KeyTime(0)] = 0;
  it.input[word::KeySpeed(0)] = tm_.SpeedWord(speed, scale);
  it.input[word::KeyTime(1)] = Timing::KeyTimeWord(beats);
  it.input[word::KeySpeed(1)] = tm_.SpeedWord(speed, scale);
  const double period = 3 * tm_.tpb;
  // Phase step for a bob of three beats, with 360 degrees already in hundredths.
  it.input[word::CY] = static_cast<int>(std::lround(36000.0 / period));
  // A bob of 20 pixels, rounded to multiples of 5 so that the word cannot end in 1, as in Enemy.
  it.input[word::CYL] = 5 * static_cast<int>(std::lround(20.0 * 2 * 3.14159265358979 * 20.0 / period));
  it.input[word::XSPEED] = scale;
  it.input[word::YSPEED] = scale;
  it.toggle[toggle::SYOUSITU] = 1;
  Add(it);
}

void StageComposer::Items() {
  const double start = std::max(6.0, std::ceil(tm_.Beats(3.0)));
  // One power item near the start, then one shortly after each section; asking for more than these
  // places adds none.
  std::vector<double> power = {start + 4};
  for (int h : plan_.hold) power.push_back(h + 2);
  for (int i = 0; i < d_.power && i < static_cast<int>(power.size()); ++i)
    ItemSet(power[i], rng_.Range(200, 520), kItemSetBand + 2);
  const double end = FieldEnd();
  // Weapon items keep to the middle half of the field.
  for (int i = 0; i < d_.weapon; ++i)
    ItemSet(rng_.Range(end * 0.25, end * 0.75), rng_.Range(180, 540), kItemSetBand + 4 + rng_.Int(0, 5));
  // Placed close to the end of the field, which in a boss stage is shortly before the fight.
  for (int i = 0; i < d_.hyper; ++i) ItemSet(end - 4, 360, kItemSetBand + 3);
  for (int i = 0; i < d_.coins; ++i) ItemSet(rng_.Range(start, end), rng_.Range(150, 570), kItemSetBand);
  for (int i = 0; i < d_.bigcoins; ++i)
    ItemSet(rng_.Range(start, end), rng_.Range(200, 520), kItemSetBand + 1);
}

// Walks through the field and drops formations at slightly uneven gaps, chosen by the style's
// weights.
void StageComposer::Waves() {
  std::vector<const WaveSpec*> kinds;
  std::vector<double> weights;
  for (const auto& [name, weight] : style_.waves) {
    kinds.push_back(&r_.waves.at(name));
    weights.push_back(weight);
  }
  const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
  const double start = std::max(8.0, std::ceil(tm_.Beats(3.5)));
  const double end = FieldEnd();
  const double gap = tm_.Beats(d_.waveSeconds);
  for (double b = start; b < end; b += gap * rng_.Range(0.8, 1.2)) {
    bool skip = false;
    for (const auto& [from, to] : busy_) skip = skip || (b >= from && b < to);
    // Leaves the three beats before each section free, so no formation enters just as the stage
    // stops.
    for (int h : plan_.hold) skip = skip || (b >= h - 3 && b < h);
    if (skip) continue;
    // Keeps 40 records in hand for the formation about to be added, since Compose throws when the
    // budget is passed.
    if (static_cast<int>(rec_.size()) > kRecordBudget - 40) break;
    // Weights are taken off one by one: with 3, 1 and 2, a pick of 3.5 leaves 0.5 after the first
    // and lands on the second.
    double pick = rng_.Uniform() * total;
    std::size_t i = 0;
    while (i + 1 < kinds.size() && pick >= weights[i]) pick -= weights[i++];
    const bool medium = rng_.Chance(d_.mediumShare);
    // Medium enemies always use the "hover" formation, whatever was picked. Beats are rounded to
    // halves to stay on the grid.
    Wave(medium ? r_.waves.at("hover") : *kinds[i], std::round(b * 2) / 2, medium);
  }
}

void StageComposer::Compose() {
  StartMarker();
  // Comes first because FieldEnd, used for terrain, items and waves, needs the boss start.
  if (boss_) Boss();
  if (d_.midboss) {
    // In the first stretch between two sections, or halfway through the intro.
    double at = plan_.sections >= 2 ? plan_.hold[0] + 4 : plan_.hold[0] * 0.5;
    const double need = std::round(tm_.Beats(7.0)) + 10;
    const double limit = plan_.sections >= 2 ? plan_.hold[1] - 4 : (boss_ ? bossStart_ - 4 : plan_.shooterBeats - 8);
    // Without enough room the midboss is left out silently.
    if (at + need < limit) Midboss(at);
  }
  VoiceCue(std::round(plan_.shooterBeats * 0.3), g::VMKAIWA, rng_.Int(0, 33), 120);
  if (terrain_) {
    const double end = FieldEnd();
    for (int i = 0; i < d_.terrain; ++i) {
      const double span = std::round(tm_.Beats(10.0));
      // Centres each stretch in an equal share of the field. With a field of 200 beats, a span of
      // 30 and two stretches they start at 34 and 115.
      const double from = std::round(8 + (end - span - 8) * (i + 0.5) / d_.terrain - span / 2);
      if (from > 8 && from + span < end) Terrain(from, from + span);
    }
  }
  Items();
  Waves();
  // Waves stops early by itself, so this catches whole stages whose other parts already use too
  // much.
  if (static_cast<int>(rec_.size()) > kRecordBudget)
    throw std::runtime_error("stage " + std::to_string(song_.slot * 10 + dif_) + " has too many records");
  Chart();
}

void StageComposer::Chart() {
  for (int g0 : plan_.countdown) Section(g0);
  // Section writes sweeps, long notes and taps one after another, not in time order. Borders
  // relies on the sorted order to meet a long note's start before its end.
  std::stable_sort(rows_.begin(), rows_.end(), [](const ChartRow& a, const ChartRow& b) {
    if (a.step != b.step) return a.step < b.step;
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.lane < b.lane;
  });
}

// Writes one rhythm section in steps of a twelfth of a beat: countdown, opening sweep, long notes,
// then taps around them. Long notes go before the taps because they need the most room.
void StageComposer::Section(int g0) {
  using namespace chart;
  const int L = plan_.noteBeats;
  for (int i = 0; i < 8; ++i) rows_.push_back({COUNTDOWN, 3, (g0 + i) * 12});
  // Notes start after the eight countdown beats and taps stop before s1.
  const int s0 = (g0 + 8) * 12, s1 = (g0 + 8 + L) * 12;
  // Four beats after s1, which is the beat on which the stage moves on.
  rows_.push_back({SECTION_END, 3, (g0 + L + 12) * 12});
  // Picks the finest grid whose notes are at least `noteMinTicks` apart. At 180 bpm a step lasts
  // 1.67 ticks, so a minimum of 9 skips 3 and 4 and takes 6, which is 10 ticks.
  int gs = 24;
  for (int cand : {3, 4, 6, 12, 24})
    if (cand * 300.0 / tm_.bpm >= d_.noteMinTicks) {
      gs = cand;
      break;
    }
  struct Hold {
    int lane, from, to;
  };
  std::vector<Hold> holds;
  std::map<int, std::vector<int>> at;  // lanes taken at each step
  // First step at which each lane may take a note again.
  std::array<int, 7> freeFrom;
  freeFrom.fill(s0);
  // A note needs a free lane, three lanes to any other note on its step, and a grid step of
  // distance from a long note in its own or a neighbouring lane.
  auto canPlace = [&](int lane, int step) {
    if (lane < 0 || lane > 6 || step < freeFrom[lane]) return false;
    for (int l : at[step])
      if (std::abs(l - lane) < 3) return false;
    for (const Hold& h : holds)
      if (step >= h.from - gs && step <= h.to + gs && std::abs(h.lane - lane) <= 1) return false;
    return true;
  };
  // Does not check anything; apart from the sweep, callers test the spot first.
  auto place = [&](int kind, int lane, int step) {
    rows_.push_back({kind, lane, step});
    at[step].push_back(lane);
    freeFrom[lane] = std::max(freeFrom[lane], step + gs);
  };
  // Open with a sweep over all seven lanes.
  static const std::vector<std::array<int, 7>> kSweeps = {
      {0, 1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1, 0}, {3, 2, 4, 1, 5, 0, 6}, {0, 6, 1, 5, 2, 4, 3}};
  const std::array<int, 7> sweep = rng_.Pick(kSweeps);
  for (int i = 0; i < 7; ++i) place(TAP, sweep[i], s0 + i * gs);
  const int rest = s0 + 7 * gs;
  // Long notes, spread over the rest of the section.
  const int span = s1 - rest - 24;
  int placedLongs = 0;
  // Three attempts per wanted note. The slot moves on only after a success, so a failed attempt
  // tries the same part of the section again.
  for (int k = 0; k < d_.longNotes * 3 && placedLongs < d_.longNotes; ++k) {
    const int slot = placedLongs;
    const double where = rest + 12 + (slot + rng_.Range(0.1, 0.6)) * span / d_.longNotes;
    // Starts are moved to the nearest whole beat.
    const int from = 12 * static_cast<int>(std::lround(where / 12));
    // The end may run two beats past the last tap, which still leaves two before the section ends.
    const int to = std::min(from + 12 * rng_.Int(d_.longBeats[0], d_.longBeats[1]), s1 + 24);
    if (to - from < 12) continue;
    const int lane = rng_.Int(0, 6);
    bool ok = from >= rest && canPlace(lane, from);
    // canPlace tests only the start step; these loops check the whole length against notes and
    // other long notes.
    for (const ChartRow& r : rows_)
      if (r.kind <= LONG_END && std::abs(r.lane - lane) <= 1 && r.step >= from - gs && r.step <= to + gs)
        ok = false;
    for (const Hold& h : holds)
      if (from <= h.to + gs && to >= h.from - gs && std::abs(h.lane - lane) < 3) ok = false;
    if (!ok) continue;
    place(LONG_START, lane, from);
    place(LONG_END, lane, to);
    // Closes the lane until a grid step after the end. This also blocks the steps in front of the
    // note.
    freeFrom[lane] = to + gs;
    holds.push_back({lane, from, to});
    ++placedLongs;
  }
  if (placedLongs == 0) throw std::runtime_error("a section without a long note");
  // Taps on the grid, walking across the lanes.
  int prev = sweep[6];
  static const std::vector<int> kSteps = {-3, -2, -1, 1, 2, 3};
  for (int step = rest; step < s1; step += gs) {
    const bool onBeat = step % 12 == 0;
    // Beats are favoured: a fill of 0.6 gives 0.78 on the beat and 0.45 between.
    if (!rng_.Chance(std::min(1.0, d_.noteFill * (onBeat ? 1.3 : 0.75)))) continue;
    int lane = -1;
    for (int tries = 0; tries < 10 && lane < 0; ++tries) {
      // The first six tries stay within three lanes of the last tap, the other four may go
      // anywhere. A lane outside 0 to 6 is refused by canPlace.
      const int cand = tries < 6 ? prev + rng_.Pick(kSteps) : rng_.Int(0, 6);
      if (canPlace(cand, step)) lane = cand;
    }
    if (lane < 0) continue;
    place(TAP, lane, step);
    prev = lane;
    if (rng_.Chance(d_.chords)) {
      // The second note is at least three lanes away: from lane 2 it is 5 or 6, from lane 5 it is
      // 0 to 2.
      const int other = lane <= 3 ? lane + rng_.Int(3, 6 - lane) : rng_.Int(0, lane - 3);
      if (canPlace(other, step)) place(TAP, other, step);
    }
  }
}

// Score borders: the SSS border near the best total a run can reach, and the S border two
// rank steps below it.
std::array<int, 2> StageComposer::Borders() const {
  double rhythm = 0;
  std::map<int, int> openLong;  // lane -> start step
  for (const ChartRow& r : rows_) {
    if (r.kind == chart::TAP) rhythm += 1000;
    if (r.kind == chart::LONG_START) openLong[r.lane] = r.step;
    if (r.kind == chart::LONG_END) {
      // A step lasts 300 / bpm ticks, so 48 steps at 180 bpm make 80 ticks.
      const double ticks = (r.step - openLong[r.lane]) * 300.0 / tm_.bpm;
      // Two notes' worth for the ends and one for each full 20 ticks after the first 4: 80 ticks
      // give 3 more, 5000 in all.
      rhythm += 1000.0 * (2 + std::max(0.0, std::floor((ticks - 4) / 20)));
    }
  }
  double shooter = 0, items = 0;
  for (const StageRecord& e : rec_) {
    // Shot templates and path continuations are no targets and earn nothing.
    if (e.toggle[toggle::DATA]) continue;
    if (e.type == kRecEnemy) {
      const int a = KillBase(e.gr);
      // Hit points still include the drop digit here, which changes the sum only slightly.
      shooter += 0.6 * a + 0.24 * e.input[word::HP] + (a >= 6000 ? 4000 : 300);
    } else if (e.type == kRecBlock) {
      shooter += 0.3 * (900 + 0.24 * e.input[word::HP]);
    } else if (e.type == kRecItemSet && e.gr == kItemSetBand) {
      items += 900;
    } else if (e.type == kRecItemSet && e.gr == kItemSetBand + 1) {
      items += 9000;
    }
  }
  const double best = 100000 + 0.95 * rhythm + 0.55 * shooter + 0.8 * items + 12000;
  const int sss = 100 * static_cast<int>(std::lround(best / 100));
  // The step is 5 percent of the upper border in whole hundreds: 400000 gives 20000, so the lower
  // border is 360000.
  const int step = std::max(100, 100 * static_cast<int>(std::lround(sss * 0.05 / 100)));
  return {sss - 2 * step, sss};
}

}  // namespace

// Builds the whole pack and throws on the first song that breaks a rule, naming it in most
// messages.
Pack ComposePack(const Recipes& recipes) {
  Pack pack;
  for (const Song& song : recipes.songs) {
    if (!song.present) continue;
    const std::string where = "song " + std::to_string(song.slot);
    if (!IsTableTempo(song.bpm)) throw std::runtime_error(where + ": tempo " + std::to_string(song.bpm) + " is not a table tempo");
    // Whole bars are needed because PlanSections divides the song in units of four beats.
    if (song.beats % 4 != 0 || song.beats < 64) throw std::runtime_error(where + ": beats must be a multiple of 4, at least 64");
    const Timing tm(song.bpm, song.slot);
    if (std::abs(song.endTick - song.beats * tm.tpb) > 1.0)
      throw std::runtime_error(where + ": the end tick does not match its beats");
    const Style& style = recipes.styles.at(song.style);
    const bool boss = IsBossSong(song.slot);
    const bool vloop = IsVerticalLoopSong(song.slot);

    std::array<Plan, 3> plans;
    // All difficulties share one header, so the scroll and fades are laid out for the shortest
    // shooting time among them.
    double duration = 1e18;
    for (int d = 0; d < 3; ++d) {
      const int level = song.levels[d];
      if (level == 14) continue;
      if (level < 1 || level > 13) throw std::runtime_error(where + ": levels are 1 to 13, or 14 for none");
      plans[d] = PlanSections(song, recipes.difficulties[d], tm, boss);
      duration = std::min(duration, plans[d].shooterTicks);
    }
    // The starting value is still there only if no difficulty was planned.
    if (duration > 1e17) throw std::runtime_error(where + ": no playable difficulty");

    SongHeader h;
    h.bpm = song.bpm;
    h.levels = song.levels;
    h.back = song.back;
    h.endtick = song.endTick;
    h.ground = style.ground;
    for (int L = 0; L < 6; ++L) {
      const LayerSpec& l = style.layers[L];
      double yf = l.yFactor;
      if (L == 4) yf = vloop ? style.vloop : 0.0;  // the ground never drifts vertically
      h.layers[3 * L] = static_cast<int>(std::lround(l.y * 100));
      h.layers[3 * L + 1] = static_cast<int>(std::lround(l.xFactor * 100));
      h.layers[3 * L + 2] = static_cast<int>(std::lround(yf * 100));
      const std::array<int, 6> t = FadeThresholds(l, duration);
      std::copy(t.begin(), t.end(), h.fades.begin() + 6 * L);
    }
    // Goes 400 ticks past the end, so terrain near the end still finds its ground travel.
    const int ticks = static_cast<int>(song.endTick) + 400;
    // Layer value 13 is the ground's horizontal factor, so the layer loop has to run first.
    const Scroll scroll = BuildScroll(style, tm, duration, vloop, h.layers[13], ticks);
    h.keys = scroll.keys;

    for (int d = 0; d < 3; ++d) {
      // A level of 14 gets no stage or chart, and its borders keep the header's defaults.
      if (song.levels[d] == 14) continue;
      StageComposer c(recipes, song, d, plans[d], scroll);
      c.Compose();
      const std::array<int, 2> b = c.Borders();
      h.borders[2 * d] = b[0];
      h.borders[2 * d + 1] = b[1];
      // Song 5 at difficulty 2 is stored as "stage52" and "fumenn52".
      const std::string stage = std::to_string(song.slot * 10 + d);
      pack["stage" + stage] = EncodeStage(c.records());
      pack["fumenn" + stage] = EncodeChart(c.rows());
    }
    pack["as" + std::to_string(song.slot) + ".xlsm"] = EncodeHeader(h);
  }
  return pack;
}

}  // namespace stagedata
