#pragma once
// Presents the scene: every shown sprite through the enabled cameras, then the UI text
// labels over them. The game screen is 1280 x 720 game pixels; a window shows it at its
// own size with the aspect kept.
//
// Sprites: drawn when the object is shown in the hierarchy, its renderer enabled, its
// sprite set and its alpha above 0; in ascending sorting order, ties in creation order;
// the colour (clamped to 0..1) multiplies the texture; the additive material adds.
// Cameras draw in ascending depth (ties in creation order), each over the picture of the
// ones before; the frame starts black.
// Text: every shown UI object with a text label (or an input field, in its label's style)
// after the sprites; lines break at line breaks only, aligned in the rectangle's width,
// the first line hanging from the rectangle's top edge; display pixels times 1.4.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"

struct SDL_Window;

namespace platform {

// A rectangle in window coordinates (pixels from the top left).
struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct FrameImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;   // rows top to bottom
  // Pixel at (x, y), y from the top.
  const std::uint8_t* at(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws the scene into the 1280 x 720 frame (and presents it in a window).
  virtual void Render(const Scene& scene) = 0;
  // Reads back the last rendered frame at 1280 x 720.
  virtual bool ReadFrame(FrameImage* out) = 0;
  bool Screenshot(const std::filesystem::path& file);
  virtual std::string description() const = 0;   // e.g. "opengl offscreen (offscreen, llvmpipe ...)"
  // The SDL window the frame is shown in (offscreen: a hidden one), for event handling.
  virtual SDL_Window* window() const { return nullptr; }
  // Where the 1280 x 720 frame sits inside the window, letterboxed with its aspect kept;
  // pointer positions inside it map onto the 914 x 514 display.
  virtual ViewRect viewport() const { return {}; }
};

enum class RenderTarget { Window, Offscreen };

// SDL2's renderer on its OpenGL backend, in a window (914 x 514, resizable) or offscreen
// through SDL's offscreen video driver (EGL with Mesa). Falls back to GLES 2, then to SDL's
// software renderer when no OpenGL context can be made; SDL_RENDER_DRIVER picks one first.
// Null, with the reason in `error`, when none works.
std::unique_ptr<Renderer> CreateRenderer(RenderTarget target, std::string* error);

// Pending OS input for the engine loop, from the window created by CreateRenderer.
// Returns false when the window was closed.
bool PollWindowEvents();

}  // namespace platform
