#pragma once
// The one seedable generator of the game. Algorithm: xorshift128 over four 32-bit words,
// seeded by the 1812433253 multiplier chain from a 32-bit seed, as documented in random.cpp.
// Integer draws give min <= v < max (min when max <= min), as the draw modulo the span;
// float draws min <= v <= max (between the two when max < min), from 23 bits of a draw.
// Each draw over a non-empty range, integer or float, consumes one step of the generator.
#include <cstdint>

namespace platform {

class Random {
 public:
  virtual ~Random() = default;
  virtual void Seed(std::int32_t seed);
  virtual int Range(int min, int max);
  virtual float Range(float min, float max);
  virtual float Value();   // 0 <= v <= 1

 protected:
  std::uint32_t NextU32();
  std::uint32_t s_[4] = {0x075BCD15u, 0x159A55E5u, 0x1F123BB5u, 0x05491333u};
};

}  // namespace platform
