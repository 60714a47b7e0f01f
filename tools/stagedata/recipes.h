#pragma once
// The authored inputs of the stage-data pack: the song slots (assets/songs.json) and the
// stage recipes (assets/stages/*.json), read into plain structs.
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/songs.h"

namespace stagedata {

using Song = ztool::SongInfo;

// A look: sprite group and colour (for bullets, the bullet kind 0-8 and its colour).
struct Kind {
  int gr = 0;
  int color = 0;
};

// Points (share of the stage, value), interpolated linearly.
using Curve = std::vector<std::pair<double, double>>;

struct LayerSpec {
  double y = 360, xFactor = 0, yFactor = 0;
  std::vector<std::pair<double, double>> hide;  // shares of the stage in which it is faded out
};

struct Style {
  std::string name;
  int ground = 0;
  bool floor = false, ceiling = false;
  int blockset = 1;
  std::vector<Kind> turrets, small, medium, large, bullets;
  std::vector<std::pair<std::string, double>> waves;  // formation name and weight
  std::array<LayerSpec, 6> layers;
  Curve speed, vspeed;
  double vloop = 0.4;
};

struct WaveSpec {
  std::string name;
  int countMin = 1, countMax = 1;
  double gapBeats = 0.5;
  double spread = 0;
  std::vector<std::array<double, 3>> keys;  // beats after entry, heading, share of speed
  bool mirror = false;
  bool follow = false;
  double waveAmp = 0, waveBeats = 0;
  double hoverX = 0, hoverBeats = 0, exitAngle = 0;
};

struct Difficulty {
  std::string name;
  double waveSeconds = 4, members = 1, enemySpeed = 3, bulletSpeed = 2.5, levelStep = 0.03;
  double fireBeats = 3, shooters = 0.5;
  std::vector<int> fans;
  double fanWidth = 30;
  int repeat = 1, repeatTicks = 5, speedup = 0;
  int hpSmall = 300, hpMedium = 1500, hpLarge = 4000, hpBoss = 12000, hpBlock = 1500,
      hpTurret = 500;
  double mediumShare = 0.1;
  bool midboss = false;
  double deathShots = 0;
  bool lasers = false;
  double bossSeconds = 14;
  int sections = 2;
  double sectionSeconds = 10;
  double noteMinTicks = 20, noteFill = 0.5;
  int longNotes = 2;
  std::array<int, 2> longBeats{2, 2};
  double chords = 0;
  int power = 2, weapon = 1, hyper = 0, coins = 3, bigcoins = 1;
  int terrain = 1;
  double turretBeats = 8;
  bool pillars = false;
};

struct Recipes {
  std::vector<Song> songs;  // all 50 slots, in slot order
  std::map<std::string, Style> styles;
  std::map<std::string, WaveSpec> waves;
  std::array<Difficulty, 3> difficulties;
};

// Reads assets/songs.json and assets/stages/*.json under `assets`. Throws std::runtime_error
// with the file and the reason when an input is missing or malformed.
Recipes LoadRecipes(const std::filesystem::path& assets);

// Sprite-group names used by the recipes ("GSTART", "GZAKO07", "BLOCKCOLOR3", ...).
int GroupByName(const std::string& name);

}  // namespace stagedata
