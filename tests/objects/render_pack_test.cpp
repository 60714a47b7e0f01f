// One object of every drawable kind, drawn by the game's own routines with the generated
// resource pack and rendered offscreen: each must appear where it stands, with its frame.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/resource_tables.h"
#include "objects_fixture.h"
#include "platform/renderer.h"
#include "rhythm/rhythm_state.h"
#include "shooter/shooter_state.h"
#include "sound/sound_state.h"

namespace objects_test {
namespace {

// Renders pooled objects one at a time offscreen and compares the pixels with a prediction made
// from the sheet's own image data. A test spawns objects, runs the game's draw routines once, then
// hands Check a list of Expect entries giving slot, frame, place and scale. For each entry Check
// shows only that slot, reads the frame back into frame_, and measures the mean difference against
// the expected frame and its neighbours. The draw must come before Check, which renders the
// sprites as they stand and never redraws them.
struct Expect {
  std::string what;
  int slot;
  int sheet, frame;
  float x, y;    // game pixels of the pivot
  float sx, sy;  // scale
};

class RenderPack : public PoolTest {
 protected:
  std::string ResourceRoot() const override { return ZT_TEST_RESOURCES; }

  static void SetUpTestSuite() {
    std::string error;
    // One renderer serves the whole suite. It is released into a raw static pointer that
    // TearDownTestSuite deletes; if creation fails the pointer is null, and SetUp reports the
    // stored error.
    renderer_ = platform::CreateRenderer(platform::RenderTarget::Offscreen, &error).release();
    rendererError_ = error;
  }
  static void TearDownTestSuite() {
    delete renderer_;
    renderer_ = nullptr;
  }

  void SetUp() override {
    PoolTest::SetUp();
    // One file stands for the whole pack. The check comes before the renderer and sheet work, so a
    // build without the pack skips these tests instead of failing them.
    if (!std::filesystem::exists(std::filesystem::path(ZT_TEST_RESOURCES) / "png/item/itemall.png")) {
      GTEST_SKIP() << "the generated resource pack is not in this build (build the 'resources' target)";
    }
    ASSERT_NE(renderer_, nullptr) << "no offscreen renderer: " << rendererError_;
    for (const g::res::SheetLoad& s : g::res::kSheets) {
      g::sprr[s.group] = platform::resources().LoadSheet(s.path);
    }
    // These two groups are loaded on their own, after the table, because the table loop uses only
    // kSheets.
    g::sprr[g::GOTOGE] = platform::resources().LoadSheet(g::res::kStartUpSheet.path);
    g::sprr[g::GBACK] = platform::resources().LoadSheet("png/stage/back/back1");
    platform::SceneObject* cam = platform::scene().Create("Main Camera");
    cam->camera = std::make_unique<platform::Camera>();
    // The camera sits one unit up, which is the reason for the 1 in the vertical terms of
    // Footprint and Predict.
    cam->transform.localPosition = {0, 1, -10};
    g::bpm = 120;
    g::stagetimemeter = 75;  // B4 10, B8 20
    // Full HUD opacity, as Predict expects colours that are not dimmed.
    g::pmalphaf = 1;
    O(g::jikiobj).px = 100;
    O(g::jikiobj).py = 650;
  }

  // Renders the pool with only `slot` shown.
  void RenderOnly(int slot) {
    std::vector<bool> shown(g::MAX_OBJE);
    for (int i = 0; i < g::MAX_OBJE; ++i) {
      shown[i] = Spr(i).activeSelf();
      Spr(i).SetActive(i == slot && shown[i]);
    }
    renderer_->Render(platform::scene());
    ASSERT_TRUE(renderer_->ReadFrame(&frame_));
    for (int i = 0; i < g::MAX_OBJE; ++i) Spr(i).SetActive(shown[i]);
  }

