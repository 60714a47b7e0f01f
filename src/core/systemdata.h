#pragma once
// The settings record: volumes, speeds, judge settings and trophies.
#include <array>

#include "core/constants.h"

namespace systemdata {

inline int bgmvol = 0;
inline int sevol = 0;
inline int voicevol = 0;
inline int tapvol = 0;
inline int movespeed = 0;
inline int notesspeed = 0;
inline int judgetiming = 0;
inline int judgeline = 0;
// Trophies earned (saved) and conditions met at the last check (not saved).
inline std::array<int, g::MAX_TORO> toro{};
inline std::array<bool, g::MAX_TORO> toroj{};

void ResetDefaults();

}  // namespace systemdata
