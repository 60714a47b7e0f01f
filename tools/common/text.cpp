/*
 * Renders UTF-8 lines into a canvas with SDL_ttf, trying smaller font sizes until the text fits
 * its box. InitText must come first, as it sets the font path and g_ready; without it RenderText
 * returns a transparent canvas. Opened sizes stay in a file-level map with no lock, so calls
 * belong on one thread.
 */
#include "common/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

namespace ztool {

namespace {
std::string g_fontPath;
std::map<int, TTF_Font*> g_fonts;
bool g_ready = false;

TTF_Font* FontOfSize(int size) {
  auto it = g_fonts.find(size);
  if (it != g_fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(g_fontPath.c_str(), size);
  if (f) TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
  // A failed open is cached as null too, so that size is not tried again and callers must check
  // the result.
  g_fonts[size] = f;
  return f;
}

std::vector<std::string> SplitLines(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  std::string line;
  while (std::getline(ss, line, '\n')) out.push_back(line);
  if (out.empty()) out.push_back("");
  return out;
}

bool Measure(TTF_Font* f, const std::vector<std::string>& lines, int& w, int& h) {
  w = 0;
  h = 0;
  for (const auto& l : lines) {
    int lw = 0, lh = 0;
    // An empty line has no width but still adds a line skip to the height, so blank lines keep
    // their space.
    if (!l.empty() && TTF_SizeUTF8(f, l.c_str(), &lw, &lh) != 0) return false;
    w = std::max(w, lw);
    h += TTF_FontLineSkip(f);
  }
  return true;
}

// Draws the coverage of an RGBA32 glyph surface in one colour.
void BlitCoverage(Canvas& dst, SDL_Surface* rgba, int x, int y, Rgba tint) {
  for (int yy = 0; yy < rgba->h; ++yy) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + yy * rgba->pitch;
    for (int xx = 0; xx < rgba->w; ++xx) {
      const std::uint8_t a = row[xx * 4 + 3];
      // Coverage scales the tint's alpha and so keeps glyph edges soft: 128 with a tint alpha of
      // 200 gives 100.
      if (a) dst.Blend(x + xx, y + yy, {tint.r, tint.g, tint.b, std::uint8_t(a * tint.a / 255)});
    }
  }
}
}  // namespace

bool InitText(const std::string& fontPath) {
  if (g_ready) return true;
  if (TTF_Init() != 0) return false;
  g_fontPath = fontPath;
  // Opening one size up front shows at once whether the font file can be used.
  g_ready = FontOfSize(16) != nullptr;
  return g_ready;
}

void ShutdownText() {
  // Fonts have to be closed while SDL_ttf is still running, so TTF_Quit comes last.
  for (auto& [size, f] : g_fonts)
    if (f) TTF_CloseFont(f);
  g_fonts.clear();
  if (g_ready) TTF_Quit();
  g_ready = false;
}

Canvas RenderText(const std::string& utf8, int maxW, int maxH, int sizeHint, Rgba color, Rgba outline) {
  const auto lines = SplitLines(utf8);
  Canvas out(std::max(1, maxW), std::max(1, maxH));
  if (!g_ready || utf8.empty()) return out;
  const int pad = outline.a ? 2 : 0;
  int size = std::max(6, sizeHint);
  TTF_Font* f = nullptr;
  int w = 0, h = 0;
  // From 20 the sizes go 20, 18, 16, 14, 12, 11 and then down by one to 6. If none fits, f still
  // holds the last font tried and the text is drawn with it, cut at the canvas edge.
  for (; size >= 6; size = size > 12 ? size * 9 / 10 : size - 1) {
    f = FontOfSize(size);
    if (f && Measure(f, lines, w, h) && w + pad <= maxW && h + pad <= maxH) break;
  }
  if (!f) return out;
  const int skip = TTF_FontLineSkip(f);
  int y = (maxH - h) / 2;
  const SDL_Color white{255, 255, 255, 255};
  for (const auto& l : lines) {
    if (!l.empty()) {
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, l.c_str(), white)) {
        const int x = (maxW - s->w) / 2;
        // One conversion serves the eight outline copies and the line itself.
        if (SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0)) {
          SDL_LockSurface(conv);
          // The shifted copies go down first so that the text itself lies on top of them.
          if (outline.a)
            for (int oy = -1; oy <= 1; ++oy)
              for (int ox = -1; ox <= 1; ++ox)
                if (ox || oy) BlitCoverage(out, conv, x + ox, y + oy, outline);
          BlitCoverage(out, conv, x, y, color);
          SDL_UnlockSurface(conv);
          SDL_FreeSurface(conv);
        }
        SDL_FreeSurface(s);
      }
    }
    y += skip;
  }
  return out;
}

}  // namespace ztool
