/*
 * Colour maths and filled shapes on an RGBA8 canvas with straight alpha. Shapes work out which
 * pixels they cover and hand them to Blend, which clips and composites, so coordinates may run off
 * the edge; Set clips too but overwrites. Ellipses, rings and polygons test pixel centres without
 * antialiasing, so a pixel is either covered or untouched. Frame, Line, VGradient and the digits
 * are built from Rect and Polygon.
 */
#include "common/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ztool {

namespace {
std::uint8_t Clamp8(float v) { return std::uint8_t(std::clamp(v, 0.0f, 255.0f)); }
int HexByte(const std::string& s, std::size_t at) {
  return int(std::strtol(s.substr(at, 2).c_str(), nullptr, 16));
}
}  // namespace

Rgba ParseColor(const std::string& hex) {
  Rgba c;
  // Text that is too short or lacks the '#' gives the default opaque black. "#ff8000" gives 255,
  // 128, 0 with alpha 255.
  if (hex.size() >= 7 && hex[0] == '#') {
    c.r = std::uint8_t(HexByte(hex, 1));
    c.g = std::uint8_t(HexByte(hex, 3));
    c.b = std::uint8_t(HexByte(hex, 5));
    c.a = hex.size() >= 9 ? std::uint8_t(HexByte(hex, 7)) : 255;
  }
  return c;
}

Rgba Shade(Rgba c, float k) { return {Clamp8(c.r * k), Clamp8(c.g * k), Clamp8(c.b * k), c.a}; }

Rgba Mix(Rgba a, Rgba b, float t) {
  return {Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t),
          Clamp8(a.b + (b.b - a.b) * t), Clamp8(a.a + (b.a - a.a) * t)};
}

Rgba HueShift(Rgba c, float degrees) {
  // Rotation about the grey axis; cheap and good enough to tell variants apart.
  const float a = degrees * 3.14159265f / 180.0f;
  const float cs = std::cos(a), sn = std::sin(a);
  const float k = 1.0f / 3.0f, sq = std::sqrt(k);
  // Each matrix row sums to 1, so greys stay grey. At 120 degrees cs is -0.5, the diagonal becomes
  // 0 and red moves to green.
  const float m00 = cs + (1 - cs) * k, m01 = k * (1 - cs) - sq * sn, m02 = k * (1 - cs) + sq * sn;
  const float m10 = k * (1 - cs) + sq * sn, m11 = cs + k * (1 - cs), m12 = k * (1 - cs) - sq * sn;
  const float m20 = k * (1 - cs) - sq * sn, m21 = k * (1 - cs) + sq * sn, m22 = cs + k * (1 - cs);
  return {Clamp8(c.r * m00 + c.g * m01 + c.b * m02), Clamp8(c.r * m10 + c.g * m11 + c.b * m12),
          Clamp8(c.r * m20 + c.g * m21 + c.b * m22), c.a};
}

void Canvas::Set(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  std::uint8_t* p = &px_[(std::size_t(y) * w_ + x) * 4];
  p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
}

Rgba Canvas::Get(int x, int y) const {
  // Reading outside gives a transparent pixel, which Blend ignores, so copying code needs no
  // bounds checks on its source.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return {0, 0, 0, 0};
  const std::uint8_t* p = &px_[(std::size_t(y) * w_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Canvas::Blend(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || c.a == 0) return;
  std::uint8_t* p = &px_[(std::size_t(y) * w_ + x) * 4];
  // Both cases give what the formula below would give, at less cost. A transparent source has
  // already returned, so oa can't be zero there.
  if (c.a == 255 || p[3] == 0) {
    p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
    return;
  }
  // Integer source-over on straight alpha.
  const int sa = c.a, da = p[3] * (255 - sa) / 255, oa = sa + da;
  p[0] = std::uint8_t((c.r * sa + p[0] * da) / oa);
  p[1] = std::uint8_t((c.g * sa + p[1] * da) / oa);
  p[2] = std::uint8_t((c.b * sa + p[2] * da) / oa);
  p[3] = std::uint8_t(oa);
}

void Canvas::Fill(Rgba c) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) Set(x, y, c);
}

void Canvas::Rect(int x, int y, int w, int h, Rgba c) {
  // Clipping before the loops keeps an oversized rectangle cheap. A zero or negative size leaves
  // them empty.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(w_, x + w), y1 = std::min(h_, y + h);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) Blend(xx, yy, c);
}

void Canvas::Frame(int x, int y, int w, int h, int t, Rgba c) {
  Rect(x, y, w, t, c);
  Rect(x, y + h - t, w, t, c);
  // The side bars stop short of the top and bottom bars, so corners are not blended twice, which
  // would show with a translucent colour.
  Rect(x, y + t, t, h - 2 * t, c);
  Rect(x + w - t, y + t, t, h - 2 * t, c);
}

