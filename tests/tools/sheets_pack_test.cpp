// The generated sprite sheets and materials, read back through the game's own resource
// loader and checked against the game's own path tables and drawing rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "build_settings.h"
#include "core/constants.h"
#include "core/resource_tables.h"
#include "platform/resources.h"
#include "support/temp_dir.h"
#include "tools/pack_inputs.h"

namespace {

using platform::SpriteSheet;
using zt_pack::Pack;
using zt_pack::PresentSongs;

// Alpha of one pixel of a frame, (x, y) from the frame's top left.
int AlphaAt(const platform::Sprite& s, int x, int y) {
  const auto& img = *s.image;
  return img.rgba[(std::size_t(s.y + y) * img.width + std::size_t(s.x + x)) * 4 + 3];
}

TEST(SheetsPack, EveryCataloguedSheetLoadsThroughTheGameLoader) {
  std::vector<const g::res::SheetLoad*> all;
  for (const auto& s : g::res::kSheets) all.push_back(&s);
  all.push_back(&g::res::kStartUpSheet);
  for (const auto* s : all) {
    const SpriteSheet sheet = Pack().LoadSheet(s->path);
    EXPECT_FALSE(sheet.empty()) << s->path;
  }
  const auto normal = Pack().LoadMaterial(g::res::kMaterialNormal);
  const auto additive = Pack().LoadMaterial(g::res::kMaterialAdditive);
  ASSERT_TRUE(normal && additive);
  EXPECT_EQ(normal->blend, platform::Material::Blend::Normal);
  EXPECT_EQ(additive->blend, platform::Material::Blend::Additive);
}

TEST(SheetsPack, FramesReachTheHighestIndexTheDrawingUses) {
  // Highest frame each rule reaches: notes and the loading splash; window sheet up to the
  // privacy face; list sheet up to the mail face; difnum's decimal point; the English logo
  // in the explosion sheet; the credits picture after the bullets; the item-set pulse;
  // the ship's hit marker; the English caption lines; the empty song plate and banner.
  const struct {
    const char* path;
    int highest;
  } cases[] = {
      {"png/window/otoge", 27},      {"png/window/windowall", 103}, {"png/window/listall", 114},
      {"png/window/fontall", 25},    {"png/window/difnum", 124},    {"png/effect/bomb", 192},
      {"png/effect/shot/shotall", 208}, {"png/item/itemall", 95},   {"png/char/girl/jiki", 81},
      {"png/window/titleall", 52},   {"png/window/chara", 44},      {"png/window/charaboss", 18},
      {"png/window/serifu", 59},     {"png/window/songlist", 63},   {"png/window/banner", 63},
      {"png/window/bonusback", 22},  {"png/window/shopicons", 24},  {"png/window/trophy", 42},
      {"png/window/trophyen", 42},   {"png/window/misewoderu", 8},  {"png/window/stageselectback", 4},
      {"png/char/girl/zakoall", 13 * 8 + 12}, {"png/char/girl/boss", 9 * 7 + 8},
      {"png/char/girl/bukiall", 16}, {"png/effect/shot/jshot", 57}, {"png/effect/jikiflash", 11},
      {"png/char/zako/zakoa", 208 + 32 * 3 + 31}, {"png/char/zako/zakof", 149},
  };
  for (const auto& c : cases) {
    const SpriteSheet sheet = Pack().LoadSheet(c.path);
    EXPECT_GT(int(sheet.size()), c.highest) << c.path;
  }
}

TEST(SheetsPack, BlocksAreExactlyTheirHitBoxSizePerColour) {
  // Block width by colour band of five, height by the colour's remainder by five.
  const int widths[4] = {32, 64, 128, 256};
  const int heights[5] = {32, 32, 64, 128, 256};
  for (int n = 1; n <= 16; ++n) {
    const SpriteSheet sheet = Pack().LoadSheet("png/map/map" + std::to_string(n));
    ASSERT_EQ(sheet.size(), 20u) << n;
    for (int c = 0; c < 20; ++c) {
      EXPECT_EQ(sheet[c]->w, widths[c / 5]) << "map" << n << " colour " << c;
      EXPECT_EQ(sheet[c]->h, heights[c % 5]) << "map" << n << " colour " << c;
    }
  }
}

TEST(SheetsPack, ScaledFramesCoverWhatTheirScalesAssume) {
  const SpriteSheet otoge = Pack().LoadSheet("png/window/otoge");
  ASSERT_GT(otoge.size(), 18u);
  // The judge line and the section-end marker at x-scale 28.4 span the seven lanes.
  for (int f : {3, 18}) EXPECT_GE(otoge[f]->w * 28.4f, 7 * 128.0f) << f;
  // The long-note body grows upwards from its head.
  EXPECT_EQ(otoge[5]->pivotY, 0.0f);
  // Full-screen fades drawn at scale 50 (and the loading cover at 41) cover the screen.
  const SpriteSheet win = Pack().LoadSheet("png/window/windowall");
  ASSERT_GT(win.size(), 78u);
  for (int f : {5, 6}) {
    EXPECT_GE(win[f]->w, 26) << f;
    EXPECT_GE(win[f]->h, 15) << f;
  }
  EXPECT_GE(otoge[19]->w * 41, 1280);
  EXPECT_GE(otoge[19]->h * 41, 720);
  // Gauges grow from their left edge.
  for (int f : {2, 3, 4, 77, 78}) EXPECT_EQ(win[f]->pivotX, 0.0f) << f;
  // Lasers are pivoted at the beam's start.
  const SpriteSheet tama = Pack().LoadSheet("png/effect/shot/shotall");
  ASSERT_GT(tama.size(), 175u);
  for (int f = 160; f < 176; ++f) EXPECT_EQ(tama[f]->pivotX, 1.0f) << f;
}

TEST(SheetsPack, ClosePanelIsTheUpperRightHalfOfTheScreen) {
  const SpriteSheet win = Pack().LoadSheet("png/window/windowall");
  ASSERT_GT(win.size(), 68u);
  const auto& p = *win[68];
  EXPECT_GE(p.w * 1.4f, 1280.0f);
  EXPECT_GE(p.h * 1.4f, 720.0f);
  // Drawn once as is and once turned by 180 degrees, the two halves meet on the diagonal.
  EXPECT_GT(AlphaAt(p, p.w - 2, 1), 0);
  EXPECT_EQ(AlphaAt(p, 1, p.h - 2), 0);
  EXPECT_GT(AlphaAt(p, p.w * 3 / 4, p.h / 4), 0);
  EXPECT_EQ(AlphaAt(p, p.w / 4, p.h * 3 / 4), 0);
}

TEST(SheetsPack, BackgroundSheetsExistForEverySongWithFullSizeTiles) {
  const auto songs = PresentSongs();
  ASSERT_FALSE(songs.empty());
  std::set<int> backs;
  for (const auto& s : songs) backs.insert(s.back);
  for (int n : backs) {
    const SpriteSheet sheet = Pack().LoadSheet("png/stage/back/back" + std::to_string(n));
    ASSERT_GE(sheet.size(), 6u) << n;
    for (int layer = 0; layer < 6; ++layer) {
      // Drawn at 1.40625, a tile is 1440 x 720 game pixels: one layer period.
      EXPECT_EQ(sheet[layer]->w, 1024) << n;
      EXPECT_EQ(sheet[layer]->h, 512) << n;
    }
  }
}

TEST(SheetsPack, SongPlatesAndBannersCarryTheSongTitles) {
  const SpriteSheet plates = Pack().LoadSheet("png/window/songlist");
  const SpriteSheet banners = Pack().LoadSheet("png/window/banner");
  ASSERT_GE(plates.size(), 50u);
  ASSERT_GE(banners.size(), 50u);
  for (const auto& s : PresentSongs()) {
    EXPECT_FALSE(s.titleJa.empty()) << s.slot;
    EXPECT_EQ(plates[s.slot]->name, s.titleJa) << s.slot;
    EXPECT_NE(banners[s.slot]->name.find(std::to_string(s.slot)), std::string::npos) << s.slot;
  }
  // Empty slots show the empty plate's words, not a title.
  EXPECT_EQ(plates[38]->name, plates[63]->name);
}

TEST(SheetsPack, GenerationIsDeterministic) {
  const std::filesystem::path build = std::filesystem::path(ZT_TEST_RESOURCES).parent_path();
  const auto tool = build / "tools/sheets/sheet_gen";
  ASSERT_TRUE(std::filesystem::exists(tool));
  zt_test::TempDir a, b;
  for (const auto* dir : {&a, &b}) {
    const std::string cmd = "'" + tool.string() + "' --table '" + ZT_SOURCE_DIR + "/assets/sheets/window_listall.json' --out '" +
                            dir->path().string() + "' --font '" ZT_FONT_PATH "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  for (const char* ext : {".png", ".json"}) {
    const std::string x = zt_pack::FileBytes(a.path() / ("png/window/listall" + std::string(ext)));
    EXPECT_FALSE(x.empty());
    EXPECT_EQ(x, zt_pack::FileBytes(b.path() / ("png/window/listall" + std::string(ext)))) << ext;
  }
}

}  // namespace
