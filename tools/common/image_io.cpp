/*
 * Moves canvases to and from PNG files through SDL_image, with an RGBA32 surface as the step
 * between. That format has the canvas's own byte order, so no channels need swapping.
 */
#include "common/image_io.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace ztool {

bool WritePng(const Canvas& c, const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // The surface borrows the canvas pixels instead of copying them, so the canvas must outlive it,
  // and freeing the surface leaves them alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(c.data()), c.width(),
                                                      c.height(), 32, c.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

Canvas ReadPng(const std::filesystem::path& file) {
  SDL_Surface* s = IMG_Load(file.string().c_str());
  if (!s) return {};
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!conv) return {};
  Canvas out(conv->w, conv->h);
  SDL_LockSurface(conv);
  // Rows are copied one at a time because a surface's pitch may exceed w * 4, while canvas rows
  // have no padding.
  for (int y = 0; y < conv->h; ++y)
    std::memcpy(out.data() + std::size_t(y) * conv->w * 4, static_cast<const std::uint8_t*>(conv->pixels) + y * conv->pitch,
                std::size_t(conv->w) * 4);
  SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
  return out;
}

}  // namespace ztool
