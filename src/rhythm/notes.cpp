#include "core/g.h"
#include "objects/obje.h"
#include "sound/sound.h"

// Notes fall towards the judgement line; judging a note removes it.

void Obje::MoveOto() {
  py += g::osp * 15.0f;
}

void Obje::OtoHann(int line) {
  if (line < 0 || line >= 7) return;
  g::hannteimeter = 0;
  Delete();
}

void Obje::OtoHanntap(int hs) {
  (void)hs;
  g::hannteimeter = 0;
  Delete();
}
