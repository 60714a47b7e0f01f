#pragma once
// Stages: this subsystem's share of the global record `g`.
// Every field starts at its static default; ResetStageStateDefaults() restores them.
#include <array>
#include <string>

#include "platform/services.h"

namespace g {

// Song header tables
inline std::array<std::array<std::array<int, 2>, 3>, 50> scoreborder{};
inline std::array<std::array<int, 36>, 50> stbon{};
inline std::array<std::array<float, 18>, 50> stbys{};
inline std::array<int, 50> tijousety{};
inline std::array<int, 50> endstage{};
inline std::array<std::array<std::array<float, 3>, 32>, 50> stspd{};
inline std::array<int, 50> songbpm{};
inline std::array<int, 50> stagebacknum{};
// Stage records and stage-file state
inline float mspd = 2.0f;
inline float judgemeter = 0.0f;
inline platform::BytesPtr stagedata = {};
inline int presentstage = 0;
// Stage clocks and per-stage timing
inline int tspeed = 28;
inline int timemeterstage = 0;
inline int stagetimemeter = 0;
inline int stagetimemetero = 0;
inline int presentstage10 = 0;
inline int smaxlifebase = 3;
inline int loop = 1;
inline int audiostart = 0;
inline int timesa = 0;
inline float bpm = 126.0f;
// The stage-end shutter's own count (0: not armed). The pause tick counts the shared close
// counter on, so the shutter takes its count back from here on every stage tick.
inline int gameclosemeter = 0;
// Backgrounds
inline float scrollspeed = 0.0f;
inline float scrollspeedy = 0.0f;
inline float backvx = 3.0f;
inline float backvy = 0.0f;
inline int loadbackmeter = -1;
// Whole-pixel accumulators of the twelve background tiles, kept in double: at 1440000 a
// float steps by 1/8 pixel, and a slow layer would stand still.
inline std::array<double, 12> backcx{};
inline std::array<double, 12> backcy{};
// Camera shake
inline int camerayure = 0;
// Stage editor
inline platform::SceneObject* selectmask = nullptr;
inline int sprpointer = -1;
inline platform::Vec3 drugsa = {};
inline float drugx = 0.0f;
inline float drugy = 0.0f;
inline std::array<float, 6> layeralpha{};

void ResetStageStateDefaults();

}  // namespace g
