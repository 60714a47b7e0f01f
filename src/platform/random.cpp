#include "platform/random.h"

namespace platform {

// Seeding: the four state words come from the seed by the recurrence
// s[i] = 1812433253 * (s[i-1] ^ (s[i-1] >> 30)) + i, starting with s[0] = seed.
void Random::Seed(std::int32_t seed) {
  std::uint32_t x = static_cast<std::uint32_t>(seed);
  s_[0] = x;
  for (std::uint32_t i = 1; i < 4; ++i) {
    x = 1812433253u * (x ^ (x >> 30)) + i;
    s_[i] = x;
  }
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // xorshift needs a non-zero state
}

// xorshift128 (Marsaglia): t = x ^ (x << 11); x,y,z = y,z,w; w = w ^ (w >> 19) ^ t ^ (t >> 8).
std::uint32_t Random::NextU32() {
  std::uint32_t t = s_[0] ^ (s_[0] << 11);
  s_[0] = s_[1];
  s_[1] = s_[2];
  s_[2] = s_[3];
  s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
  return s_[3];
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const std::uint64_t span = std::uint64_t(std::int64_t(max) - std::int64_t(min));
  return int(std::int64_t(min) + std::int64_t(NextU32() % span));
}

float Random::Value() {
  // 23 bits of the draw over 2^23 - 1, so both 0 and 1 can come out.
  return float(NextU32() & 0x7FFFFFu) / float(0x7FFFFF);
}

float Random::Range(float min, float max) {
  const float v = Value();
  const float r = min + (max - min) * v;
  // Rounding of the product may step one ulp outside; the bounds are part of the contract.
  const float lo = min < max ? min : max;
  const float hi = min < max ? max : min;
  return r < lo ? lo : (r > hi ? hi : r);
}

}  // namespace platform
