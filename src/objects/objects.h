#pragma once
// Routines of `g` for the object pool: lifecycle of the whole pool, the pixel-to-world
// mapping, spawning, the sprite flushes, window sprites and digits.
#include "objects/obje.h"
#include "objects/objects_state.h"

namespace platform {
class SceneObject;
}

namespace g {

// --- Pool -------------------------------------------------------------------------------
// Clones the sprite template into the 1346 pool sprites ("spr2d" + slot, at the template's
// position and rotation, hidden), fills g::renderer, hides the template and makes every
// pool object fresh. The start-up calls it once.
void CreateSpritePool(platform::SceneObject& tmpl);
// Frees every pool object and hides its sprite; loop slots are also zeroed.
void DelObjeAll();

// Game pixels (1280 x 720, y down) to world units (y up).
float repx(float px);
float repy(float py);
// Angle in degrees from the player ship to (px, py), in game pixels (90 is below the ship).
float ToJiki(float px, float py);

// --- Spawning ---------------------------------------------------------------------------
// Moves the loop-slot cursor on by one, 699 wrapping to 0.
void ObjePointerAdd();
// The allocation protocol: the first free loop slot from the cursor (the cursor stays on
// it), or -1 after 700 tries without one.
int TakeLoopSlot();
float SetStageSpeed();
void SetObje(int num);
void SetObjeInit(int num);
void FixBlockPosition(int num);
void SetObjej(int num);
void SetObjeChild(int num);
void SetTBukiAll();
void SetObjeShot(int num, int pc, float kakudo, float spx, float spy, int addspeed, int pp);
void SetObjeShot(int num, int pc, float kakudo, int pp);
void SetOto(int color, float size, float spx, float spy, int sgr);
void SetObjeOto(int num, int sgr, float spx, float spy);
void SetObjeItem(int num, int parentnum, int sgr);
void SetObjeCoin(int num, int parentnum);
void SetObjeBomb(int num, int parentnum);
void SetObjeMissileBomb(int num, int parentnum);
void SetObjetbuki(int num, int parentnum);
void SetObjejshot(int num);

// --- Drawing ----------------------------------------------------------------------------
// The stage's sprite flush over all 1346 slots.
void DrawObjeAll();
// The sprite flush of the window slots, after each menu tick and in the pause tick.
void MenuDraw();

// --- Window sprites and digits ------------------------------------------------------------
void SetObjeWindow(int num, int gr, int color, float px, float py);
void SetObjeScale(int num, float ssx, float ssy);
void DrawNumber(int num, int startspr, float spx, float spy, int haba, int maxketa);
void DrawNumber(int num, int startspr, float spx, float spy);
void DrawNumberR(int num, int startspr, float spx, float spy, int haba, int maxketa);
void DrawNumberRW(int num, int startspr, float spx, float spy, int haba, int maxketa,
                  float size);
void DrawNumberRWS(int num, int startspr, float spx, float spy, int haba, int maxketa,
                   float size);

}  // namespace g
