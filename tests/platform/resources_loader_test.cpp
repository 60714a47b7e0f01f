// Loading sheets, materials, byte assets and clips from a resource root; anything missing
// or malformed gives an empty entry.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/resources.h"
#include "support/temp_dir.h"

namespace zt_test {
namespace {

using platform::Material;
using platform::Resources;

// Tests write small files below a temporary folder that serves as the resource root, then load
// them by their path relative to it, mostly without the ending. GoogleTest builds a new fixture
// object for each test, so the folder object and the loader are not shared between tests.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { res_.SetRoot(dir_.path()); }

  // Replaces a file of the same name, which lets the tables reuse one name for all their cases.
  // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
  // statement, so the content is written out before a load follows.
  void Write(const std::string& rel, const std::string& content) {
    const auto p = dir_.path() / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }

  // A 4 x 2 sheet: top row red, green, blue, white; bottom row transparent black.
  void WriteSheetImage(const std::string& rel) {
    // Zero-filled, so the bottom row is transparent black without being painted.
    std::vector<std::uint8_t> px(4 * 2 * 4, 0);
    const std::uint8_t top[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int x = 0; x < 4; ++x) std::memcpy(&px[x * 4], top[x], 4);
    auto img = platform::MakeImage(4, 2, px);
    // A failed ASSERT returns from this helper only; the calling test is marked failed but runs
    // on.
    ASSERT_NE(img, nullptr);
    // The ending is added here, so callers pass the path as LoadSheet takes it, while Write wants
    // the full file name.
    const auto p = dir_.path() / (rel + ".png");
    std::filesystem::create_directories(p.parent_path());
    ASSERT_TRUE(platform::EncodePng(*img, p));
  }

  // PCM 16-bit WAV of `frames` frames.
  void WriteWav(const std::string& rel, int rate, int channels, int frames) {
    std::string data;
    // WAV numbers are little-endian, so the low byte goes first whatever the machine's own order.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) data.push_back(char((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](std::uint16_t v) { data.push_back(char(v & 0xff)); data.push_back(char(v >> 8)); };
    const std::uint32_t bytes = std::uint32_t(frames * channels * 2);
    data += "RIFF";
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the format
    // chunk, 8 for the data chunk's header and then the samples.
    u32(36 + bytes);
    data += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(std::uint16_t(channels));
    u32(std::uint32_t(rate));
    u32(std::uint32_t(rate * channels * 2));
    u16(std::uint16_t(channels * 2));
    u16(16);
    data += "data";
    u32(bytes);
    // Samples alternate between -16384 and 16384, starting with the negative one, so a mono clip
    // swings from frame to frame while in stereo each channel stays constant.
    for (int i = 0; i < frames * channels; ++i) u16(std::uint16_t(i % 2 ? 16384 : -16384));
    Write(rel, data);
  }

  TempDir dir_;
  Resources res_;
};

TEST_F(ResourcesTest, SheetFramesCarryRectPivotAndNameOverOneSharedImage) {
  WriteSheetImage("png/window/test");
  // The second frame leaves out pivot and name to bring out the defaults. It also ends exactly at
  // the image's right edge, 1 + 3 = 4, which is still allowed.
  Write("png/window/test.json", R"([
    {"x": 0, "y": 0, "w": 1, "h": 1, "px": 0.25, "py": 1, "name": "red"},
    {"x": 1, "y": 0, "w": 3, "h": 2},
    {"x": 3, "y": 1, "w": 1, "h": 1, "px": 0, "py": 0}
  ])");
  const platform::SpriteSheet sheet = res_.LoadSheet("png/window/test");
  ASSERT_EQ(sheet.size(), 3u);
  EXPECT_EQ(sheet[0]->x, 0);
  EXPECT_EQ(sheet[0]->w, 1);
  EXPECT_FLOAT_EQ(sheet[0]->pivotX, 0.25f);
  EXPECT_FLOAT_EQ(sheet[0]->pivotY, 1.0f);
  EXPECT_EQ(sheet[0]->name, "red");
  EXPECT_EQ(sheet[1]->x, 1);
  EXPECT_EQ(sheet[1]->y, 0);
  EXPECT_EQ(sheet[1]->w, 3);
  EXPECT_EQ(sheet[1]->h, 2);
  EXPECT_FLOAT_EQ(sheet[1]->pivotX, 0.5f);   // pivot defaults to the centre
  EXPECT_FLOAT_EQ(sheet[1]->pivotY, 0.5f);
  EXPECT_EQ(sheet[1]->name, "");
  EXPECT_FLOAT_EQ(sheet[2]->pivotX, 0.0f);
  EXPECT_EQ(sheet[2]->y, 1);

