#pragma once
// Software raster for the generated placeholder art: an RGBA8 canvas with a few filled
// shapes. Everything is integer or plain float maths so that the output is byte-for-byte
// the same on every run.
#include <cstdint>
#include <string>
#include <vector>

namespace ztool {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

Rgba ParseColor(const std::string& hex);  // "#rrggbb" or "#rrggbbaa"
Rgba Shade(Rgba c, float k);              // multiply rgb by k (clamped)
Rgba Mix(Rgba a, Rgba b, float t);        // a..b
Rgba HueShift(Rgba c, float degrees);

struct Pt {
  float x, y;
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h) : w_(w), h_(h), px_(std::size_t(w) * h * 4, 0) {}
  int width() const { return w_; }
  int height() const { return h_; }
  std::uint8_t* data() { return px_.data(); }
  const std::uint8_t* data() const { return px_.data(); }

  void Blend(int x, int y, Rgba c);  // source-over
  void Set(int x, int y, Rgba c);
  Rgba Get(int x, int y) const;

  void Fill(Rgba c);
  void Rect(int x, int y, int w, int h, Rgba c);
  void Frame(int x, int y, int w, int h, int t, Rgba c);  // outline of thickness t
  void RoundRect(int x, int y, int w, int h, int radius, Rgba c);
  void Ellipse(float cx, float cy, float rx, float ry, Rgba c);
  void Ring(float cx, float cy, float r, float thickness, Rgba c);
  void Polygon(const std::vector<Pt>& pts, Rgba c);
  void Line(float x0, float y0, float x1, float y1, float thickness, Rgba c);
  void VGradient(int x, int y, int w, int h, Rgba top, Rgba bottom);
  // Copies `src` onto this canvas at (x, y), blending by source alpha.
  void Draw(const Canvas& src, int x, int y);

  // The tiny fixed font used for frame numbers: 3x5 cells, `scale` pixels per cell.
  void SmallNumber(int x, int y, int value, int scale, Rgba c, Rgba outline);
  static int SmallNumberWidth(int value, int scale);

 private:
  int w_ = 0, h_ = 0;
  std::vector<std::uint8_t> px_;
};

}  // namespace ztool
