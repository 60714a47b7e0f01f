#pragma once
#include <filesystem>

#include "common/raster.h"

namespace ztool {
// Writes the canvas as an RGBA PNG, creating parent folders. False on failure.
bool WritePng(const Canvas& c, const std::filesystem::path& file);
// Reads an RGBA PNG (used by the contact sheet tool). Empty canvas on failure.
Canvas ReadPng(const std::filesystem::path& file);
}  // namespace ztool
