#pragma once
// Text labels for the renderer: UTF-8 text rendered with SDL2_ttf into textures, kept by
// content so that a label that does not change costs one copy per frame.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/ui.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform::render {

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, std::string fontPath);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };
  // White text (coloured when drawn) of `pixelSize`, lines aligned as asked; null when the
  // font is missing or the text renders to nothing.
  const Entry* Get(const std::string& text, int pixelSize, TextLabelWidget::Align align);
  // Drops the textures of texts not asked for during the last `keepFrames` frames.
  void EndFrame(std::uint64_t keepFrames = 300);
  std::size_t size() const { return entries_.size(); }

 private:
  TTF_Font* Font(int pixelSize);

  SDL_Renderer* renderer_;
  std::string fontPath_;
  bool ttfStarted_ = false;
  std::uint64_t frame_ = 0;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, int>, Entry> entries_;
};

}  // namespace platform::render