  // The frames must point to the very same image object, not to equal copies.
  const platform::Image& img = *sheet[0]->image;
  EXPECT_EQ(sheet[1]->image.get(), &img);
  EXPECT_EQ(sheet[2]->image.get(), &img);
  ASSERT_EQ(img.width, 4);
  ASSERT_EQ(img.height, 2);
  const std::uint8_t want[8] = {255, 0, 0, 255, 0, 255, 0, 255};
  EXPECT_EQ(std::memcmp(img.rgba.data(), want, 8), 0);
  // A row is 4 pixels of 4 bytes, so byte 16 starts the bottom row and 16 + 3 is its first pixel's
  // alpha.
  EXPECT_EQ(img.rgba[4 * 4 + 3], 0);   // bottom row stays transparent

  // Each load decodes a new image with its own id.
  const platform::SpriteSheet again = res_.LoadSheet("png/window/test");
  ASSERT_EQ(again.size(), 3u);
  EXPECT_NE(again[0]->image->id, img.id);
  EXPECT_NE(img.id, 0u);
}

TEST_F(ResourcesTest, SheetFrameListMayBeWrappedInAnObject) {
  WriteSheetImage("s");
  // Only the "frames" key makes an object acceptable; the table of malformed sheets has an object
  // without it.
  Write("s.json", R"({"frames": [{"x": 2, "y": 0, "w": 2, "h": 1, "px": 0.5, "py": 0.5}]})");
  const auto sheet = res_.LoadSheet("s");
  ASSERT_EQ(sheet.size(), 1u);
  EXPECT_EQ(sheet[0]->x, 2);
}

TEST_F(ResourcesTest, MalformedSheetsAreEmpty) {
  // A single bad frame empties the whole sheet: in "outside the image" the first frame is fine,
  // but the second ends at 3 + 2 = 5 in an image 4 wide.
  const struct {
    const char* what;
    const char* json;
  } cases[] = {
      {"not json", "[{\"x\": 0,"},
      {"not a list", R"({"x": 0})"},
      {"frame not an object", "[1, 2]"},
      {"missing size", R"([{"x": 0, "y": 0, "w": 1}])"},
      {"text for a number", R"([{"x": "0", "y": 0, "w": 1, "h": 1}])"},
      {"fractional rect", R"([{"x": 0.5, "y": 0, "w": 1, "h": 1}])"},
      {"pivot not a number", R"([{"x": 0, "y": 0, "w": 1, "h": 1, "px": "left"}])"},
      {"name not text", R"([{"x": 0, "y": 0, "w": 1, "h": 1, "name": 3}])"},
      {"outside the image", R"([{"x": 0, "y": 0, "w": 1, "h": 1}, {"x": 3, "y": 0, "w": 2, "h": 1}])"},
      {"below the image", R"([{"x": 0, "y": 1, "w": 1, "h": 2}])"},
      {"negative origin", R"([{"x": -1, "y": 0, "w": 1, "h": 1}])"},
      {"empty rect", R"([{"x": 0, "y": 0, "w": 0, "h": 1}])"},
  };
  // The image stays valid throughout, so an empty sheet can only come from the JSON of the case.
  WriteSheetImage("bad");
  for (const auto& c : cases) {
    Write("bad.json", c.json);
    EXPECT_TRUE(res_.LoadSheet("bad").empty()) << c.what;
  }
}

TEST_F(ResourcesTest, MissingOrUndecodableFilesGiveEmptyEntries) {
  EXPECT_TRUE(res_.LoadSheet("png/none").empty());
  EXPECT_EQ(res_.LoadMaterial("shader/none"), nullptr);
  EXPECT_EQ(res_.LoadBytes("stagedata/none"), nullptr);
  EXPECT_EQ(res_.LoadClip("sound/se/none"), nullptr);
  EXPECT_TRUE(res_.LoadSheet("").empty());

  // A sheet needs both halves.
  WriteSheetImage("onlypng");
  EXPECT_TRUE(res_.LoadSheet("onlypng").empty());
  Write("onlyjson.json", R"([{"x": 0, "y": 0, "w": 1, "h": 1}])");
  EXPECT_TRUE(res_.LoadSheet("onlyjson").empty());

  // Files that are not what their ending says.
  Write("garbage.png", "not a png at all");
  // This frame list is well formed, so the sheet fails because of its image.
  Write("garbage.json", R"([{"x": 0, "y": 0, "w": 1, "h": 1}])");
  EXPECT_TRUE(res_.LoadSheet("garbage").empty());
  EXPECT_EQ(platform::DecodePng(dir_.path() / "garbage.png"), nullptr);
  // The RIFF and WAVE tags are in place but no format or data chunk follows, so checking the tags
  // alone would not be enough.
  Write("sound/bad.wav", "RIFF....WAVEjunk");
  EXPECT_EQ(res_.LoadClip("sound/bad"), nullptr);

  // A folder where a file is expected.
  std::filesystem::create_directories(dir_.path() / "folder.png");
  Write("folder.json", "[]");
  EXPECT_TRUE(res_.LoadSheet("folder").empty());
}

