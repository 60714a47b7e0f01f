/*
 * Draws one animation frame from a FrameSpec. DrawFrame makes a transparent canvas, and DrawShape
 * picks a branch by shape name, passing the larger motifs to Body, Figure, Backdrop and Explosion.
 * The death cross, the words and the frame number then go on top in that order. Phase drives the
 * motion, variant selects a form, and most measures are fractions of the canvas, so one shape can
 * serve different frame sizes.
 */
#include "sheets/frame_art.h"

#include <algorithm>
#include <cmath>

#include "common/text.h"

namespace ztool {

namespace {
constexpr float kPi = 3.14159265f;
const Rgba kWhite{255, 255, 255, 255};
const Rgba kInk{20, 20, 28, 255};

// Replaces the alpha rather than scaling it. The clamp keeps a fade that runs past either end from
// wrapping round in the byte.
Rgba WithAlpha(Rgba c, int a) { return {c.r, c.g, c.b, std::uint8_t(std::clamp(a, 0, 255))}; }

// The first corner lies at angle rot, and since y grows downwards the others follow clockwise on
// screen.
std::vector<Pt> RegularPolygon(float cx, float cy, float r, int n, float rot) {
  std::vector<Pt> p;
  for (int i = 0; i < n; ++i) {
    const float a = rot + 2 * kPi * i / n;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return p;
}

std::vector<Pt> StarPolygon(float cx, float cy, float r, float inner, int n, float rot) {
  std::vector<Pt> p;
  // Even corners lie on the outer radius and odd ones at r * inner, so n tips need 2 * n corners.
  // With r 10 and inner 0.5 the radii run 10, 5, 10, 5. A rot of -kPi / 2 puts the first tip
  // straight up.
  for (int i = 0; i < 2 * n; ++i) {
    const float a = rot + kPi * i / n;
    const float rr = (i % 2) ? r * inner : r;
    p.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
  }
  return p;
}

// Body of a field character (enemy, companion, ship part) by variant, facing left.
void Body(Canvas& c, int variant, float cx, float cy, float rx, float ry, Rgba col) {
  // Apart from the cross in case 6, a form is drawn dark first and then smaller in the plain
  // colour, which leaves a dark rim.
  const Rgba dark = Shade(col, 0.45f);
  // The remainder lets variants repeat, so 9 looks like 1. A remainder of 7, or a negative one,
  // takes the default form.
  switch (variant % 8) {
    case 0: c.Ellipse(cx, cy, rx, ry, dark); c.Ellipse(cx, cy, rx * 0.85f, ry * 0.85f, col); break;
    case 1: c.Polygon({{cx - rx, cy}, {cx, cy - ry}, {cx + rx, cy}, {cx, cy + ry}}, dark);
            c.Polygon({{cx - rx * .8f, cy}, {cx, cy - ry * .8f}, {cx + rx * .8f, cy}, {cx, cy + ry * .8f}}, col); break;
    case 2: c.Polygon(RegularPolygon(cx, cy, std::min(rx, ry), 6, 0), dark);
            c.Polygon(RegularPolygon(cx, cy, std::min(rx, ry) * .82f, 6, 0), col); break;
    case 3: c.Polygon({{cx - rx, cy}, {cx + rx, cy - ry}, {cx + rx * .6f, cy}, {cx + rx, cy + ry}}, dark);
            c.Polygon({{cx - rx * .75f, cy}, {cx + rx * .8f, cy - ry * .7f}, {cx + rx * .45f, cy}, {cx + rx * .8f, cy + ry * .7f}}, col); break;
    case 4: c.RoundRect(int(cx - rx), int(cy - ry), int(2 * rx), int(2 * ry), int(std::min(rx, ry) / 2), dark);
            c.RoundRect(int(cx - rx * .85f), int(cy - ry * .85f), int(1.7f * rx), int(1.7f * ry), int(std::min(rx, ry) / 3), col); break;
    case 5: c.Polygon(StarPolygon(cx, cy, std::min(rx, ry), 0.5f, 5, -kPi / 2), dark);
            c.Polygon(StarPolygon(cx, cy, std::min(rx, ry) * .8f, 0.5f, 5, -kPi / 2), col); break;
    case 6: c.Rect(int(cx - rx), int(cy - ry * .3f), int(2 * rx), int(ry * .6f), dark);
            c.Rect(int(cx - rx * .3f), int(cy - ry), int(rx * .6f), int(2 * ry), dark);
            c.Ellipse(cx, cy, rx * .55f, ry * .55f, col); break;
    default: c.Ellipse(cx, cy, rx, ry, dark); c.Ellipse(cx - rx * .1f, cy, rx * .75f, ry * .85f, col); break;
  }
}

void Figure(Canvas& c, float x0, float y0, float w, float h, Rgba col, float phase, bool portrait) {
  // Head, hair band, torso and legs; the legs swing with the phase so a run cycle animates.
  const Rgba skin{250, 222, 196, 255};
  // The head sets the layout: the torso hangs from its lower edge and the legs from the torso, so
  // a change here moves the whole figure.
  const float headR = std::min(w, h) * (portrait ? 0.22f : 0.16f);
  const float hx = x0 + w / 2, hy = y0 + headR + h * 0.04f;
  c.Ellipse(hx, hy, headR * 1.1f, headR * 1.05f, Shade(col, 0.5f));
  c.Ellipse(hx, hy + headR * 0.15f, headR * 0.9f, headR * 0.85f, skin);
  c.Ellipse(hx - headR * 0.35f, hy + headR * 0.1f, headR * 0.12f, headR * 0.16f, kInk);
  c.Ellipse(hx + headR * 0.35f, hy + headR * 0.1f, headR * 0.12f, headR * 0.16f, kInk);
  const float ty = hy + headR;
  // A portrait's torso fills the distance from the neck to the bottom of the box and leaves no
  // room for legs. A full figure gives it 42 percent of the height and the legs use what remains.
  const float th = portrait ? h - ty + y0 : h * 0.42f;
  c.Polygon({{hx - w * 0.12f, ty}, {hx + w * 0.12f, ty}, {hx + w * 0.3f, ty + th}, {hx - w * 0.3f, ty + th}}, col);
  if (!portrait) {
    // The feet move by the same amount in opposite directions. At phase 0.25 the sine is 1 and
    // they are 0.18 w off their hips; at 0 and 0.5 the legs hang straight. Phase 1 matches phase
    // 0, so the cycle closes.
    const float sw = std::sin(phase * 2 * kPi) * w * 0.18f;
    const float ly = ty + th, lh = y0 + h - ly;
    c.Line(hx - w * 0.06f, ly, hx - w * 0.06f + sw, ly + lh * 0.95f, w * 0.08f, Shade(col, 0.6f));
    c.Line(hx + w * 0.06f, ly, hx + w * 0.06f - sw, ly + lh * 0.95f, w * 0.08f, Shade(col, 0.6f));
  }
}

void Backdrop(Canvas& c, int variant, Rgba col) {
  // Layers tile horizontally: every wave has a whole number of periods over the width.
  const int w = c.width(), h = c.height();
  if (variant == 0) {
    c.VGradient(0, 0, w, h, Shade(col, 0.55f), Mix(col, kWhite, 0.35f));
    for (int i = 0; i < 12; ++i) {
      // The fixed step and remainder scatter the clouds without a random source, so the picture is
      // the same on each run. At width 1000 the first three centres are 57, 436 and 815.
      const float x = std::fmod(i * 379.0f + 57.0f, float(w));
      c.Ellipse(x, h * (0.1f + 0.06f * (i % 5)), 60.0f + 15 * (i % 3), 14.0f, WithAlpha(kWhite, 90));
    }
    return;
  }
  const int waves = variant + 1;
  for (int x = 0; x < w; ++x) {
    const float t = 2 * kPi * x / w;
    // Variant 1 gives waves = 2, hence 2 and 5 periods over the width. The two sines add at most
    // 0.2, so the ridge stays between 0.05 h and 0.45 h.
    const float top = h * (0.25f + 0.12f * std::sin(t * waves) + 0.08f * std::sin(t * (waves * 2 + 1) + 1.3f));
    // Pixels above the ridge are left transparent, so whatever lies behind this layer can show
    // through. The fill darkens from the ridge down.
    for (int y = int(std::max(0.0f, top)); y < h; ++y)
      c.Set(x, y, Mix(col, Shade(col, 0.45f), float(y - top) / std::max(1.0f, h - top)));
  }
}

void Explosion(Canvas& c, int variant, float phase, Rgba col) {
  const float cx = c.width() / 2.0f, cy = c.height() / 2.0f, R = std::min(cx, cy);
  if (variant == 1) {  // expanding ring burst
    const float r = R * (0.2f + 0.8f * phase);
    // As phase goes from 0 to 1 the ring widens from 0.2 R to R, its band thins from a quarter of
    // R to 2 pixels, and its alpha falls from 255 to about 76.
    c.Ring(cx, cy, r, std::max(2.0f, R * 0.25f * (1 - phase)), WithAlpha(col, int(255 * (1 - phase * 0.7f))));
    for (int k = 0; k < 8; ++k) {
      const float a = k * kPi / 4 + phase;
      c.Line(cx + std::cos(a) * r * 0.6f, cy + std::sin(a) * r * 0.6f, cx + std::cos(a) * r * 1.0f,
             cy + std::sin(a) * r * 1.0f, 2, WithAlpha(kWhite, int(220 * (1 - phase))));
    }
    return;
  }
  if (variant == 2) {  // looping fire
    for (int k = 0; k < 5; ++k) {
      // Five flames share one orbit, a fifth of a turn apart. The phase carries them round exactly
      // once, so the last frame leads back into the first.
      const float a = 2 * kPi * (phase + k / 5.0f);
      c.Ellipse(cx + std::cos(a) * R * 0.35f, cy + std::sin(a) * R * 0.25f - R * 0.1f, R * 0.35f, R * 0.45f,
                WithAlpha(Mix(col, Rgba{255, 240, 120, 255}, k / 5.0f), 200));
    }
    c.Ellipse(cx, cy, R * 0.3f, R * 0.3f, Rgba{255, 250, 200, 230});
    return;
  }
  // blast: grows, then fades and breaks up
  const float grow = std::min(1.0f, phase * 2.2f);
  const float fade = phase < 0.45f ? 1.0f : 1.0f - (phase - 0.45f) / 0.55f;
  const float r = R * (0.25f + 0.75f * grow);
  c.Ellipse(cx, cy, r, r, WithAlpha(Shade(col, 0.7f), int(230 * fade)));
  c.Ellipse(cx, cy, r * 0.7f, r * 0.7f, WithAlpha(col, int(240 * fade)));
  // The factor 1 - phase shrinks the bright core to nothing, and Ellipse ignores a radius of 0.
  c.Ellipse(cx, cy, r * 0.4f * (1 - phase), r * 0.4f * (1 - phase), WithAlpha(Rgba{255, 255, 220, 255}, int(255 * fade)));
  for (int k = 0; k < 6; ++k) {
    const float a = k * kPi / 3 + 0.4f;
    // The fragments drift from 0.6 r out to 1.1 r, so in the end their centres lie beyond the
    // blast disc.
    const float d = r * (0.6f + 0.5f * phase);
    c.Ellipse(cx + std::cos(a) * d, cy + std::sin(a) * d, r * 0.18f, r * 0.18f, WithAlpha(Shade(col, 0.5f), int(200 * fade)));
  }
}

// The branches test the shape name one after another; each paints from back to front and returns.
// A new branch needs its own return, or control runs on to the fallback plate and paints over the
// drawing.
void DrawShape(Canvas& c, const FrameSpec& s) {
  const int w = c.width(), h = c.height();
  const float cx = w / 2.0f, cy = h / 2.0f, R = std::min(cx, cy);
  const Rgba col = s.color;
  const Rgba dark = Shade(col, 0.4f), light = Mix(col, kWhite, 0.45f);
  const std::string& k = s.shape;
  if (k == "blank") return;
  if (k == "solid") { c.Fill(col); return; }
  if (k == "gauge") { c.Rect(0, 0, w, h, col); c.Rect(0, 0, w, std::max(1, h / 4), light); return; }
  if (k == "outline") { c.Frame(0, 0, w, h, std::max(2, std::min(w, h) / 12), col); return; }
  if (k == "plate") {
    // The second rectangle is inset by 2 pixels, which leaves the dark one visible as a border.
    c.RoundRect(0, 0, w, h, std::min(w, h) / 5, dark);
    c.RoundRect(2, 2, w - 4, h - 4, std::min(w, h) / 6, col);
    c.Rect(std::min(w, h) / 6, 3, w - std::min(w, h) / 3, std::max(1, h / 8), WithAlpha(light, 150));
    return;
  }
  if (k == "panel") {
    c.RoundRect(0, 0, w, h, std::min(w, h) / 12, WithAlpha(col, 255));
    // The translucent fill is blended over an opaque base, so the panel stays opaque and only the
    // 3-pixel rim shows the full colour.
    c.RoundRect(3, 3, w - 6, h - 6, std::min(w, h) / 14, WithAlpha(Shade(col, 0.25f), 215));
    return;
  }
  if (k == "gradient") { c.VGradient(0, 0, w, h, light, dark); return; }
  if (k == "backdrop") { Backdrop(c, s.variant, col); return; }
  if (k == "circle") { c.Ellipse(cx, cy, R, R, dark); c.Ellipse(cx, cy, R * 0.82f, R * 0.82f, col); return; }
  if (k == "ring") { c.Ring(cx, cy, R, std::max(2.0f, R * 0.22f), col); return; }
  if (k == "diamond") { c.Polygon({{0, cy}, {cx, 0}, {float(w), cy}, {cx, float(h)}}, col); return; }
  if (k == "star") {
    // A five-pointed star looks the same after a fifth of a turn, so turning just that far over
    // the phase lets the loop close without a jump.
    c.Polygon(StarPolygon(cx, cy, R, 0.45f, 5, -kPi / 2 + s.phase * 2 * kPi / 5), col);
    return;
  }
  if (k == "arrow_left" || k == "arrow_right" || k == "arrow_up" || k == "arrow_down") {
    // One left-pointing outline serves all four directions: right mirrors x, while up and down
    // swap the axes and rescale them to fill the canvas. On 100 x 50 the tip (0, 25) becomes (50,
    // 0) for up and (50, 50) for down.
    std::vector<Pt> p{{0, cy}, {float(w) * 0.55f, 0}, {float(w) * 0.55f, h * 0.3f}, {float(w), h * 0.3f},
                      {float(w), h * 0.7f}, {float(w) * 0.55f, h * 0.7f}, {float(w) * 0.55f, float(h)}};
    for (Pt& q : p) {
      if (k == "arrow_right") q.x = w - q.x;
      if (k == "arrow_up" || k == "arrow_down") {
        // Both new values are computed before q is overwritten, as each one reads the old point.
        const float nx = q.y / h * w, ny = q.x / w * h;
        q = {nx, k == "arrow_down" ? h - ny : ny};
      }
    }
    c.Polygon(p, col);
    return;
  }
  if (k == "note") {
    c.RoundRect(0, 0, w, h, h / 3, dark);
    c.RoundRect(3, 3, w - 6, h - 6, h / 4, col);
    c.Rect(w / 6, h / 3, w * 2 / 3, std::max(2, h / 6), light);
    return;
  }
  if (k == "body") {
    // Alpha climbs from 120 at phase 0 to 255 at phase 1, so the strip brightens while its two
    // edge lines stay the same.
    const int a = int(120 + 135 * s.phase);
    c.Rect(w / 10, 0, w * 8 / 10, h, WithAlpha(col, a));
    c.Rect(w / 10, 0, std::max(2, w / 14), h, light);
    c.Rect(w * 9 / 10 - std::max(2, w / 14), 0, std::max(2, w / 14), h, light);
    return;
  }
  if (k == "lane_board") {
    c.Fill(WithAlpha(Rgba{10, 12, 30, 255}, 170));
    // Eight lines bound seven lanes. Starting one pixel early centres the 3-pixel lines on x 8,
    // 136 and so on to 904. These positions do not scale, so the canvas must be at least 906 wide
    // to show them all.
    for (int lane = 0; lane <= 7; ++lane) c.Rect(8 + 128 * lane - 1, 0, 3, h, WithAlpha(col, 220));
    return;
  }
  if (k == "progress") {
    // Variant picks which sixth of the width is painted; the rest stays transparent. At w 600,
    // variant 2 fills x 200 to 299.
    const int seg = w / 6;
    c.Rect(s.variant * seg, 0, seg, h, col);
    c.Rect(s.variant * seg, 0, seg, std::max(1, h / 3), light);
    c.Rect(s.variant * seg + seg - 1, 0, 1, h, dark);
    return;
  }
  if (k == "diag_panel") {
    // The upper right half of the screen, cut along the diagonal through the centre.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float d = float(x) / w - float(y) / h;  // > 0 above the diagonal
        // A narrow band next to the diagonal becomes the bright cut edge. Pixels on or below the
        // diagonal are not touched and stay transparent.
        if (d > 0) c.Set(x, y, d < 0.015f ? light : Mix(col, dark, float(y) / h));
      }
    // With growing i the stripes start further right and end higher, closing in on the upper right
    // corner. The first runs from the middle of the top edge to 0.6 h on the right edge.
    for (int i = 1; i < 6; ++i) c.Line(w * (0.4f + 0.1f * i), 0, w, h * (0.6f - 0.1f * i) + h * 0.1f, 3, WithAlpha(light, 80));
    return;
  }
  if (k == "figure" || k == "portrait") {
    Figure(c, 0, 0, float(w), float(h), col, s.phase, k == "portrait");
    return;
  }
  if (k == "shadow") { c.Ellipse(cx, cy, cx, cy, WithAlpha(kInk, 120)); return; }
  if (k == "petal") {
    // Half a turn is two symmetry steps of a four-pointed star, so phase 1 looks like phase 0.
    c.Polygon(StarPolygon(cx, cy, R, 0.55f, 4, s.phase * kPi), WithAlpha(col, 230));
    return;
  }
  if (k == "ship") {
    // Player ship facing right; the firing frames get a brighter nose.
    c.Polygon({{float(w), cy}, {w * 0.2f, 0}, {w * 0.35f, cy}, {w * 0.2f, float(h)}}, dark);
    c.Polygon({{w * 0.95f, cy}, {w * 0.25f, h * 0.12f}, {w * 0.4f, cy}, {w * 0.25f, h * 0.88f}}, col);
    c.Ellipse(w * 0.6f, cy, w * 0.1f, h * 0.12f, Rgba{160, 230, 255, 255});
    // The phase stretches the rear flame: its horizontal radius goes from 0.06 w at 0 to 0.16 w at
    // 1.
    c.Ellipse(w * 0.12f, cy, w * 0.1f * (0.6f + s.phase), h * 0.1f, Rgba{255, 170, 60, 255});
    return;
  }
  if (k == "enemy") {
    Body(c, s.variant, cx, cy, cx * 0.9f, cy * 0.9f, s.dying ? Shade(col, 0.5f) : col);
    // An orbiting mark makes every animation frame differ from its neighbours.
    const float a = s.phase * 2 * kPi;
    c.Ellipse(cx + std::cos(a) * cx * 0.55f, cy + std::sin(a) * cy * 0.55f, R * 0.14f, R * 0.14f, light);
    if (s.aim >= 0) {
      // Aim counts steps of 22.5 degrees anticlockwise from the right, sixteen to a turn. The sine
      // is subtracted because y grows downwards, so aim 4, 90 degrees, points straight up. A
      // negative aim draws the eye instead.
      const float aa = s.aim * 22.5f * kPi / 180;
      c.Line(cx, cy, cx + std::cos(aa) * cx * 0.95f, cy - std::sin(aa) * cy * 0.95f, std::max(2.0f, R * 0.14f), kInk);
    } else {
      c.Ellipse(cx - cx * 0.35f, cy - cy * 0.1f, R * 0.12f, R * 0.16f, kInk);  // eye, facing left
    }
    return;
  }
  if (k == "bullet") {
    // The pulse is 1 at phase 0, 0.6 at 0.5 and 1 again at the end. The white core does not use it
    // and keeps its size.
    const float pulse = 0.8f + 0.2f * std::cos(s.phase * 2 * kPi);
    c.Ellipse(cx, cy, cx * pulse, cy * pulse, WithAlpha(col, 200));
    c.Ellipse(cx, cy, cx * 0.55f * pulse, cy * 0.55f * pulse, light);
    c.Ellipse(cx, cy, cx * 0.25f, cy * 0.25f, kWhite);
    return;
  }
  if (k == "needle") {
    // Points left: rotated by the game along its heading.
    c.Polygon({{0, cy}, {w * 0.75f, 0}, {float(w), cy}, {w * 0.75f, float(h)}}, col);
    c.Polygon({{w * 0.12f, cy}, {w * 0.7f, h * 0.3f}, {w * 0.85f, cy}, {w * 0.7f, h * 0.7f}}, light);
    // The small white mark slides from 0.3 w to 0.8 w with the phase, which tells the frames
    // apart.
    c.Rect(int(w * (0.3f + 0.5f * s.phase)), int(cy) - 1, 3, 3, kWhite);
    return;
  }
  if (k == "laser") {
    // Pivot at the start (right edge); the beam runs to the left and shimmers along.
    for (int x = 0; x < w; ++x) {
      // One shimmer wave is 24 pixels long, and a full phase shifts it by exactly one wave, so the
      // loop is seamless. The value stays between 0.7 and 1, so the beam never outgrows the canvas
      // height.
      const float t = std::sin((x / 24.0f + s.phase) * 2 * kPi) * 0.15f + 0.85f;
      const int core = int(h * 0.18f * t);
      for (int y = 0; y < h; ++y) {
        // The distance from the middle row selects white core, coloured halo or nothing. Halo
        // alpha falls towards 80 at the edge. At h 1 the only row has d = 0 and takes the core
        // branch, so the division by h / 2 is not reached with 0.
        const int d = std::abs(y - h / 2);
        if (d <= core) c.Set(x, y, kWhite);
        else if (d <= h / 2 * t) c.Set(x, y, WithAlpha(col, int(230 - 150.0f * d / (h / 2))));
      }
    }
    return;
  }
  if (k == "glow") {
    // The radius swings between 0.5 R and R and is back at its start after a full phase.
    const float r = R * (0.75f + 0.25f * std::sin(s.phase * 2 * kPi));
    c.Ellipse(cx, cy, r, r, WithAlpha(col, 140));
    c.Ellipse(cx, cy, r * 0.6f, r * 0.6f, WithAlpha(light, 220));
    c.Ellipse(cx, cy, r * 0.3f, r * 0.3f, kWhite);
    return;
  }
  if (k == "explosion") { Explosion(c, s.variant, s.phase, col); return; }
  if (k == "spark") {
    // Over the phase the spark shrinks to 0.4 R, makes half a turn and fades to about a fifth of
    // full alpha.
    c.Polygon(StarPolygon(cx, cy, R * (1 - 0.6f * s.phase), 0.3f, 4, s.phase * kPi), WithAlpha(col, int(255 * (1 - s.phase * 0.8f))));
    return;
  }
  if (k == "coin") {
    // The cosine narrows the coin as if it spun about its upright axis. At phase 0.5 it is edge
    // on, and the floor of 0.12 keeps a thin sliver visible.
    const float sx = std::max(0.12f, std::fabs(std::cos(s.phase * kPi)));
    c.Ellipse(cx, cy, R * sx, R, Rgba{150, 100, 10, 255});
    c.Ellipse(cx, cy, R * 0.8f * sx, R * 0.8f, col);
    c.Rect(int(cx - R * 0.12f * sx), int(cy - R * 0.45f), std::max(1, int(R * 0.24f * sx)), int(R * 0.9f), light);
    return;
  }
  if (k == "item") {
    const float g = 0.5f + 0.5f * std::sin(s.phase * 2 * kPi);
    // The mix weight runs between 0 and 0.5, so the rim pulses from the plain colour to halfway to
    // white. The dark centre is drawn over it and does not change.
    c.RoundRect(0, int(h * 0.1f), w, int(h * 0.8f), int(R * 0.5f), WithAlpha(Mix(col, kWhite, g * 0.5f), 255));
    c.RoundRect(int(w * 0.08f), int(h * 0.18f), int(w * 0.84f), int(h * 0.64f), int(R * 0.4f), dark);
    return;
  }
  if (k == "gem") {
    c.Polygon({{cx, 0}, {float(w), cy * 0.8f}, {cx, float(h)}, {0, cy * 0.8f}}, dark);
    c.Polygon({{cx, h * 0.08f}, {w * 0.9f, cy * 0.8f}, {cx, h * 0.9f}, {w * 0.1f, cy * 0.8f}}, col);
    c.Polygon({{cx, h * 0.08f}, {w * 0.9f, cy * 0.8f}, {cx, cy * 0.8f}}, light);
    return;
  }
  if (k == "block") {
    c.Fill(dark);
    c.Rect(2, 2, w - 4, h - 4, col);
    // Each second 16-pixel row starts its upright joints 8 pixels further right, which gives a
    // brick pattern.
    for (int y = 0; y < h; y += 16)
      for (int x = ((y / 16) % 2) * 8; x < w; x += 16) c.Rect(x, y, 1, 16, dark);
    for (int y = 0; y < h; y += 16) c.Rect(0, y, w, 1, dark);
    return;
  }
  if (k == "pole") { c.Rect(int(cx) - w / 4, 0, w / 2, h, col); c.Ellipse(cx, R, R, R, light); return; }
  if (k == "flag") {
    std::vector<Pt> p;
    // The top edge is listed left to right and the bottom edge right to left, so the points go
    // once round the cloth; the same direction twice would make the outline cross itself. Both
    // edges use the same wave, so the flag is 0.8 h tall all along.
    for (int i = 0; i <= 10; ++i) p.push_back({w * i / 10.0f, h * 0.1f + std::sin((i / 10.0f + s.phase) * 2 * kPi) * h * 0.08f});
    for (int i = 10; i >= 0; --i) p.push_back({w * i / 10.0f, h * 0.9f + std::sin((i / 10.0f + s.phase) * 2 * kPi) * h * 0.08f});
    c.Polygon(p, col);
    return;
  }
  if (k == "medal") {
    // The two ribbons go first so that the disc lies over their lower ends.
    c.Polygon({{cx - R * 0.5f, 0}, {cx - R * 0.1f, 0}, {cx, cy}, {cx - R * 0.6f, cy}}, Rgba{200, 40, 40, 255});
    c.Polygon({{cx + R * 0.5f, 0}, {cx + R * 0.1f, 0}, {cx, cy}, {cx + R * 0.6f, cy}}, Rgba{40, 60, 200, 255});
    c.Ellipse(cx, cy + R * 0.25f, R * 0.7f, R * 0.7f, dark);
    c.Ellipse(cx, cy + R * 0.25f, R * 0.58f, R * 0.58f, col);
    return;
  }
  if (k == "padlock") {
    // The ring comes first; the body starts at its centre height and lies over the lower half,
    // leaving an arch.
    c.Ring(cx, cy * 0.8f, R * 0.45f, R * 0.15f, light);
    c.RoundRect(int(w * 0.2f), int(cy * 0.8f), int(w * 0.6f), int(h * 0.5f), int(R * 0.1f), col);
    c.Ellipse(cx, cy * 1.3f, R * 0.1f, R * 0.12f, kInk);
    return;
  }
  if (k == "cursor") {
    const int t = std::max(3, std::min(w, h) / 10);
    c.Frame(0, 0, w, h, t, col);
    c.Frame(t, t, w - 2 * t, h - 2 * t, 1, light);
    return;
  }
  if (k == "knob") {
    c.RoundRect(0, 0, w, h, w / 3, dark);
    c.RoundRect(3, 3, w - 6, h - 6, w / 4, col);
    return;
  }
  if (k == "corner") {
    c.Polygon({{0, 0}, {float(w), float(h)}, {0, float(h)}}, col);
    c.Line(0, h * 0.3f, w * 0.7f, float(h), 3, light);
    return;
  }
  if (k == "text") return;  // only the words
  // unknown shape classes fall back to a plate
  c.RoundRect(0, 0, w, h, std::min(w, h) / 5, col);
}
}  // namespace

Canvas DrawFrame(const FrameSpec& s) {
  // A size of 0 or less still gives a 1 x 1 canvas, as some shapes divide by the width or height.
  Canvas c(std::max(1, s.w), std::max(1, s.h));
  DrawShape(c, s);
  if (s.dying) {  // death frames: crossed out
    // The cross spans from 20 to 80 percent of the frame on both axes and is at least 2 pixels
    // thick.
    const float cx = s.w / 2.0f, cy = s.h / 2.0f, t = std::max(2.0f, std::min(cx, cy) * 0.15f);
    c.Line(cx * 0.4f, cy * 0.4f, cx * 1.6f, cy * 1.6f, t, Rgba{230, 40, 40, 255});
    c.Line(cx * 1.6f, cy * 0.4f, cx * 0.4f, cy * 1.6f, t, Rgba{230, 40, 40, 255});
  }
  for (const TextItem& t : s.texts) {
    if (t.text.empty()) continue;
    // The box holds fractions of the frame: left, top, width, height. On a 200 x 100 frame, 0.25,
    // 0.5, 0.5, 0.25 gives a box of 100 x 25 at (50, 50).
    const int bw = std::max(1, int(t.box[2] * s.w)), bh = std::max(1, int(t.box[3] * s.h));
    // With no size given, text starts at 80 percent of the box height, and at least 8, and
    // RenderText shrinks it from there.
    const int hint = t.size > 0 ? t.size : std::max(8, bh * 8 / 10);
    const Canvas words = RenderText(t.text, bw, bh, hint, t.color, Rgba{0, 0, 0, 200});
    c.Draw(words, int(t.box[0] * s.w), int(t.box[1] * s.h));
  }
  if (s.index) {
    const int m = std::min(s.w, s.h);
    const int scale = m >= 400 ? 3 : (m >= 120 ? 2 : 1);
    // The number is left out when its backing box would not fit, rather than being cut. Frame 12
    // at scale 1 needs 9 x 7 pixels.
    if (Canvas::SmallNumberWidth(s.frame, scale) <= s.w && 7 * scale <= s.h)
      c.SmallNumber(0, 0, s.frame, scale, Rgba{255, 255, 120, 255}, Rgba{0, 0, 0, 150});
  }
  return c;
}

}  // namespace ztool
