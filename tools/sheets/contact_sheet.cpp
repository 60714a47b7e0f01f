// Writes one overview PNG per generated sprite sheet: every frame scaled into a grid cell on
// a checkerboard, labelled with its frame index, so a person can look the pack over.
//
//   contact_sheet --root RESOURCES --out DIR [--font F] [--stamp FILE]
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/image_io.h"
#include "common/text.h"

namespace fs = std::filesystem;
using namespace ztool;

namespace {
// Cell side, height of the label strip below it, and cells per row. A grid slot is thus 128 x 146
// pixels.
constexpr int kCell = 128, kLabel = 18, kCols = 12;

// Draws one sheet from its JSON frame list and the PNG of the same name beside it. Unparsable
// JSON, a list that is not an array or an unreadable picture makes it return without writing
// anything.
void Contact(const fs::path& json, const fs::path& root, const fs::path& outDir) {
  std::ifstream in(json);
  const auto frames = nlohmann::json::parse(in, nullptr, false);
  if (frames.is_discarded() || !frames.is_array()) return;
  fs::path png = json;
  png.replace_extension(".png");
  const Canvas sheet = ReadPng(png);
  if (sheet.width() == 0) return;
  const int n = int(frames.size());
  // Rounds up: 13 frames need (13 + 11) / 12 = 2 rows.
  const int rows = (n + kCols - 1) / kCols;
  Canvas out(kCols * kCell, std::max(1, rows) * (kCell + kLabel));
  out.Fill({40, 40, 48, 255});
  for (int i = 0; i < n; ++i) {
    const auto& f = frames[std::size_t(i)];
    const int fx = f["x"], fy = f["y"], fw = f["w"], fh = f["h"];
    const int ox = (i % kCols) * kCell, oy = (i / kCols) * (kCell + kLabel);
    for (int y = 0; y < kCell - 4; ++y)
      for (int x = 0; x < kCell - 4; ++x)
        out.Set(ox + 2 + x, oy + 2 + y, ((x / 8 + y / 8) % 2) ? Rgba{90, 90, 100, 255} : Rgba{120, 120, 130, 255});
    // Frames are shrunk to the 124-pixel square but never enlarged, as 1 is among the candidates.
    // A 248 x 62 frame gets s = 0.5 and is drawn 124 x 31.
    const float s = std::min({1.0f, float(kCell - 4) / float(std::max(1, fw)), float(kCell - 4) / float(std::max(1, fh))});
    const int dw = std::max(1, int(fw * s)), dh = std::max(1, int(fh * s));
    // Nearest-neighbour sampling: dividing by s leads from the target pixel back to its source
    // pixel, and half the leftover space on each axis centres the frame.
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x)
        out.Blend(ox + 2 + (kCell - 4 - dw) / 2 + x, oy + 2 + (kCell - 4 - dh) / 2 + y,
                  sheet.Get(fx + int(x / s), fy + int(y / s)));
    const std::string label = std::to_string(i) + "  " + std::to_string(fw) + "x" + std::to_string(fh);
    out.Draw(RenderText(label, kCell, kLabel, 14, {255, 255, 160, 255}, {0, 0, 0, 0}), ox, oy + kCell);
  }
  // The folders become part of the name, so equally named sheets in different folders stay apart:
  // png/menu/a.json gives png_menu_a.png.
  std::string name = fs::relative(json, root).replace_extension().generic_string();
  std::replace(name.begin(), name.end(), '/', '_');
  WritePng(out, outDir / (name + ".png"));
}
}  // namespace

int main(int argc, char** argv) {
  fs::path root, out, stamp;
  std::string font;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i];
    if (k == "--root") root = argv[i + 1];
    else if (k == "--out") out = argv[i + 1];
    else if (k == "--font") font = argv[i + 1];
    else if (k == "--stamp") stamp = argv[i + 1];
  }
  if (!font.empty()) InitText(font);
  std::vector<fs::path> sheets;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(root / "png", ec)) {
    if (e.path().extension() != ".json") continue;
    fs::path png = e.path();
    // replace_extension changes png itself, so the path that is kept comes from the entry and
    // still ends in .json.
    if (fs::exists(png.replace_extension(".png"))) sheets.push_back(e.path());
  }
  // Directory order is unspecified; sorting makes the drawing order the same on each run.
  std::sort(sheets.begin(), sheets.end());
  fs::create_directories(out, ec);
  // Text rendering shares one font cache, so the pictures are drawn on one thread.
  for (const auto& s : sheets) Contact(s, root, out);
  ShutdownText();
  std::printf("contact sheets: %zu written to %s\n", sheets.size(), out.string().c_str());
  if (!stamp.empty()) std::ofstream(stamp) << sheets.size() << '\n';
  return 0;
}
