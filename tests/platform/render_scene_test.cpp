// Sprites through the main camera, rendered offscreen and checked pixel by pixel.
#include "render_fixture.h"
#include "support/temp_dir.h"

namespace zt_test {
namespace {

using platform::Color;
using platform::Material;
using platform::Vec3;

// The frame is read back as 8-bit channels, so these are the values At() is compared with; the
// kRed, kGreen and kBlue handed to sprites are Colors, whose channels are floats with 1 as full.
const Rgb kRedPx{255, 0, 0}, kGreenPx{0, 255, 0}, kBluePx{0, 0, 255}, kBlackPx{0, 0, 0};

platform::MaterialPtr Additive() {
  auto m = std::make_shared<Material>();
  m->blend = Material::Blend::Additive;
  return m;
}

// Left half red, right half green.
platform::SpritePtr SplitSprite(bool vertical = false) {
  // With vertical set, rows 0 to 31, counted from the top, are red and the rest green. A
  // left-right split looks the same after a top-to-bottom mirror, so that mirror can only be seen
  // with this variant.
  return WholeImageSprite(PaintedImage(64, 64, [vertical](int x, int y) {
    return (vertical ? y < 32 : x < 32) ? kRed : kGreen;
  }));
}

// Find gives the bounds, centre and count of matching pixels over the whole frame, so each case of
// a table here starts with NewScene; sprites left from the case before would otherwise widen the
// box.
class MainViewTest : public RenderTest {};

TEST_F(MainViewTest, SpriteIsPlacedAroundItsPivotWithWorldOneAtTheScreenCentre) {
  // World (0, 1) is the frame centre (640, 360); 100 sheet pixels per world unit.
  struct Case {
    // Pivots are fractions of the sprite counted from its lower left corner. Pivot (0, 0)
    // therefore puts the sprite to the right of and above the point: x 640..703, y 296..359.
    float pivotX, pivotY;
    // World y grows upwards while frame rows count down. Position (-3.2, 2) is 320 pixels left of
    // the centre and 100 above it, so the corner falls at 640 - 320 - 32 = 288 and 360 - 100 - 32
    // = 228.
    Vec3 pos;
    int x0, y0;   // expected top-left pixel of the 64 x 64 sprite
  } cases[] = {
      {0.5f, 0.5f, {0, 1, 0}, 608, 328},
      {0.0f, 0.0f, {0, 1, 0}, 640, 296},
      {1.0f, 1.0f, {0, 1, 0}, 576, 360},
      {0.5f, 0.5f, {-3.2f, 2.0f, 0}, 288, 228},
      {0.5f, 0.5f, {6.4f, -2.6f, 0}, 1248, 688},   // clipped by the frame's corner
  };
  for (const Case& c : cases) {
    NewScene();
    AddSprite(WholeImageSprite(PaintedImage(64, 64, [](int, int) { return kRed; }), c.pivotX, c.pivotY), c.pos);
    Draw();
    const Box b = Find(IsRed);
    SCOPED_TRACE(testing::Message() << "pivot " << c.pivotX << "," << c.pivotY << " at " << c.pos.x << "," << c.pos.y);
    ASSERT_FALSE(b.empty());
    EXPECT_NEAR(b.x0, c.x0, 1);
    EXPECT_NEAR(b.y0, c.y0, 1);
    // The last case would reach x 1311 and y 751, so its far edges are expected at the frame's
    // last column and row.
    EXPECT_NEAR(b.x1, std::min(c.x0 + 63, 1279), 1);
    EXPECT_NEAR(b.y1, std::min(c.y0 + 63, 719), 1);
  }
}

TEST_F(MainViewTest, MovingTheCameraMovesThePicture) {
  // Camera shake writes the main camera's local position; the view follows it.
  struct Case {
    Vec3 cam;
    // Expected centre of the sprite, which unmoved covers columns 630..649 with a mean of 639.5.
    // The picture moves against the camera: 0.5 units right shifts it 50 pixels left to 589.5, and
    // 0.3 units up shifts it 30 pixels down to 389.5.
    double cx, cy;
  } cases[] = {
      {{0, 1, -10}, 639.5, 359.5},
      {{0.5f, 1, -10}, 589.5, 359.5},
      {{-0.2f, 1.3f, -10}, 659.5, 389.5},
      {{0, 1, -3}, 639.5, 359.5},   // an orthographic view does not zoom with distance
  };
  for (const Case& c : cases) {
    NewScene();
    mainCamera_->transform.localPosition = c.cam;
    AddSprite(SolidSprite(kRed, 20, 20), {0, 1, 0});
    Draw();
    const Box b = Find(IsRed);
    SCOPED_TRACE(testing::Message() << "camera " << c.cam.x << "," << c.cam.y);
    EXPECT_NEAR(b.cx, c.cx, 0.6);
    EXPECT_NEAR(b.cy, c.cy, 0.6);
    // A view that zoomed would keep the centre of the last case but change this count from 20 x
    // 20.
    EXPECT_NEAR(b.count, 400, 40);
  }
}

TEST_F(MainViewTest, HigherSortingOrderCoversLowerAndTiesGoByCreation) {
  struct Case {
    int firstOrder, secondOrder;
    Rgb top;   // first is red, second blue
  } cases[] = {
      {5, 2, kRedPx},
      {2, 5, kBluePx},
      {3, 3, kBluePx},      // tie: the later created is drawn over
      {-7, -7, kBluePx},
      {100, -100, kRedPx},
  };
  for (const Case& c : cases) {
    NewScene();
    AddSprite(SolidSprite(kRed), {0, 1, 0}, c.firstOrder);
    // The 0.2 offset shifts blue by 20 pixels: red spans x 608..671 and blue 628..691, so x 650
    // lies in both.
    AddSprite(SolidSprite(kBlue), {0.2f, 1, 0}, c.secondOrder);
    Draw();
    SCOPED_TRACE(testing::Message() << c.firstOrder << " vs " << c.secondOrder);
    EXPECT_TRUE(Near(At(650, 360), c.top));
    EXPECT_TRUE(Near(At(615, 360), kRedPx));    // only the red one covers this
    EXPECT_TRUE(Near(At(685, 360), kBluePx));   // only the blue one covers this
  }
}

TEST_F(MainViewTest, ColourMultipliesTheTextureAndAlphaBlends) {
  struct Case {
    const char* what;
    // The source alpha is texture alpha times tint alpha, with the tint's held to 1 first: 0.5 * 1
    // lets half the backdrop through, whereas 0.5 * 3 would come out as opaque blue.
    Color texture, tint;
    bool additive;
    // Normal blending gives source * alpha + backdrop * (1 - alpha): half alpha red is 127.5 + 64
    // = 191 in red and 64 elsewhere. Additive gives backdrop + source * alpha, capped at 255: 128
    // + 0.25 * 255 = 192.
    Rgb want;   // over a mid-grey (128) backdrop
  } cases[] = {
      {"white tinted", {1, 1, 1, 1}, {1, 0.5f, 0, 1}, false, {255, 128, 0}},
      {"tint multiplies", {0.5f, 1, 1, 1}, {1, 1, 0.5f, 1}, false, {128, 255, 128}},
      {"half alpha", {1, 0, 0, 1}, {1, 1, 1, 0.5f}, false, {191, 64, 64}},
      {"alpha above 1 counts as 1", {0, 0, 1, 0.5f}, {1, 1, 1, 3}, false, {64, 64, 191}},
      {"additive adds", {0.25f, 0.25f, 0.25f, 1}, {1, 1, 1, 1}, true, {192, 192, 192}},
      {"additive saturates", {1, 0.5f, 0, 1}, {1, 1, 1, 1}, true, {255, 255, 128}},
      {"additive scaled by alpha", {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 0.5f}, true, {192, 192, 192}},
  };
  for (const Case& c : cases) {
    NewScene();
    // Grey rather than the black of an empty frame, so the result shows how much of the backdrop
    // was kept, covered or added to.
    AddSprite(SolidSprite({0.5f, 0.5f, 0.5f, 1}, 200, 200), {0, 1, 0}, 0);
    platform::SceneObject* o = AddSprite(SolidSprite(c.texture), {0, 1, 0}, 1);
    o->spriteRenderer->color = c.tint;
    if (c.additive) o->spriteRenderer->material = Additive();
    Draw();
    SCOPED_TRACE(c.what);
    const Rgb got = At(640, 360);
    EXPECT_TRUE(Near(got, c.want, 6)) << got.r << " " << got.g << " " << got.b;
  }
}

TEST_F(MainViewTest, HiddenSpritesDrawNothing) {
  struct Case {
    const char* what;
    // Switches off one thing on an otherwise visible sprite. The parent is passed too, so that one
    // case can hide the object without touching it.
    std::function<void(platform::SceneObject*, platform::SceneObject* parent)> hide;
  } cases[] = {
      {"alpha 0", [](auto* o, auto*) { o->spriteRenderer->color.a = 0; }},
      {"negative alpha", [](auto* o, auto*) { o->spriteRenderer->color.a = -0.5f; }},
      {"renderer disabled", [](auto* o, auto*) { o->spriteRenderer->enabled = false; }},
      {"object hidden", [](auto* o, auto*) { o->SetActive(false); }},
      {"parent hidden", [](auto*, auto* p) { p->SetActive(false); }},
      {"no sprite", [](auto* o, auto*) { o->spriteRenderer->sprite = nullptr; }},
  };
  for (const Case& c : cases) {
    NewScene();
    platform::SceneObject* parent = scene_->Create("holder");
    platform::SceneObject* o = AddSprite(SolidSprite(kRed), {0, 1, 0});
    o->SetParent(parent);
    c.hide(o, parent);
    Draw();
    SCOPED_TRACE(c.what);
    // Looks for anything above black, not only for red, so a faint trace of the sprite fails as
    // well.
    EXPECT_TRUE(Find([](const Rgb& p) { return p.r > 0 || p.g > 0 || p.b > 0; }).empty());
  }
}

TEST_F(MainViewTest, NegativeScaleMirrorsAndRotationTurnsAboutTheScreenAxis) {
  struct Case {
    const char* what;
    bool splitTopBottom;   // else left red, right green
    Vec3 scale, euler;
    // Picks the axis along which the halves lie after the transform; on the other axis their
    // centres must coincide.
    bool compareVertically;
    bool redFirst;         // red on the left (or on top)
  } cases[] = {
      {"plain", false, {1, 1, 1}, {0, 0, 0}, false, true},
      {"mirrored left to right", false, {-1, 1, 1}, {0, 0, 0}, false, false},
      {"y mirror keeps left and right", false, {1, -1, 1}, {0, 0, 0}, false, true},
      {"mirrored top to bottom", true, {1, -1, 1}, {0, 0, 0}, true, false},
      {"both mirrored", true, {-1, -1, 1}, {0, 0, 0}, true, false},
      {"half turn", false, {1, 1, 1}, {0, 0, 180}, false, false},
      // +90 about z turns the right half (green) upwards.
      {"quarter turn", false, {1, 1, 1}, {0, 0, 90}, true, false},
      {"quarter turn back", false, {1, 1, 1}, {0, 0, -90}, true, true},
  };
  for (const Case& c : cases) {
    NewScene();
    platform::SceneObject* o = AddSprite(SplitSprite(c.splitTopBottom), {0, 1, 0});
    o->transform.localScale = c.scale;
    o->transform.localEulerAngles = c.euler;
    Draw();
    SCOPED_TRACE(c.what);
    const Box red = Find(IsRed), green = Find(IsGreen);
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(green.empty());
    if (c.compareVertically) {
      // Frame y grows downwards, so the smaller cy belongs to the upper half.
      EXPECT_EQ(red.cy < green.cy, c.redFirst);
      EXPECT_NEAR(red.cx, green.cx, 1);
    } else {
      EXPECT_EQ(red.cx < green.cx, c.redFirst);
      EXPECT_NEAR(red.cy, green.cy, 1);
    }
    // Mirroring reverses the order of the corners, yet the sprite must still cover its full 4096
    // pixels.
    EXPECT_NEAR(red.count + green.count, 64 * 64, 64);
  }
}

TEST_F(MainViewTest, ScaleAndParentChainApply) {
  platform::SceneObject* parent = scene_->Create("parent");
  parent->transform.localPosition = {1, 0.5f, 0};
  parent->transform.localScale = {2, 2, 1};
  platform::SceneObject* o = AddSprite(SolidSprite(kRed, 20, 10), {0.5f, 0.25f, 0});
  // The expected centre relies on SetParent leaving the local position as set: (1, 0.5) + 2 *
  // (0.5, 0.25) = (2, 1).
  o->SetParent(parent);
  o->transform.localScale = {1.5f, 1, 1};
  Draw();
  // Parent scale 2 doubles the child's offset: centre at world (2, 1).
  const Box b = Find(IsRed);
  EXPECT_NEAR(b.cx, 839.5, 1);
  EXPECT_NEAR(b.cy, 359.5, 1);
  // Scales multiply down the chain: 20 * 1.5 * 2 = 60 wide and 10 * 1 * 2 = 20 high.
  EXPECT_NEAR(b.width(), 60, 1);
  EXPECT_NEAR(b.height(), 20, 1);
}

TEST_F(MainViewTest, OnlyTheFramesRectangleOfTheSheetIsShown) {
  // A 3-frame strip: red, green, blue, 16 pixels each; frame 1 is the green one.
  auto img = PaintedImage(48, 16, [](int x, int) { return x < 16 ? kRed : x < 32 ? kGreen : kBlue; });
  auto s = std::make_shared<platform::Sprite>();
  s->image = img;
  // The frame takes columns 16..31. One column too many on either side would let red or blue in,
  // which the last two checks look for.
  s->x = 16;
  s->w = 16;
  s->h = 16;
  AddSprite(s, {0, 1, 0});
  Draw();
  const Box g = Find(IsGreen);
  EXPECT_NEAR(g.count, 256, 40);
  EXPECT_TRUE(Find(IsRed).empty());
  EXPECT_TRUE(Find([](const Rgb& p) { return p.b > 200 && p.r < 60; }).empty());
}

TEST_F(MainViewTest, MagnifiedFramesKeepTheirEdgesAndUnscaledOnesStaySharp) {
  // A frame padded by one transparent pixel in its sheet, magnified four times over blue:
  // its edge pixels must be its own colour, not mixed with the padding.
  auto padded = PaintedImage(18, 18, [](int x, int y) {
    return x == 0 || y == 0 || x == 17 || y == 17 ? Color{0, 0, 0, 0} : kRed;
  });
  auto frame = std::make_shared<platform::Sprite>();
  frame->image = padded;
  frame->x = frame->y = 1;
  frame->w = frame->h = 16;
  AddSprite(SolidSprite(kBlue, 200, 200), {0, 1, 0}, 0);
  platform::SceneObject* big = AddSprite(frame, {0, 1, 0}, 1);
  // 16 * 4 = 64 pixels, so the magnified frame covers x 608..671 and y 328..391.
  big->transform.localScale = {4, 4, 1};
  Draw();
  // Each pass probes the left, right, top and bottom edge. Steps of 9 hit both 0 and 63, so the
  // corners are tested as well.
  for (int i = 0; i < 64; i += 9) {
    for (auto [x, y] : {std::pair{608, 328 + i}, {671, 328 + i}, {608 + i, 328}, {608 + i, 391}}) {
      EXPECT_TRUE(Near(At(x, y), kRedPx, 4)) << x << "," << y << ": " << At(x, y).b;
    }
  }
  // One pixel outside the left edge the backdrop must be pure blue, with no red spilling over.
  EXPECT_TRUE(Near(At(607, 360), kBluePx, 4));

  // One texel per pixel: every column shows its own texel, unblended.
  NewScene();
  // Eight pixels centred on 640 cover 636..643. Texel column 0 falls on 636, so even frame columns
  // are red and odd ones green.
  AddSprite(WholeImageSprite(PaintedImage(8, 8, [](int x, int) { return x % 2 ? kGreen : kRed; })), {0, 1, 0});
  Draw();
  for (int x = 636; x < 644; ++x) {
    EXPECT_TRUE(Near(At(x, 360), x % 2 ? kGreenPx : kRedPx, 4)) << x;
  }
}

TEST_F(MainViewTest, WithoutACameraOnlyBlackIsDrawn) {
  mainCamera_->camera->enabled = false;
  AddSprite(SolidSprite(kRed), {0, 1, 0});
  Draw();
  EXPECT_TRUE(Find([](const Rgb& p) { return p.r > 0 || p.g > 0 || p.b > 0; }).empty());
  // Drawing the same scene with the camera back on proves the sprite was drawable all along, so
  // the black frame was due to the camera alone.
  mainCamera_->camera->enabled = true;
  Draw();
  EXPECT_FALSE(Find(IsRed).empty());
}

TEST_F(MainViewTest, ScreenshotWritesTheFrameAsPng) {
  AddSprite(SolidSprite(kGreen), {0, 1, 0});
  Draw();
  TempDir dir;
  const auto file = dir.path() / "shot.png";
  ASSERT_TRUE(renderer_->Screenshot(file));
  auto img = platform::DecodePng(file);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->width, 1280);
  EXPECT_EQ(img->height, 720);
  // Pixels lie row by row at four bytes each: this is row 360, column 640, inside the sprite.
  const std::uint8_t* centre = &img->rgba[(std::size_t(360) * 1280 + 640) * 4];
  EXPECT_TRUE(Near({centre[0], centre[1], centre[2]}, kGreenPx));
  EXPECT_EQ(centre[3], 255);
  const std::uint8_t* corner = &img->rgba[0];
  EXPECT_TRUE(Near({corner[0], corner[1], corner[2]}, kBlackPx, 0));
  // A folder that does not exist must be reported as false.
  EXPECT_FALSE(renderer_->Screenshot(dir.path() / "missing-folder" / "shot.png"));
}

}  // namespace
}  // namespace zt_test
