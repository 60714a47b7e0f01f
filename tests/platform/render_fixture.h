/*
 * Builds small scenes, renders them offscreen and measures the pixels that come back. PaintedImage
 * and the sprite helpers make the pictures, and the Add functions of RenderTest place them in the
 * scene. Draw renders that scene and stores the result in frame_, which At and Find read, so Draw
 * has to come before them. The renderer is shared by the tests of a suite, while SetUp gives each
 * test a new scene.
 */
#pragma once
// A small scene rendered offscreen: solid or split-colour sprites, the two cameras as the
// game places them, and pixel probes on the read-back frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/renderer.h"
#include "platform/ui.h"

namespace zt_test {

// Channels are ints, so the differences taken in Near can go negative without wrapping.
struct Rgb {
  int r = 0, g = 0, b = 0;
};

// Both ends count: x0 = 10 and x1 = 19 give a width of 10. Find leaves x0 at the frame's width and
// x1 at -1 when nothing passes, so test empty() before using the width, height or centroid.
struct Box {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;   // inclusive; empty when x1 < x0
  int count = 0;
  double cx = 0, cy = 0;                   // centroid
  bool empty() const { return count == 0; }
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};

inline const platform::Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// These limits leave room for rounding but reject half-blended edges: (128, 0, 0) is not red.
inline bool IsRed(const Rgb& c) { return c.r > 200 && c.g < 60 && c.b < 60; }
inline bool IsGreen(const Rgb& c) { return c.g > 200 && c.r < 60 && c.b < 60; }
inline bool IsBlue(const Rgb& c) { return c.b > 200 && c.r < 60 && c.g < 60; }

// An image of w x h pixels whose colour the function gives (x from the left, y from the top).
inline std::shared_ptr<platform::Image> PaintedImage(int w, int h,
                                                     const std::function<platform::Color(int, int)>& f) {
  // The cast comes first so that the whole product is computed as size_t rather than int.
  std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const platform::Color c = f(x, y);
      // Rows follow each other, four bytes to a pixel: in an image 4 wide, pixel (2, 1) starts at
      // byte (1 * 4 + 2) * 4 = 24.
      std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
      // Rounds to the nearest byte, so 0.5 becomes 128. Channels must lie in 0 to 1, since the
      // cast does not clamp.
      p[0] = std::uint8_t(std::lround(c.r * 255));
      p[1] = std::uint8_t(std::lround(c.g * 255));
      p[2] = std::uint8_t(std::lround(c.b * 255));
      p[3] = std::uint8_t(std::lround(c.a * 255));
    }
  }
  return platform::MakeImage(w, h, std::move(px));
}

inline platform::SpritePtr WholeImageSprite(std::shared_ptr<const platform::Image> img, float pivotX = 0.5f,
                                            float pivotY = 0.5f) {
  auto s = std::make_shared<platform::Sprite>();
  s->image = std::move(img);
  // Read through s->image because img is empty after the move.
  s->w = s->image->width;
  s->h = s->image->height;
  s->pivotX = pivotX;
  s->pivotY = pivotY;
  return s;
}

inline platform::SpritePtr SolidSprite(platform::Color c, int w = 64, int h = 64) {
  return WholeImageSprite(PaintedImage(w, h, [c](int, int) { return c; }));
}

// Lane view: lane k centred at game x 6000 + 256 + 128k, judge line at game y -1583.
inline float LaneWorldX(int k) { return (6000.0f + 256 + 128 * k - 640) / 100.0f; }
// Comes to 20.44 world units, at 100 game pixels to the unit.
inline constexpr float kJudgeWorldY = (461.0f + 1583.0f) / 100.0f;

class RenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    // Held as a raw pointer so that TearDownTestSuite decides when it is destroyed, rather than
    // the end of the program.
    renderer_ = platform::CreateRenderer(platform::RenderTarget::Offscreen, &error).release();
    ASSERT_NE(renderer_, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete renderer_;
    // The pointer is shared by every fixture derived from this class, so it must not dangle when
    // the next suite starts.
    renderer_ = nullptr;
  }

  void SetUp() override {
    // Stops a test here when no renderer could be made, before its body uses the pointer.
    ASSERT_NE(renderer_, nullptr);
    NewScene();
  }

  // An empty scene holding only the main camera at rest.
  void NewScene() {
    // Replaces and destroys the previous scene; object pointers obtained from it must not be used
    // afterwards.
    scene_ = std::make_unique<platform::Scene>();
    mainCamera_ = scene_->Create("Main Camera");
    mainCamera_->camera = std::make_unique<platform::Camera>();
    mainCamera_->transform.localPosition = {0, 1, -10};
  }

  platform::SceneObject* AddSubCamera() {
    platform::SceneObject* c = scene_->Create("SubCamera");
    c->camera = std::make_unique<platform::Camera>();
    c->camera->orthographic = false;
    c->camera->fieldOfViewDeg = platform::kLaneViewFieldOfViewDeg;
    c->camera->depth = 1;
    // x = 60 is the centre of lane 3: (6000 + 256 + 384 - 640) / 100.
    c->transform.localPosition = {60.0f, 17.9f, -4.8f};
    c->transform.localEulerAngles = {platform::kLaneViewPitchDeg, 0, 0};
    return c;
  }

  // The scene owns the object; the returned pointer lets a test adjust its transform or material
  // before drawing.
  platform::SceneObject* AddSprite(platform::SpritePtr sprite, platform::Vec3 pos, int order = 0,
                                   const std::string& name = "sprite") {
    platform::SceneObject* o = scene_->Create(name);
    o->spriteRenderer = std::make_unique<platform::SpriteRenderer>();
    o->spriteRenderer->sprite = std::move(sprite);
    o->spriteRenderer->sortingOrder = order;
    o->transform.localPosition = pos;
    return o;
  }

  // A label on the 914 x 514 display (origin bottom left), placed by its rect's centre.
  platform::SceneObject* AddLabel(const std::string& text, platform::Vec2 centre, platform::Vec2 size,
                                  float fontSize, platform::Color colour,
                                  platform::TextLabelWidget::Align align = platform::TextLabelWidget::Align::Left) {
    platform::SceneObject* o = scene_->Create("label");
    o->rect = std::make_unique<platform::RectTransform>();
    o->rect->size = size;
    o->transform.localPosition = {centre.x, centre.y, 0};
    o->text = std::make_unique<platform::TextLabelWidget>();
    o->text->text = text;
    o->text->fontSize = fontSize;
    o->text->color = colour;
    o->text->align = align;
    return o;
  }

  // The reference is to frame_, which the next Draw overwrites. Copy the result to compare two
  // frames.
  const platform::FrameImage& Draw() {
    renderer_->Render(*scene_);
    // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(renderer_->ReadFrame(&frame_));
    EXPECT_EQ(frame_.width, 1280);
    EXPECT_EQ(frame_.height, 720);
    return frame_;
  }

  Rgb At(int x, int y) const {
    const std::uint8_t* p = frame_.at(x, y);
    return {p[0], p[1], p[2]};
  }

  // Bounding box and centroid of the pixels that pass the test.
  Box Find(const std::function<bool(const Rgb&)>& pass) const {
    Box b;
    // Starts past the last column and row, so the first pixel that passes sets both minimums.
    b.x0 = frame_.width;
    b.y0 = frame_.height;
    double sx = 0, sy = 0;
    for (int y = 0; y < frame_.height; ++y) {
      for (int x = 0; x < frame_.width; ++x) {
        if (!pass(At(x, y))) continue;
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y);
        sx += x;
        sy += y;
        ++b.count;
      }
    }
    // Avoids dividing by zero; with no match the centroid stays at 0. It is a mean of pixel
    // indices, so columns 10 and 11 alone give 10.5.
    if (b.count) {
      b.cx = sx / b.count;
      b.cy = sy / b.count;
    }
    return b;
  }

  // The tolerance applies to each channel and is inclusive: with 8, a channel of 208 matches 200
  // and 209 does not.
  static bool Near(const Rgb& c, Rgb want, int tol = 8) {
    return std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol && std::abs(c.b - want.b) <= tol;
  }

  static inline platform::Renderer* renderer_ = nullptr;
  std::unique_ptr<platform::Scene> scene_;
  platform::SceneObject* mainCamera_ = nullptr;
  platform::FrameImage frame_;
};

}  // namespace zt_test
