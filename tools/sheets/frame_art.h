#pragma once
// Placeholder art of one frame: a shape class in a colour, the words of the frame, and the
// frame number in a corner.
#include <string>
#include <vector>

#include "common/raster.h"

namespace ztool {

struct TextItem {
  std::string text;
  float box[4] = {0, 0, 1, 1};  // x, y, w, h as fractions of the frame, from the top left
  int size = 0;                 // font size hint in pixels; 0 picks from the box
  Rgba color{255, 255, 255, 255};
};

struct FrameSpec {
  int w = 32, h = 32;
  float pivotX = 0.5f, pivotY = 0.5f;  // fraction from the bottom left
  std::string shape = "plate";
  Rgba color{128, 128, 128, 255};
  float phase = 0;  // 0..1 position in its animation cycle
  int variant = 0;  // shape variant (body form of enemies, layer kind of backdrops, ...)
  int aim = -1;     // 0..15: a pointer towards 22.5 * aim degrees; -1 none
  bool dying = false;
  std::vector<TextItem> texts;
  bool index = true;
  int frame = 0;
  std::string name;
};

Canvas DrawFrame(const FrameSpec& spec);

}  // namespace ztool