TEST_F(ResourcesTest, MaterialsReadTheirBlend) {
  const struct {
    const char* json;
    bool loads;
    // Compared only when the material loads; the {} in the failing rows is a filler.
    Material::Blend blend;
  } cases[] = {
      {R"({"blend": "additive"})", true, Material::Blend::Additive},
      {R"({"blend": "normal"})", true, Material::Blend::Normal},
      {R"({"blend": "screen"})", false, {}},
      {R"({"blend": 1})", false, {}},
      {R"({})", false, {}},
      {R"(["additive"])", false, {}},
      {R"({"blend": "additive")", false, {}},
  };
  for (const auto& c : cases) {
    // Each case overwrites the same file, so the loader has to read it afresh; a remembered result
    // would return the first row's additive material.
    Write("shader/m.json", c.json);
    const platform::MaterialPtr m = res_.LoadMaterial("shader/m");
    ASSERT_EQ(m != nullptr, c.loads) << c.json;
    if (m) {
      EXPECT_EQ(m->blend, c.blend) << c.json;
      EXPECT_EQ(m->name, "shader/m");
    }
  }
}

TEST_F(ResourcesTest, BytesAreReadExactlyByTheirOwnNameFirst) {
  // The length is given because the second byte is zero; without it the string would end after one
  // byte.
  const std::string binary("\x01\x00\xff\x7f", 4);
  Write("stagedata/as7.xlsm", binary);
  const auto exact = res_.LoadBytes("stagedata/as7.xlsm");
  ASSERT_NE(exact, nullptr);
  EXPECT_EQ(std::string(exact->begin(), exact->end()), binary);

  // No file has exactly the name asked for, so the loader falls back to the name with ".bytes"
  // added.
  Write("stagedata/stage70.bytes", "abc");
  const auto ended = res_.LoadBytes("stagedata/stage70");
  ASSERT_NE(ended, nullptr);
  EXPECT_EQ(std::string(ended->begin(), ended->end()), "abc");

  // With both files present the exact name wins over the one with the ending.
  Write("stagedata/both", "plain");
  Write("stagedata/both.bytes", "ended");
  const auto both = res_.LoadBytes("stagedata/both");
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(std::string(both->begin(), both->end()), "plain");

  // An empty file counts as loaded: the result is an empty buffer, not the null that a missing
  // file gives.
  Write("empty.bytes", "");
  const auto empty = res_.LoadBytes("empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->empty());
}

TEST_F(ResourcesTest, ClipsLoadFromWavOrOggUnderTheirPath) {
  WriteWav("sound/se/system/decide.wav", 22050, 1, 441);
  const auto clip = res_.LoadClip("sound/se/system/decide");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->path, "sound/se/system/decide");
  EXPECT_EQ(clip->sampleRate, 22050);
  EXPECT_EQ(clip->channels, 1);
  EXPECT_EQ(clip->frames(), 441u);
  // 16-bit samples are scaled by 32768, so -16384 becomes -0.5.
  EXPECT_NEAR(clip->samples[0], -0.5f, 1e-3);
  EXPECT_NEAR(clip->samples[1], 0.5f, 1e-3);

  // Both endings present: the WAV is taken.
  WriteWav("sound/bgm/song1.wav", 44100, 2, 10);
  // This text cannot be decoded as audio, so a loader that took the OGG would have no clip to
  // return.
  Write("sound/bgm/song1.ogg", "not vorbis");
  const auto song = res_.LoadClip("sound/bgm/song1");
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->channels, 2);
  // A frame holds one sample per channel: the 20 stereo samples make 10 frames.
  EXPECT_EQ(song->frames(), 10u);
}

}  // namespace
}  // namespace zt_test
