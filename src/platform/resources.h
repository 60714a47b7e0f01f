#pragma once
// Resource loader: everything is addressed by a path without extension, relative to the
// resource root. A missing or unreadable file gives an empty entry (empty sheet, null
// clip/material/bytes) that draws or plays nothing; loading never stops the program.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

// Decoded RGBA8 pixels of one sheet image, rows top to bottom. `id` is unique per image
// for the lifetime of the process, so a renderer can cache its texture by it.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint64_t id = 0;
};

// One frame of a sprite sheet: a rectangle of the sheet image (pixels, origin top left) and
// its pivot as a fraction of the rectangle (0,0 bottom left .. 1,1 top right).
// 100 sheet pixels make one world unit.
struct Sprite {
  std::shared_ptr<const Image> image;
  int x = 0, y = 0, w = 0, h = 0;
  float pivotX = 0.5f, pivotY = 0.5f;
  std::string name;
  static constexpr float kPixelsPerUnit = 100.0f;
};
using SpritePtr = std::shared_ptr<const Sprite>;
// All frames of a sheet, frame n being the n-th entry. Empty when the sheet is missing.
using SpriteSheet = std::vector<SpritePtr>;

struct Material {
  enum class Blend { Normal, Additive };
  Blend blend = Blend::Normal;
  std::string name;
};
using MaterialPtr = std::shared_ptr<const Material>;

// A decoded audio clip: interleaved float samples in -1..1 at `sampleRate`.
struct AudioClip {
  std::string path;
  int sampleRate = 44100;
  int channels = 2;
  std::vector<float> samples;
  std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
  double length() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }
};
using ClipPtr = std::shared_ptr<const AudioClip>;

using BytesPtr = std::shared_ptr<const Bytes>;

// File layout under the root, for a path P:
//   sprite sheet: P.png with P.json (frame list: [{"x","y","w","h","px","py","name"}...],
//                 or {"frames": [...]}; "px"/"py" default to 0.5, "name" is optional; a
//                 frame outside its image makes the whole sheet malformed, so empty)
//   material:     P.json ({"blend":"additive"|"normal"})
//   audio clip:   P.wav or P.ogg (decoded with libsndfile); the clip's path is P
//   bytes:        P exactly (names may carry their own ending, e.g. "stagedata/as7.xlsm"),
//                 else P.bytes
class Resources {
 public:
  explicit Resources(std::filesystem::path root = {}) : root_(std::move(root)) {}
  void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
  const std::filesystem::path& root() const { return root_; }

  SpriteSheet LoadSheet(const std::string& path);
  MaterialPtr LoadMaterial(const std::string& path);
  ClipPtr LoadClip(const std::string& path);
  BytesPtr LoadBytes(const std::string& path);

  // Resolves P to the file that would be read for the given kind, or empty when none exists.
  std::filesystem::path Locate(const std::string& path, const char* const* endings) const;

 private:
  std::filesystem::path root_;
};

// Decoders, usable without a Resources instance (tools and tests).
// A PNG of any pixel format becomes RGBA8; null when the file is missing or not a PNG.
std::shared_ptr<Image> DecodePng(const std::filesystem::path& file);
// An image made from RGBA8 pixels (rows top to bottom) with a fresh id; null when the
// size and the pixel count disagree.
std::shared_ptr<Image> MakeImage(int width, int height, std::vector<std::uint8_t> rgba);
// Writes RGBA8 pixels as a PNG file; false when it cannot be written.
bool EncodePng(const Image& image, const std::filesystem::path& file);
ClipPtr DecodeAudioFile(const std::filesystem::path& file, const std::string& name);

}  // namespace platform
