#pragma once
// The stage record: one record of a stage file, one object the stage will place.
#include <array>

#include "core/constants.h"

class Monos {
 public:
  int onflag = 0;
  int type = 0;
  int movetype = 0;
  int shottype = 0;
  int gr = 0;
  int color = 0;
  float px = 0;
  float py = 0;
  int number = 0;
  int parent = -1;
  std::array<int, g::MAX_INPUTNUM> inputdata{};
  std::array<int, g::MAX_INPUTTOGGLE> inputtoggle{};
};

namespace g {

// The stage records; record n becomes pool object n when the stage starts.
inline std::array<Monos, MAX_SPR2D> mono{};

// Every record as made at start-up: all fields 0, parent -1.
inline void ResetMonos() { mono.fill(Monos{}); }

}  // namespace g
