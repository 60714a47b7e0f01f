#pragma once
// The fixed-step tick and the stage pipeline, and the random routines of the game.
namespace g {

// One fixed step of 1/60 s.
void upd();
// Housekeeping of every step on every screen.
void Always();
void AlwaysInputs();
// Stage-level step: stage voices, song end, evaluation voice, stage-end shutter.
void AlwaysGame();
// Object motion of one stage step.
void MoveObjeAll();
// End-of-step housekeeping: auto-view score reset and the long-note loop sound.
void AlwaysGameEnd();

// All draw from the one shared generator. Integer draws: min <= v < max (min when equal);
// float draws: min <= v <= max. The seeded forms reseed it first, for every later draw.
int RandomNoSeedint(int min, int max);
float RandomNoSeed(float min, float max);
float RandomSeed(float min, float max, int seed);
int RandomSeedint(int min, int max, int seed);

}  // namespace g
