#pragma once
// Words baked into frames, rendered with SDL2_ttf and the CJK font of the build.
#include <string>

#include "common/raster.h"

namespace ztool {

// Opens the font once; false when it cannot be read (text then renders as nothing).
bool InitText(const std::string& fontPath);
void ShutdownText();

// Renders `utf8` (lines split at '\n') as large as fits in maxW x maxH, starting from
// `sizeHint` pixels and shrinking, with a 1-pixel outline when outline.a > 0.
Canvas RenderText(const std::string& utf8, int maxW, int maxH, int sizeHint, Rgba color, Rgba outline);

}  // namespace ztool
