// zt_stagedata ASSETS OUT [--times DIR]: composes the song headers, stage files and charts
// from ASSETS/songs.json and ASSETS/stages/*.json into the folder OUT; with --times it
// leaves its run record for the pack report in DIR.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>

#include "common/timing.h"
#include "compose.h"
#include "recipes.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--times")) {
    std::cerr << "usage: zt_stagedata ASSETS_DIR OUT_DIR [--times DIR]\n";
    return 2;
  }
  const ztool::RunTimer timer(argc == 5 ? fs::path(argv[4]) : fs::path(), "stagedata");
  try {
    const stagedata::Recipes recipes = stagedata::LoadRecipes(argv[1]);
    const stagedata::Pack pack = stagedata::ComposePack(recipes);
    const fs::path out = argv[2];
    fs::create_directories(out);
    // Files of an earlier pack that this one no longer has (a difficulty set to 14).
    const std::regex ours(R"((as\d+\.xlsm|stage\d+|fumenn\d+))");
    for (const fs::directory_entry& e : fs::directory_iterator(out)) {
      const std::string name = e.path().filename().string();
      if (e.is_regular_file() && std::regex_match(name, ours) && !pack.count(name)) fs::remove(e.path());
    }
    for (const auto& [name, bytes] : pack) {
      std::ofstream f(out / name, std::ios::binary | std::ios::trunc);
      f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!f) throw std::runtime_error((out / name).string() + ": cannot be written");
    }
  } catch (const std::exception& e) {
    std::cerr << "zt_stagedata: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
