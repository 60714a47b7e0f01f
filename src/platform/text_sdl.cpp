/*
 * Turns strings into SDL textures and keeps them for reuse across frames. Get looks up a texture
 * by text, pixel size and alignment, and on a miss renders one with a font that Font opens once
 * per size. EndFrame advances the frame counter that Get stamps on entries, and drops those left
 * unused too long.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "platform/render_text.h"

namespace platform::render {

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)) {
  ttfStarted_ = TTF_Init() == 0;
}

TextCache::~TextCache() {
  // Textures belong to the renderer, so the cache must be destroyed while the renderer still
  // exists.
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
  for (auto& [size, f] : fonts_) {
    if (f) TTF_CloseFont(f);
  }
  // Quit comes after the fonts are closed, and only if TTF_Init succeeded.
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize) {
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  // A font that fails to open stays null, so the file is not retried every frame.
  TTF_Font* f = ttfStarted_ ? TTF_OpenFont(fontPath_.c_str(), pixelSize) : nullptr;
  fonts_[pixelSize] = f;
  return f;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize,
                                       TextLabelWidget::Align align) {
  if (text.empty() || pixelSize <= 0) return nullptr;
  auto key = std::make_tuple(text, pixelSize, static_cast<int>(align));
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  Entry e;
  e.lastUsed = frame_;
  if (TTF_Font* font = Font(pixelSize)) {
    // Alignment is state of the font, which labels of one size share, so it is set before each
    // render.
    TTF_SetFontWrappedAlign(font, align == TextLabelWidget::Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextLabelWidget::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                           : TTF_WRAPPED_ALIGN_LEFT);
    // Wrap length 0 breaks lines at the text's own line breaks only.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (s) {
      e.texture = SDL_CreateTextureFromSurface(renderer_, s);
      e.width = s->w;
      e.height = s->h;
      SDL_FreeSurface(s);
      if (e.texture) {
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
      }
    }
  }
  // A failed render is stored too, with a null texture, so later calls return null without
  // rendering again.
  auto& stored = entries_.emplace(std::move(key), e).first->second;
  return stored.texture ? &stored : nullptr;
}

void TextCache::EndFrame(std::uint64_t keepFrames) {
  ++frame_;
  if (frame_ % 60 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With keepFrames 100, an entry last used at frame 10 survives the sweep at 60 (age 50) and
    // goes at 120 (age 110).
    if (frame_ - it->second.lastUsed > keepFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::render