void Canvas::RoundRect(int x, int y, int w, int h, int radius, Rgba c) {
  radius = std::max(0, std::min(radius, std::min(w, h) / 2));
  for (int yy = 0; yy < h; ++yy) {
    for (int xx = 0; xx < w; ++xx) {
      // dx and dy measure how far a pixel lies into a corner zone and are 0 between the corners.
      // With w 10 and radius 3, columns 0 and 9 give 3, columns 2 and 7 give 1, and columns 3 to 6
      // give 0.
      const int dx = xx < radius ? radius - xx : (xx >= w - radius ? xx - (w - radius - 1) : 0);
      const int dy = yy < radius ? radius - yy : (yy >= h - radius ? yy - (h - radius - 1) : 0);
      if (dx * dx + dy * dy <= radius * radius) Blend(x + xx, y + yy, c);
    }
  }
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, Rgba c) {
  if (rx <= 0 || ry <= 0) return;
  const int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
  const int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) Blend(x, y, c);
    }
}

void Canvas::Ring(float cx, float cy, float r, float thickness, Rgba c) {
  // A thickness of r or more brings the inner radius to 0 and gives a full disc.
  const float ri = std::max(0.0f, r - thickness);
  const int y0 = int(std::floor(cy - r)), y1 = int(std::ceil(cy + r));
  const int x0 = int(std::floor(cx - r)), x1 = int(std::ceil(cx + r));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d2 = dx * dx + dy * dy;
      if (d2 <= r * r && d2 >= ri * ri) Blend(x, y, c);
    }
}

// Even-odd scanline fill: each row collects the x of its edge crossings, sorts them and fills
// between pairs, so concave shapes such as stars work too.
void Canvas::Polygon(const std::vector<Pt>& pts, Rgba c) {
  if (pts.size() < 3) return;
  float miny = pts[0].y, maxy = pts[0].y;
  for (const Pt& p : pts) miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
  std::vector<float> xs;
  for (int y = std::max(0, int(std::floor(miny))); y <= std::min(h_ - 1, int(std::ceil(maxy))); ++y) {
    const float sy = y + 0.5f;
    xs.clear();
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const Pt& a = pts[i];
      const Pt& b = pts[(i + 1) % pts.size()];
      // The half-open test puts a vertex lying exactly on the scanline on one side, so crossings
      // come in pairs. It also skips horizontal edges, which would divide by zero.
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
        xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    // A pixel is filled when its centre lies between the crossings: 2.3 to 5.5 gives ceil(1.8) = 2
    // up to floor(5.0) = 5.
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = int(std::ceil(xs[i] - 0.5f)); x <= int(std::floor(xs[i + 1] - 0.5f)); ++x) Blend(x, y, c);
  }
}

void Canvas::Line(float x0, float y0, float x1, float y1, float thickness, Rgba c) {
  const float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0) return;
  // Offsetting both ends by half the thickness along the normal turns the line into a rectangle. A
  // zero length has no normal, hence the return above.
  const float nx = -dy / len * thickness / 2, ny = dx / len * thickness / 2;
  Polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c);
}

void Canvas::VGradient(int x, int y, int w, int h, Rgba top, Rgba bottom) {
  for (int yy = 0; yy < h; ++yy) {
    // Dividing by h - 1 makes the last row exactly the bottom colour. A single row takes the top
    // colour instead of dividing by zero.
    const Rgba c = Mix(top, bottom, h > 1 ? float(yy) / float(h - 1) : 0.0f);
    Rect(x, y + yy, w, 1, c);
  }
}

void Canvas::Draw(const Canvas& src, int x, int y) {
  for (int yy = 0; yy < src.height(); ++yy)
    for (int xx = 0; xx < src.width(); ++xx) Blend(x + xx, y + yy, src.Get(xx, yy));
}

namespace {
// 3x5 digit glyphs, one row per 3 bits, top row first.
constexpr std::uint16_t kDigits[10] = {
    0b111101101101111, 0b010110010010111, 0b111001111100111, 0b111001111001111, 0b101101111001001,
    0b111100111001111, 0b111100111101111, 0b111001010010010, 0b111101111101111, 0b111101111001111};
}

int Canvas::SmallNumberWidth(int value, int scale) {
  const int digits = int(std::to_string(std::abs(value)).size());
  // A digit is 3 cells plus a gap of 1; the last gap is dropped and a margin of one cell added on
  // both sides. The value 12 at scale 2 gives 16 - 2 + 4 = 18 pixels.
  return digits * 4 * scale - scale + 2 * scale;
}

void Canvas::SmallNumber(int x, int y, int value, int scale, Rgba c, Rgba outline) {
  const std::string s = std::to_string(std::abs(value));
  // Backing box so the number reads on any colour.
  Rect(x, y, SmallNumberWidth(value, scale), 7 * scale, outline);
  int cx = x + scale;
  for (char ch : s) {
    const std::uint16_t g = kDigits[ch - '0'];
    // Bit 14 is the top left cell and bit 0 the bottom right, so row 1, column 2 reads bit 14 - 5
    // = 9.
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (g & (1u << (14 - (row * 3 + col)))) Rect(cx + col * scale, y + scale + row * scale, scale, scale, c);
    cx += 4 * scale;
  }
}

}  // namespace ztool
