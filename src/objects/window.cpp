// Window sprites: placement, the menu flush, and numbers laid out one sprite per digit.
#include <cstdint>

#include "core/core_state.h"
#include "objects/objects.h"
#include "objects/sprite_access.h"
#include "screens/screens_state.h"

using g::objects_detail::Hide;
using g::objects_detail::InPool;

namespace g {

namespace {

// Digit n is placed with color frameBase + n; size is read only when scaled is true.
struct DigitStyle {
  int gr;
  int frameBase;
  bool scaled;
  float size;
};

// Counts the powers of ten not above num, so 0 and negative values count as one digit. p is 64-bit
// because a ten-digit num takes it to 10000000000, past the int range.
int CountDigits(int num) {
  int d = 1;
  for (std::int64_t p = 10; p <= num; p *= 10) ++d;
  return d;
}

std::int64_t Pow10(int e) {
  std::int64_t p = 1;
  while (e-- > 0) p *= 10;
  return p;
}

void PlaceDigit(int slot, const DigitStyle& st, int digit, float x, float y) {
  if (!InPool(slot)) return;
  SetObjeWindow(slot, st.gr, st.frameBase + digit, x, y);
  if (st.scaled) SetObjeScale(slot, st.size, st.size);
}

// Frees the reserved cells, then places the digits from the most significant one. Returns
// the number of digits placed. `shiftHigh` moves every digit but the last two left.
int LayOut(int num, int startspr, float spx, float spy, int haba, int maxketa, bool right,
           const DigitStyle& st, int shiftHigh = 0) {
  // Freeing the whole reserved run first drops leftover digits: when 99 follows 100, the third
  // cell stays at onflag 0, which lets MenuDraw hide it.
  for (int k = 0; k < maxketa; ++k) {
    if (InPool(startspr + k)) obje[startspr + k].onflag = 0;
  }
  const int d = CountDigits(num);
  // Right alignment skips the unused cells: 123 in 5 cells of 24 starts at spx + 48 and ends at
  // spx + 96. maxketa has to be at least the digit count.
  const float base = right ? spx + float((maxketa - d) * haba) : spx;
  for (int k = 0; k < d; ++k) {
    // For 507 the divisors 100, 10 and 1 give 5, 0 and 7.
    const int digit = int((std::int64_t(num) / Pow10(d - 1 - k)) % 10);
    float x = base + float(k * haba);
    if (k < d - 2) x -= float(shiftHigh);
    PlaceDigit(startspr + k, st, digit, x, spy);
  }
  return d;
}

bool InWindowSlots(int slot) { return slot >= SPR2D_WINDOW && slot < MAX_WINDOW; }

}  // namespace

// sx and sy keep their values from the slot's earlier use, so a caller that needs a size calls
// SetObjeScale as well.
void SetObjeWindow(int num, int gr, int color, float px, float py) {
  if (!InPool(num)) return;
  Obje& o = obje[num];
  o.onflag = 1;
  o.data = 0;
  o.type = TWINDOW;
  o.color = color;
  o.gr = gr;
  o.px = px;
  o.py = py;
  o.childnum = 0;
  o.parent = -1;
  o.thisnum = num;
  o.frametimemeter = timemeterall;
}

void SetObjeScale(int num, float ssx, float ssy) {
  if (!InPool(num)) return;
  obje[num].sx = ssx;
  obje[num].sy = ssy;
}

void MenuDraw() {
  for (int i = SPR2D_WINDOW; i < MAX_WINDOW; ++i) {
    Obje& o = obje[i];
    if ((o.onflag == 0 || o.onflag == 2) && o.onflagback == 1) Hide(i);
    // A slot at 3 is left as it is, neither hidden above nor drawn here.
    if (o.onflag != 0 && o.onflag != 2 && o.onflag != 3) o.DrawFinal();
  }
}

void DrawNumber(int num, int startspr, float spx, float spy, int haba, int maxketa) {
  LayOut(num, startspr, spx, spy, haba, maxketa, false, DigitStyle{GFONTALL, 0, false, 1});
}

void DrawNumber(int num, int startspr, float spx, float spy) {
  DrawNumber(num, startspr, spx, spy, 24, 9);
}

void DrawNumberR(int num, int startspr, float spx, float spy, int haba, int maxketa) {
  LayOut(num, startspr, spx, spy, haba, maxketa, true, DigitStyle{GFONTALL, 0, false, 1});
}

void DrawNumberRW(int num, int startspr, float spx, float spy, int haba, int maxketa,
                  float size) {
  // The bonus run shows its own digit faces.
  const int frameBase = MenuFlag == 4 ? 112 : 80;
  LayOut(num, startspr, spx, spy, haba, maxketa, true, DigitStyle{GDIFNUM, frameBase, true, size});
  const int mark = startspr + 9;
  // The unit sign sits ten cells on; it is placed only where it stays a window sprite.
  if (maxketa >= 3 && startspr < SPR2D_WINDOW + 100 && InWindowSlots(mark)) {
    SetObjeWindow(mark, GDIFNUM, 123, spx + float(9 * haba + 9), spy);
    SetObjeScale(mark, size, size);
  }
}

void DrawNumberRWS(int num, int startspr, float spx, float spy, int haba, int maxketa,
                   float size) {
  // With haba 25 and maxketa 6, 1234 puts its digits at spx + 42, 67, 100 and 125: the first two
  // move 8 left, and the point lands in the gap at spx + 82.
  LayOut(num, startspr, spx, spy, haba, maxketa, true, DigitStyle{GDIFNUM, 80, true, size},
         (8 * haba) / 25);
  const int point = startspr + 6;
  if (!InPool(point)) return;
  // Below 100 no digit stands left of the last two, so a point from an earlier, larger value is
  // removed.
  if (num >= 100) {
    SetObjeWindow(point, GDIFNUM, 124, spx + float(3 * haba + (7 * haba) / 25), spy);
    SetObjeScale(point, size, size);
  } else {
    obje[point].Delete();
  }
}

}  // namespace g
