#pragma once
// Shooter play: the ship, shots, enemies, hits and sweeps. The per-object routines are
// members of Obje (objects/obje.h) defined in this folder.
#include "shooter/shooter_state.h"

namespace g {

// The end-of-song sweep: bullets turn to coins, enemies and blocks are destroyed.
void Endbaku();

}  // namespace g
