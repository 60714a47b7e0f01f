/*
 * Loads sprite sheets, materials, audio clips and raw bytes from below a root directory, and
 * converts images between PNG files and RGBA memory. Each loader asks Locate for a file by trying
 * a list of endings, then reads and checks it. Failure shows only as a null pointer or an empty
 * sheet, with no reason given. The sprites of a sheet share one decoded image.
 */
#include "platform/resources.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

namespace platform {

namespace {

// Shared by DecodePng and MakeImage, so images from either source draw from one series of ids. It
// is atomic so that concurrent calls still get different ones.
std::atomic<std::uint64_t> g_nextImageId{1};

// Locate walks these lists up to the null pointer, so each must end with one. Earlier endings win.
const char* const kPngEndings[] = {".png", nullptr};
const char* const kJsonEndings[] = {".json", nullptr};
const char* const kBytesEndings[] = {"", ".bytes", nullptr};

// Binary mode keeps the bytes unchanged on every platform. Reaching the end of the file is normal,
// so only bad() counts as a read failure; an empty file succeeds.
bool ReadWholeFile(const std::filesystem::path& file, std::string* out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Parses a JSON document without exceptions; a discarded value means malformed.
nlohmann::json ParseJsonFile(const std::filesystem::path& file) {
  std::string text;
  // An unreadable file gives the same discarded value as malformed text, so callers need a single
  // test.
  if (!ReadWholeFile(file, &text)) return nlohmann::json(nlohmann::json::value_t::discarded);
  return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

// Reads a required whole number: 12 and 12.0 pass, while 12.5, a string or a missing key fails.
// The limit of 1e9 keeps the cast defined and lets ParseFrames add two such values, at most 2e9,
// without overflowing a 32-bit int.
bool ReadInt(const nlohmann::json& o, const char* key, int* v) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number()) return false;
  const double d = it->get<double>();
  if (!std::isfinite(d) || d != std::floor(d) || d < -1e9 || d > 1e9) return false;
  *v = static_cast<int>(d);
  return true;
}

bool ReadFloat(const nlohmann::json& o, const char* key, float* v) {
  auto it = o.find(key);
  if (it == o.end()) return true;   // optional: keeps the default
  if (!it->is_number()) return false;
  const double d = it->get<double>();
  if (!std::isfinite(d)) return false;
  *v = static_cast<float>(d);
  return true;
}

// The frame list is either the array itself or an object holding it under "frames".
// Any frame that does not fit its image makes the whole sheet malformed: a sheet with
// frames silently dropped would shift every later frame number.
bool ParseFrames(const nlohmann::json& doc, const std::shared_ptr<const Image>& image,
                 SpriteSheet* out) {
  const nlohmann::json* list = &doc;
  if (doc.is_object()) {
    auto it = doc.find("frames");
    if (it == doc.end()) return false;
    list = &*it;
  }
  if (!list->is_array()) return false;
  // Frames collect in a local list, so a failure part way through leaves *out untouched.
  SpriteSheet frames;
  frames.reserve(list->size());
  for (const auto& f : *list) {
    if (!f.is_object()) return false;
    auto s = std::make_shared<Sprite>();
    s->image = image;
    if (!ReadInt(f, "x", &s->x) || !ReadInt(f, "y", &s->y) || !ReadInt(f, "w", &s->w) ||
        !ReadInt(f, "h", &s->h))
      return false;
    if (!ReadFloat(f, "px", &s->pivotX) || !ReadFloat(f, "py", &s->pivotY)) return false;
    // A frame may touch the image's edge: in an image 64 wide, x = 48 with w = 16 passes and w =
    // 17 fails.
    if (s->x < 0 || s->y < 0 || s->w <= 0 || s->h <= 0 || s->x + s->w > image->width ||
        s->y + s->h > image->height)
      return false;
    auto name = f.find("name");
    if (name != f.end()) {
      if (!name->is_string()) return false;
      s->name = name->get<std::string>();
    }
    frames.push_back(std::move(s));
  }
  *out = std::move(frames);
  return true;
}

}  // namespace

// Returns the first existing regular file, or an empty path. Passing ec makes file system errors
// count as "not found" instead of throwing.
std::filesystem::path Resources::Locate(const std::string& path, const char* const* endings) const {
  if (path.empty() || !endings) return {};
  std::error_code ec;
  for (const char* const* e = endings; *e; ++e) {
    std::filesystem::path p = root_ / (path + *e);
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

// Needs both the .png and the .json under the same path. The JSON is parsed first, so malformed
// text costs no image decoding.
SpriteSheet Resources::LoadSheet(const std::string& path) {
  const auto png = Locate(path, kPngEndings);
  const auto json = Locate(path, kJsonEndings);
  if (png.empty() || json.empty()) return {};
  const nlohmann::json doc = ParseJsonFile(json);
  if (doc.is_discarded()) return {};
  std::shared_ptr<const Image> image = DecodePng(png);
  if (!image) return {};
  SpriteSheet frames;
  if (!ParseFrames(doc, image, &frames)) return {};
  return frames;
}

MaterialPtr Resources::LoadMaterial(const std::string& path) {
  const auto json = Locate(path, kJsonEndings);
  if (json.empty()) return nullptr;
  const nlohmann::json doc = ParseJsonFile(json);
  // Also catches the discarded value, which is not an object.
  if (!doc.is_object()) return nullptr;
  auto blend = doc.find("blend");
  if (blend == doc.end() || !blend->is_string()) return nullptr;
  auto m = std::make_shared<Material>();
  m->name = path;
  const std::string b = blend->get<std::string>();
  if (b == "additive") {
    m->blend = Material::Blend::Additive;
  } else if (b == "normal") {
    m->blend = Material::Blend::Normal;
  } else {
    // An unknown blend name fails the load rather than falling back to normal.
    return nullptr;
  }
  return m;
}

ClipPtr Resources::LoadClip(const std::string& path) {
  // When both files exist, the .wav is used.
  static const char* const kClipEndings[] = {".wav", ".ogg", nullptr};
  const auto file = Locate(path, kClipEndings);
  if (file.empty()) return nullptr;
  return DecodeAudioFile(file, path);
}

// An empty file gives a non-null, empty result; null means the file was not found or could not be
// read.
BytesPtr Resources::LoadBytes(const std::string& path) {
  const auto file = Locate(path, kBytesEndings);
  if (file.empty()) return nullptr;
  std::string text;
  if (!ReadWholeFile(file, &text)) return nullptr;
  return std::make_shared<const Bytes>(text.begin(), text.end());
}

std::shared_ptr<Image> DecodePng(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) return nullptr;
  // RGBA32 means the bytes lie in memory as R, G, B, A whatever the machine's byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return nullptr;
  auto img = std::make_shared<Image>();
  img->width = rgba->w;
  img->height = rgba->h;
  img->rgba.resize(std::size_t(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  // Surface rows may be padded, so pitch can exceed w * 4. Copying row by row drops the padding
  // and leaves the tightly packed layout that EncodePng checks for.
  for (int y = 0; y < rgba->h; ++y) {
    std::copy_n(src + std::size_t(y) * rgba->pitch, std::size_t(rgba->w) * 4,
                img->rgba.data() + std::size_t(y) * rgba->w * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  img->id = g_nextImageId.fetch_add(1);
  return img;
}

std::shared_ptr<Image> MakeImage(int width, int height, std::vector<std::uint8_t> rgba) {
  // The sign tests come first because a negative size would turn into a huge value in the unsigned
  // product.
  if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * height * 4) return nullptr;
  auto img = std::make_shared<Image>();
  img->width = width;
  img->height = height;
  img->rgba = std::move(rgba);
  img->id = g_nextImageId.fetch_add(1);
  return img;
}

bool EncodePng(const Image& image, const std::filesystem::path& file) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != std::size_t(image.width) * image.height * 4)
    return false;
  // The surface borrows the image's pixels without copying them, so the image must outlive it, and
  // SDL_FreeSurface leaves the buffer alone. The size check above keeps SDL from reading past the
  // end of that buffer.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32,
      image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace platform
