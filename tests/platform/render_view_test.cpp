// Where the 1280 x 720 frame sits in a window of any size.
#include <gtest/gtest.h>

#include "platform/render_view.h"

namespace {

using platform::render::Letterbox;
using platform::render::Rect;

TEST(LetterboxTest, FrameKeepsItsAspectCentredInTheWindow) {
  const struct {
    int w, h;
    Rect want;
  } cases[] = {
      {1280, 720, {0, 0, 1280, 720}},
      {914, 514, {0, 0, 914, 514}},      // the game's own window: filled, no bar
      {1000, 400, {144, 0, 711, 400}},   // too wide: bars left and right
      {800, 800, {0, 175, 800, 450}},    // too tall: bars above and below
      {2560, 1440, {0, 0, 2560, 1440}},
      {1, 1000, {0, 499, 1, 1}},
      {0, 0, {0, 0, 0, 0}},
      {-5, 100, {0, 0, 0, 100}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Letterbox(c.w, c.h), c.want) << c.w << " x " << c.h;
  }
}

}  // namespace
