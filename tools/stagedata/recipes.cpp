/*
 * Loads the song list and three JSON recipe files into one Recipes value and rejects input that
 * would break the pack. LoadRecipes drives it: each file is parsed, its entries go through one
 * reader per struct, and the names linking songs to styles and styles to formations are checked
 * last, once all the maps are filled. The readers fetch required fields with at(), which throws
 * when a key is missing; LoadRecipes catches that and puts the file path in front, so the readers
 * need not know which file they are reading.
 */
#include "recipes.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/constants.h"

namespace stagedata {
namespace {

using nlohmann::json;

// Returns the parsed document. Parser errors don't name the file, so they are rethrown with its
// path in front.
json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  try {
    return json::parse(in);
  } catch (const json::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

// Reads a pair of group and colour. With byName the group is a sprite-group name resolved by
// GroupByName; without it, it is a plain number, as bullets use.
Kind ReadKind(const json& j, bool byName) {
  Kind k;
  k.gr = byName ? GroupByName(j.at(0).get<std::string>()) : j.at(0).get<int>();
  k.color = j.at(1).get<int>();
  return k;
}

std::vector<Kind> ReadKinds(const json& j, bool byName) {
  std::vector<Kind> out;
  for (const json& e : j) out.push_back(ReadKind(e, byName));
  return out;
}

Curve ReadCurve(const json& j) {
  Curve c;
  for (const json& p : j) c.emplace_back(p.at(0).get<double>(), p.at(1).get<double>());
  // An empty curve has no point to interpolate from, so it is refused here.
  if (c.empty()) throw std::runtime_error("empty curve");
  return c;
}

// Builds one style and checks its limits while reading. The name is put into the limit messages
// because the caller adds only the file path.
Style ReadStyle(const std::string& name, const json& j) {
  Style s;
  s.name = name;
  s.ground = j.at("ground").get<int>();
  s.floor = j.at("floor").get<bool>();
  s.ceiling = j.at("ceiling").get<bool>();
  s.blockset = j.at("blockset").get<int>();
  if (s.blockset < 1 || s.blockset > 16) throw std::runtime_error(name + ": blockset out of 1..16");
  s.turrets = ReadKinds(j.at("turrets"), true);
  s.small = ReadKinds(j.at("small"), true);
  s.medium = ReadKinds(j.at("medium"), true);
  s.large = ReadKinds(j.at("large"), true);
  s.bullets = ReadKinds(j.at("bullets"), false);
  // Turrets are left out of this check, so a style may have none.
  if (s.small.empty() || s.medium.empty() || s.large.empty() || s.bullets.empty())
    throw std::runtime_error(name + ": every style needs small, medium, large enemies and bullets");
  for (const Kind& b : s.bullets)
    if (b.gr < 0 || b.gr > 8 || b.color < 0 || b.color > 3)
      throw std::runtime_error(name + ": bullets are kinds 0-8 with colours 0-3");
  // A JSON object is iterated in key order, not in the order written in the file, so the weighted
  // list comes out sorted by formation name.
  for (auto it = j.at("waves").begin(); it != j.at("waves").end(); ++it)
    s.waves.emplace_back(it.key(), it.value().get<double>());
  const json& layers = j.at("layers");
  if (layers.size() != 6) throw std::runtime_error(name + ": six layers expected");
  for (int i = 0; i < 6; ++i) {
    const json& l = layers.at(i);
    s.layers[i].y = l.at("y").get<double>();
    s.layers[i].xFactor = l.at("x").get<double>();
    s.layers[i].yFactor = l.at("vy").get<double>();
    for (const json& h : l.at("hide"))
      s.layers[i].hide.emplace_back(h.at(0).get<double>(), h.at(1).get<double>());
    // Each hide entry is one pair of stage shares, such as [0.2, 0.4]; a layer takes none, one or
    // two of them.
    if (s.layers[i].hide.size() > 2) throw std::runtime_error(name + ": at most two fades per layer");
  }
  s.speed = ReadCurve(j.at("speed"));
  s.vspeed = ReadCurve(j.at("vspeed"));
  // Optional: without the key the default from Style stays in force.
  if (j.contains("vloop")) s.vloop = j.at("vloop").get<double>();
  return s;
}

// Count, gap, spread and keys are required. The remaining fields fall back to false or 0 when
// absent, so a simple formation can leave them out.
WaveSpec ReadWave(const std::string& name, const json& j) {
  WaveSpec w;
  w.name = name;
  w.countMin = j.at("count").at(0).get<int>();
  w.countMax = j.at("count").at(1).get<int>();
  w.gapBeats = j.at("gap_beats").get<double>();
  w.spread = j.at("spread").get<double>();
  for (const json& k : j.at("keys"))
    w.keys.push_back({k.at(0).get<double>(), k.at(1).get<double>(), k.at(2).get<double>()});
  if (w.keys.empty() || w.keys.size() > 12) throw std::runtime_error(name + ": 1 to 12 keys");
  w.mirror = j.value("mirror", false);
  w.follow = j.value("follow", false);
  w.waveAmp = j.value("wave_amp", 0.0);
  w.waveBeats = j.value("wave_beats", 0.0);
  w.hoverX = j.value("hover_x", 0.0);
  w.hoverBeats = j.value("hover_beats", 0.0);
  w.exitAngle = j.value("exit_angle", 0.0);
  return w;
}

// Every field is required, so the defaults in Difficulty never stand in for a missing key; a new
// field read with at() must be added to all three entries of the file.
Difficulty ReadDifficulty(const json& j) {
  Difficulty d;
  d.name = j.at("name").get<std::string>();
  d.waveSeconds = j.at("wave_seconds").get<double>();
  d.members = j.at("members").get<double>();
  d.enemySpeed = j.at("enemy_speed").get<double>();
  d.bulletSpeed = j.at("bullet_speed").get<double>();
  d.levelStep = j.at("level_step").get<double>();
  d.fireBeats = j.at("fire_beats").get<double>();
  d.shooters = j.at("shooters").get<double>();
  d.fans = j.at("fans").get<std::vector<int>>();
  d.fanWidth = j.at("fan_width").get<double>();
  d.repeat = j.at("repeat").get<int>();
  d.repeatTicks = j.at("repeat_ticks").get<int>();
  d.speedup = j.at("speedup").get<int>();
  const json& hp = j.at("hp");
  d.hpSmall = hp.at("small").get<int>();
  d.hpMedium = hp.at("medium").get<int>();
  d.hpLarge = hp.at("large").get<int>();
  d.hpBoss = hp.at("boss").get<int>();
  d.hpBlock = hp.at("block").get<int>();
  d.hpTurret = hp.at("turret").get<int>();
  d.mediumShare = j.at("medium_share").get<double>();
  d.midboss = j.at("midboss").get<bool>();
  d.deathShots = j.at("death_shots").get<double>();
  d.lasers = j.at("lasers").get<bool>();
  d.bossSeconds = j.at("boss_seconds").get<double>();
  d.sections = j.at("sections").get<int>();
  d.sectionSeconds = j.at("section_seconds").get<double>();
  d.noteMinTicks = j.at("note_min_ticks").get<double>();
  d.noteFill = j.at("note_fill").get<double>();
  d.longNotes = j.at("long_notes").get<int>();
  d.longBeats = {j.at("long_beats").at(0).get<int>(), j.at("long_beats").at(1).get<int>()};
  d.chords = j.at("chords").get<double>();
  const json& it = j.at("items");
  d.power = it.at("power").get<int>();
  d.weapon = it.at("weapon").get<int>();
  d.hyper = it.at("hyper").get<int>();
  d.coins = it.at("coins").get<int>();
  d.bigcoins = it.at("bigcoins").get<int>();
  d.terrain = j.at("terrain").get<int>();
  d.turretBeats = j.at("turret_beats").get<double>();
  d.pillars = j.at("pillars").get<bool>();
  if (d.fans.empty() || d.sections < 1 || d.sections > 16)
    throw std::runtime_error(d.name + ": fans must not be empty and sections must be 1..16");
  return d;
}

}  // namespace

// Maps a recipe name to a group constant. GZAKO takes exactly two digits from 02 to 49, so GZAKO07
// gives GZAKO + 7, while GZAKO7 and GZAKO01 fall through to the error. BLOCKCOLOR takes 1 to 16
// counted from BLOCKCOLOR1, so BLOCKCOLOR3 gives BLOCKCOLOR1 + 2.
int GroupByName(const std::string& name) {
  if (name == "GSTART" || name == "GZAKO") return g::GSTART;
  if (name == "GBOSS") return g::GBOSS;
  if (name.rfind("GZAKO", 0) == 0 && name.size() == 7) {
    int n = std::stoi(name.substr(5));
    if (n >= 2 && n <= 49) return g::GZAKO + n;
  }
  if (name.rfind("BLOCKCOLOR", 0) == 0) {
    int n = std::stoi(name.substr(10));
    if (n >= 1 && n <= 16) return g::BLOCKCOLOR1 - 1 + n;
  }
  throw std::runtime_error("unknown sprite group " + name);
}

Recipes LoadRecipes(const std::filesystem::path& assets) {
  Recipes r;
  const std::filesystem::path songsFile = assets / "songs.json";
  r.songs = ztool::ReadSongs(songsFile);

  const std::filesystem::path dir = assets / "stages";
  const std::filesystem::path stylesFile = dir / "styles.json";
  const std::filesystem::path wavesFile = dir / "waves.json";
  const std::filesystem::path diffFile = dir / "difficulty.json";
  // Parsed outside the try blocks below because ReadJson already names the file; inside them the
  // path would appear twice.
  json styles = ReadJson(stylesFile), waves = ReadJson(wavesFile), diffs = ReadJson(diffFile);
  try {
    for (auto it = styles.at("styles").begin(); it != styles.at("styles").end(); ++it)
      r.styles.emplace(it.key(), ReadStyle(it.key(), it.value()));
  } catch (const std::exception& e) {
    throw std::runtime_error(stylesFile.string() + ": " + e.what());
  }
  try {
    for (auto it = waves.at("waves").begin(); it != waves.at("waves").end(); ++it)
      r.waves.emplace(it.key(), ReadWave(it.key(), it.value()));
  } catch (const std::exception& e) {
    throw std::runtime_error(wavesFile.string() + ": " + e.what());
  }
  try {
    const json& list = diffs.at("difficulties");
    // Difficulties are stored by position, not by name, so their order in the file decides which
    // index each one gets.
    if (list.size() != 3) throw std::runtime_error("three difficulties expected");
    for (int d = 0; d < 3; ++d) r.difficulties[d] = ReadDifficulty(list.at(d));
  } catch (const std::exception& e) {
    throw std::runtime_error(diffFile.string() + ": " + e.what());
  }
  // Slots without a song are skipped, so their style may be empty or unknown. For the others a
  // missing style stops the load here, before anything looks it up.
  for (const Song& s : r.songs) {
    if (!s.present) continue;
    if (!r.styles.count(s.style))
      throw std::runtime_error(songsFile.string() + ": song " + std::to_string(s.slot) +
                               " names the unknown style " + s.style);
  }
  // Runs over all styles, including those no song uses, so a misspelt formation shows up as soon
  // as it is written.
  for (const auto& [name, style] : r.styles)
    for (const auto& [wave, weight] : style.waves)
      if (!r.waves.count(wave))
        throw std::runtime_error(stylesFile.string() + ": " + name + " names the unknown formation " + wave);
  return r;
}

}  // namespace stagedata
