#pragma once
// Helpers shared by the stage routines.
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/constants.h"
#include "platform/types.h"

namespace g::stage_detail {

// Little-endian 32-bit reader over a loaded asset. It never reads past the end: callers ask
// how many whole integers remain before they read.
class LeReader {
 public:
  explicit LeReader(const platform::Bytes* bytes) : bytes_(bytes) {}
  std::size_t IntsLeft() const {
    if (!bytes_ || pos_ >= bytes_->size()) return 0;
    return (bytes_->size() - pos_) / 4;
  }
  std::int32_t Int() {
    if (IntsLeft() == 0) return 0;
    const std::uint8_t* p = bytes_->data() + pos_;
    pos_ += 4;
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
  }

 private:
  const platform::Bytes* bytes_;
  std::size_t pos_ = 0;
};

// int(x), truncating toward zero, for the tempo formulas: within the int range it is the
// plain conversion; a value past it stays at its bound and NaN gives 0, so no value of a
// song header reaches an undefined conversion.
inline int TruncInt(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return INT_MAX;
  if (x <= -2147483648.0) return INT_MIN;
  return int(x);
}

// The song of the running stage, or -1 when g::presentstage names none.
inline int RunningSong(int presentstage) {
  const int s = presentstage / 10;
  return s >= 0 && s < maxsong ? s : -1;
}

// The track of song `song`: loaded with the stage and started by its start, which finds it
// already on the music channel by this same path.
inline std::string StageMusicPath(int song) { return "sound/bgm/song" + std::to_string(song); }

}  // namespace g::stage_detail
