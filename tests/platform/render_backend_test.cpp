// The renderer's back ends: OpenGL offscreen first, SDL's software renderer as the last
// resort; both must draw the same picture.
#include <cstdlib>

#include "render_fixture.h"

namespace zt_test {
namespace {

using platform::Color;

// Draws one mixed scene with two back ends and compares the frames pixel by pixel. BuildMixedScene
// combines plain and additive sprites, a turned and mirrored one, a tilted lane sprite for the
// second camera, and a text label. The fixture's own renderer supplies the reference, and the
// comparison builds a second renderer that SDL is told to make in software.
class BackendTest : public RenderTest {
 protected:
  void BuildMixedScene() {
    AddSprite(SolidSprite({0.3f, 0.3f, 0.6f, 1}, 300, 200), {-2, 2, 0}, 0);
    platform::SceneObject* glow = AddSprite(SolidSprite({0.5f, 0.2f, 0.1f, 1}, 200, 200), {-1.5f, 2, 0}, 1);
    auto add = std::make_shared<platform::Material>();
    add->blend = platform::Material::Blend::Additive;
    glow->spriteRenderer->material = add;
    platform::SceneObject* turned = AddSprite(SolidSprite({0, 1, 0, 1}, 100, 40), {3, 0, 0}, 2);
    turned->transform.localEulerAngles = {0, 0, 30};
    turned->transform.localScale = {-1.5f, 1, 1};
    AddSubCamera();
    platform::SceneObject* lane = AddSprite(SolidSprite({1, 1, 0, 0.8f}, 60, 30), {LaneWorldX(5), kJudgeWorldY, 0});
    lane->transform.localEulerAngles = {-47, 0, 0};
    AddLabel("PERFECT", {300, 100}, {300, 60}, 30, {1, 0.5f, 1, 1});
  }
};

TEST_F(BackendTest, OffscreenRendererUsesOpenGl) {
  EXPECT_NE(renderer_->description().find("offscreen"), std::string::npos) << renderer_->description();
  EXPECT_EQ(renderer_->description().find("software"), std::string::npos) << renderer_->description();
  EXPECT_NE(renderer_->window(), nullptr);
  const platform::ViewRect v = renderer_->viewport();
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 0);
  EXPECT_EQ(v.w, 1280);
  EXPECT_EQ(v.h, 720);
}

TEST_F(BackendTest, SoftwareFallbackDrawsTheSamePicture) {
  BuildMixedScene();
  const platform::FrameImage gl = Draw();

  // SDL reads this variable when a renderer is created. It is cleared before the assertion below,
  // so a failure cannot leave it set for later tests.
  setenv("SDL_RENDER_DRIVER", "software", 1);
  std::string error;
  auto software = platform::CreateRenderer(platform::RenderTarget::Offscreen, &error);
  unsetenv("SDL_RENDER_DRIVER");
  ASSERT_NE(software, nullptr) << error;
  EXPECT_NE(software->description().find("software"), std::string::npos) << software->description();
  software->Render(*scene_);
  platform::FrameImage sw;
  ASSERT_TRUE(software->ReadFrame(&sw));

  ASSERT_EQ(sw.rgba.size(), gl.rgba.size());
  int differing = 0, lit = 0;
  for (std::size_t i = 0; i < gl.rgba.size(); i += 4) {
    int d = 0;
    // The largest difference over red, green and blue; alpha is ignored. A pixel off by 30 in
    // green alone counts as differing, one off by 20 in all three does not.
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(gl.rgba[i + c]) - int(sw.rgba[i + c])));
    if (d > 24) ++differing;
    if (gl.rgba[i] + gl.rgba[i + 1] + gl.rgba[i + 2] > 0) ++lit;
  }
  // Two black frames would agree perfectly, so the reference must show something first.
  EXPECT_GT(lit, 65000);
  // Edges may round differently; the picture may not.
  EXPECT_LT(differing, 1500) << "of " << lit << " lit pixels";
}

}  // namespace
}  // namespace zt_test
