#pragma once
// Small value types shared by every platform service.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct Vec2 {
  float x = 0, y = 0;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

// RGBA colour with float channels; 1 is full intensity.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

using Bytes = std::vector<std::uint8_t>;

}  // namespace platform