  struct Rect {
    int x0, y0, x1, y1;  // screen pixels, half-open
  };
  // Finds the screen rectangle a frame should cover. A 64 by 64 frame with a centred pivot, at
  // (900, 400) and scale 1, spans x 868 to 932 and y 367 to 431. Its centre lands on row 399, one
  // above the game pixel, because y is measured from 461 while the camera is one unit up.
  static Rect Footprint(const platform::Sprite& f, const Expect& e) {
    const float wx = (e.x - 640) / 100, wy = (461 - e.y) / 100;
    const float l = -f.pivotX * f.w / 100 * e.sx, r = (1 - f.pivotX) * f.w / 100 * e.sx;
    const float b = -f.pivotY * f.h / 100 * e.sy, t = (1 - f.pivotY) * f.h / 100 * e.sy;
    // A negative scale swaps the left and right edges, so min and max put them back in order for
    // mirrored enemies.
    const float X0 = (wx + std::min(l, r)) * 100 + 640, X1 = (wx + std::max(l, r)) * 100 + 640;
    const float Y0 = 360 - (wy + std::max(b, t) - 1) * 100, Y1 = 360 - (wy + std::min(b, t) - 1) * 100;
    // Rounds outward so that partly covered pixels count, then clips to the 1280 by 720 frame to
    // keep later reads in range.
    return {std::max(0, int(std::floor(X0))), std::max(0, int(std::floor(Y0))),
            std::min(1280, int(std::ceil(X1))), std::min(720, int(std::ceil(Y1)))};
  }
  // The colour frame `f` shows at screen pixel (X, Y) when placed as `e` says, over black.
  static void Predict(const platform::Sprite& f, const Expect& e, int X, int Y, float out[3]) {
    out[0] = out[1] = out[2] = 0;
    // The added half samples the pixel's centre and not its corner.
    const float wx = (X + 0.5f - 640) / 100 - (e.x - 640) / 100;
    const float wy = 1 + (360 - (Y + 0.5f)) / 100 - (461 - e.y) / 100;
    const float u = f.pivotX * f.w + wx / e.sx * 100;
    const float vb = f.pivotY * f.h + wy / e.sy * 100;
    // Outside the frame the prediction stays black, matching the background.
    if (u < 0 || vb < 0 || u >= f.w || vb >= f.h) return;
    // vb counts up from the frame's bottom while image rows run down, hence the flip. Adding f.x
    // and f.y moves from the frame to its place in the shared sheet.
    const int col = f.x + int(u), row = f.y + (f.h - 1 - int(vb));
    const std::uint8_t* p = &f.image->rgba[(std::size_t(row) * f.image->width + col) * 4];
    const float a = p[3] / 255.0f;
    // Blending over black leaves just colour times alpha.
    for (int c = 0; c < 3; ++c) out[c] = p[c] * a;
  }
  // Mean difference per channel between the frame read back and frame `frame` of the
  // sheet placed as `e` says, over both footprints.
  double Error(const Expect& e, int frame) const {
    const platform::Sprite& f = *g::sprr[e.sheet][frame];
    const platform::Sprite& truth = *g::sprr[e.sheet][e.frame];
    Rect a = Footprint(f, e), b = Footprint(truth, e);
    // Takes the union of both footprints, so a smaller candidate is also charged for the lit
    // pixels it fails to explain.
    Rect u{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    double sum = 0;
    long n = 0;
    for (int Y = u.y0; Y < u.y1; ++Y) {
      for (int X = u.x0; X < u.x1; ++X) {
        float want[3];
        Predict(f, e, X, Y, want);
        const std::uint8_t* got = frame_.at(X, Y);
        for (int c = 0; c < 3; ++c) sum += std::fabs(got[c] - want[c]);
        n += 3;
      }
    }
    // An empty area, such as an object entirely off screen, yields a huge error so that it cannot
    // pass the limit.
    return n ? sum / n : 1e9;
  }
  // Lit pixels well outside the frame's footprint.
  long LitOutside(const Expect& e) const {
    const Rect r = Footprint(*g::sprr[e.sheet][e.frame], e);
    long lit = 0;
    for (int Y = 0; Y < 720; ++Y) {
      for (int X = 0; X < 1280; ++X) {
        // The three pixel border forgives soft edges.
        if (X >= r.x0 - 3 && X < r.x1 + 3 && Y >= r.y0 - 3 && Y < r.y1 + 3) continue;
        const std::uint8_t* p = frame_.at(X, Y);
        // The combined bits are at least as large as the brightest channel, so a pixel with a
        // channel above 24 counts as lit.
        lit += (p[0] | p[1] | p[2]) > 24;
      }
    }
    return lit;
  }
  // Compares two frames of a sheet pixel by pixel, alpha included. Check needs it because a
  // neighbour with the same picture would score the same error and break the strict comparison.
  bool SameImage(int sheet, int a, int b) const {
    const platform::Sprite& x = *g::sprr[sheet][a];
    const platform::Sprite& y = *g::sprr[sheet][b];
    if (x.w != y.w || x.h != y.h) return false;
    for (int r = 0; r < x.h; ++r) {
      for (int c = 0; c < x.w; ++c) {
        const std::uint8_t* p = &x.image->rgba[(std::size_t(x.y + r) * x.image->width + x.x + c) * 4];
        const std::uint8_t* q = &y.image->rgba[(std::size_t(y.y + r) * y.image->width + y.x + c) * 4];
        if (!std::equal(p, p + 4, q)) return false;
      }
    }
    return true;
  }

  void Check(const std::vector<Expect>& cases) {
    for (const Expect& e : cases) {
      SCOPED_TRACE(e.what);
      // Has to stop the run before the frame index is used, as the helpers below index the sheet
      // without a check.
      ASSERT_LT(e.frame, int(g::sprr[e.sheet].size())) << "the pack's sheet lacks the frame";
      EXPECT_EQ(FrameShown(e.slot, e.sheet), e.frame);
      RenderOnly(e.slot);
      const double err = Error(e, e.frame);
      EXPECT_LT(err, 12.0) << "rendered image differs from the frame where it should stand";
      // A low error alone could hide a picture that is off by one frame, so the expected frame
      // must also beat the ones before and after it.
      for (int other : {e.frame - 1, e.frame + 1}) {
        if (other < 0 || other >= int(g::sprr[e.sheet].size()) || SameImage(e.sheet, other, e.frame)) continue;
        EXPECT_LT(err, Error(e, other)) << "looks more like frame " << other;
      }
      const Rect r = Footprint(*g::sprr[e.sheet][e.frame], e);
      // The allowance grows with size: a 64 by 64 footprint tolerates 4096 / 200 + 4 = 24 stray
      // pixels.
      EXPECT_LE(LitOutside(e), (r.x1 - r.x0) * (r.y1 - r.y0) / 200 + 4) << "drawn outside its place";
    }
  }

  static inline platform::Renderer* renderer_ = nullptr;
  static inline std::string rendererError_;
  platform::FrameImage frame_;
};

TEST_F(RenderPack, FieldObjectsAndTheHudShowTheirFramesWhereTheyStand) {
  g::MenuFlag = 0;
  // Sets position and animation time on an object that is already spawned, since Live clears the
  // record. It returns the record so that one more field can be set in the same statement.
  auto place = [](Obje& o, float x, float y, int ft = 7) -> Obje& {
    o.px = x;
    o.py = y;
    o.frametimemeter = ft;
    return o;
  };
  place(Live(10, g::TTEKI, g::GZAKO, 1), 200, 150);
  place(Live(11, g::TTEKI, g::GBOSS, 0), 640, 360);
  place(Live(12, g::TTEKI, g::GZAKO07, 0), 300, 300);
  place(Live(13, g::TTEKI, g::GZAKO45, 0), 420, 300);
  place(Live(14, g::TTEKI, g::GZAKO39, 0), 520, 300);
  place(Live(15, g::TTAMA, 117, 1), 700, 200);
  // The laser needs its age, lifetime and fw as well as a place; the table then expects it
  // stretched to 2.9 by 0.55.
  Obje& laser = place(Live(16, g::TTAMA, 126, 0), 640, 500);
  laser.timemeter = 700;
  laser.maxtime = 2000;
  laser.fw = 180;
  place(Live(17, g::TTAMA, 134, 0), 800, 200, 6).scaletamadel = 1;
  place(Live(18, g::TBLOCK, g::BLOCKCOLOR1, 2), 900, 400);
  place(Live(19, g::TBOMB, g::GBOMB, 0), 640, 360, 9).scaletamadel = 1;
  g::SetObjeCoin(20, 18);
  place(O(20), 1000, 300, 3).scaletamadel = 1.5f;
  g::SetObjeItem(21, 18, g::GIRAPID);
  place(O(21), 1100, 300, 0).scaletamadel = 1.4f;
  place(Live(22, g::TITEMSET, 88, 0), 1150, 500);
  g::SetObjej(g::jikiobj);
  place(O(g::jikiobj), 100, 650, 300).animp = 3;
  g::SetObjej(g::MAX_SPR2D_OPTION1);
  place(O(g::MAX_SPR2D_OPTION1), 160, 600, 300).gr = g::GOPTION;
  O(g::MAX_SPR2D_OPTION1).animp = 1;
  g::SetObjej(g::MAX_SPR2D_SHOTFIRE1);
  place(O(g::MAX_SPR2D_SHOTFIRE1), 200, 650, 300).gr = g::GSHOTFIRE;
  g::SetObjej(g::MAX_SPR2D_JIKIFLASH);
  place(O(g::MAX_SPR2D_JIKIFLASH), 80, 650, 300).gr = g::GJIKIFLASH;
  g::SetObjej(g::MAX_SPR2D_BACK1);
  place(O(g::MAX_SPR2D_BACK1), 640, 360, 300).gr = g::GBACK;
  O(g::MAX_SPR2D_BACK1).alpha = 1;
  g::SetObjetbuki(g::MAX_SPR2D_TBUKI, 10);
  place(O(g::MAX_SPR2D_TBUKI), 250, 160, 300).gr = g::GBUKI;
  O(g::MAX_SPR2D_TBUKI).animp = 2;
  // Group and colour go in before the setup call here. Colour 1 is expected from the shot sheet,
  // while colour 7 is expected from GBOMB as frame 60.
  for (int c : {1, 7}) {
    const int slot = c == 1 ? 741 : 744;
    O(slot).gr = g::GJSHOT;
    O(slot).color = c;
    g::SetObjejshot(slot);
    place(O(slot), 600, 600, 12).timemeter = 3;
    O(slot).scaletamadel = 1;
  }
  g::DrawNumberR(5, W(10), 300, 40, 24, 1);
  g::SetObjeWindow(W(0), g::GWINDOWALL, 0, 200, 60);
  g::SetObjeWindow(W(6), g::GLISTALL, 0, 500, 60);
  g::SetObjeScale(W(6), 1, 1);
  // Draws the spawned objects once; Check then only changes which of them is visible.
  g::DrawObjeAll();

  // Works out as 144 % 16 = 0, the first coin frame.
  const int coinFrame = (4 + 7 * 20) % 16;
  // The sheet listed is the one the picture comes from, which may differ from the record's group:
  // GZAKO45 shows a GNAKAMA frame, and coins and items share GITEM. A negative sx means that the
  // enemy is drawn mirrored.
  Check({
      {"small enemy", 10, g::GZAKO, 15, 200, 150, -1.3f, 1.3f},
      {"boss", 11, g::GBOSS, 2, 640, 360, -1.3f, 1.3f},
      {"shared-sheet enemy", 12, g::GZAKO07, 2, 300, 300, -1, 1},
      {"companion", 13, g::GNAKAMA, 2, 420, 300, 1.3f, 1.3f},
      {"last small-enemy sheet", 14, g::GZAKO39, 9, 520, 300, -1.3f, 1.3f},
      {"bullet", 15, g::GTAMA, 54, 700, 200, 1.4f, 1.4f},
      {"laser", 16, g::GTAMA, 165, 640, 500, 2.9f, 0.55f},
      {"erased bullet", 17, g::GTAMA, 179, 800, 200, 1, 1},
      {"block", 18, g::BLOCKCOLOR1, 2, 900, 400, 1, 1},
      {"explosion", 19, g::GBOMB, 9, 640, 360, 1, 1},
      {"coin", 20, g::GITEM, coinFrame, 1000, 300, 1.5f, 1.5f},
      {"item", 21, g::GITEM, 36, 1100, 300, 1.4f, 1.4f},
      {"item set", 22, g::GITEM, 80, 1150, 500, 0.8f, 0.8f},
      {"player ship", g::jikiobj, g::GJIKI, 3, 100, 650, 1.3f, 1.3f},
      {"option", g::MAX_SPR2D_OPTION1, g::GOPTION, 1, 160, 600, 1.1f, 1.1f},
      {"muzzle flash", g::MAX_SPR2D_SHOTFIRE1, g::GSHOTFIRE, 0, 200, 650, 1.15f, 1.15f},
      {"ship flash", g::MAX_SPR2D_JIKIFLASH, g::GJIKIFLASH, 0, 80, 650, 1.3f, 1.3f},
      {"background tile", g::MAX_SPR2D_BACK1, g::GBACK, 0, 640, 360, 1.40625f, 1.40625f},
      {"enemy weapon", g::MAX_SPR2D_TBUKI, g::GBUKI, 2, 250, 160, -1.3f, 1.3f},
      {"player shot", 741, g::GJSHOT, 26, 600, 600, 1, 1},
      {"player bomb shot", 744, g::GBOMB, 60, 600, 600, 1, 1},
      {"score digit", W(10), g::GFONTALL, 5, 300, 40, 0.5f, 0.5f},
      {"corner plate", W(0), g::GWINDOWALL, 0, 200, 60, 1, 1},
      {"HUD label", W(6), g::GLISTALL, 0, 500, 60, 1, 1},
  });
}

TEST_F(RenderPack, NotesAndMenuSpritesShowTheirFramesWhereTheyStand) {
  g::MenuFlag = 1;
  // With Genngo at 1 the caption sheet shows the frame equal to its colour, which the loop over
  // wins relies on.
  g::Genngo = 1;
  // Starts the note spawner at slot 0, so the two SetOto calls fill slots 0 and 1 that the
  // expectations name.
  g::objepointer = 0;
  g::SetOto(0, 1, 400, 300, g::GOTOGE);
  g::SetOto(120, 2.3f, 800, 300, g::GOTOGE);
  // Advances the burst by five frames, from 120 to the expected 125.
  O(1).frametimemeter = 5;
  struct Win {
    int n, gr, color;
    float x, y, s;
  };
  // Most share one spot on the screen, which does no harm because each is rendered alone.
  const Win wins[] = {
      {20, g::GSONGLIST, 3, 640, 400, 1},    {21, g::GBANNER, 1, 640, 400, 1},
      {22, g::GTITLEALL, 2, 640, 360, 1},    {23, g::GCHARA, 4, 640, 400, 1},
      {24, g::GCHARABOSS, 1, 640, 400, 1},   {25, g::GSHOP, 0, 640, 400, 1},
      {26, g::GSHOPICONS, 2, 640, 400, 1},   {27, g::GMISEWODERU, 0, 640, 400, 1},
      {28, g::GTROPHY, 3, 640, 400, 1},      {29, g::GTROPHYEN, 3, 640, 400, 1},
      {30, g::GSTAGESELECTBACK, 1, 640, 360, 1}, {31, g::GBONUSBACK, 1, 640, 400, 1},
      {32, g::GSERIFU, 2, 640, 400, 1},      {33, g::GWINDOWALL, 7, 640, 400, 1.2f},
      {34, g::GLISTALL, 20, 640, 400, 1},    {112, g::GBOMB, 170, 640, 400, 1.6f},
  };
  for (const Win& w : wins) {
    g::SetObjeWindow(W(w.n), w.gr, w.color, w.x, w.y);
    g::SetObjeScale(W(w.n), w.s, w.s);
  }
  g::DrawNumberRW(7, W(40), 600, 500, 30, 1, 1.5f);
  // Both flushes are needed: MenuDraw covers only the window slots, and DrawObjeAll brings in the
  // notes in the low slots.
  g::MenuDraw();
  g::DrawObjeAll();

  // These three are listed by hand because their frame differs from the value passed in; digit 7,
  // for example, shows GDIFNUM frame 87.
  std::vector<Expect> cases = {
      {"tap note", 0, g::GOTOGE, 0, 400, 300, 1, 1.3f},
      {"judgement burst", 1, g::GBOMB, 125, 800, 300, 2.3f, 2.3f},
      {"difficulty digit", W(40), g::GDIFNUM, 87, 600, 500, 1.5f, 1.5f},
  };
  for (const Win& w : wins) {
    // Here the colour is the frame number and the scale is the same on both axes, so the input
    // table doubles as the expectation.
    cases.push_back({"window group " + std::to_string(w.gr), W(w.n), w.gr, w.color, w.x, w.y, w.s, w.s});
  }
  Check(cases);
}

}  // namespace
}  // namespace objects_test
