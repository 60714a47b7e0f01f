// Sorting layers: all pool sprites share one layer, so the sorting order alone decides
// which covers which. Order = layer base + slot mod 100; shots and bullets sort by their
// spawn serial so that newer ones cover older ones.
#include "objects/draw_detail.h"
#include "screens/screens_state.h"
#include "stage/stage_state.h"

using namespace g::objects_detail;

namespace g {

namespace {

// Both ends belong to the range: In(14, 7, 14) is true.
bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The bases lie 100 apart because the caller adds a slot remainder of 0 to 99, so an enemy with
// base 500 ends at 599 at most and stays under base 600. GZAKO48 is tested last and by gr itself,
// so it overrides whatever Getg() selected.
int EnemyBase(const Obje& o) {
  int base = 600;
  switch (o.Getg()) {
    case GZAKO02: base = 500; break;
    case GZAKO07: base = 400; break;
    case GZAKO15: base = 300; break;
    case GZAKO21: base = 200; break;
    case GZAKO28: base = 100; break;
    case GZAKO39: base = 0; break;
    default: break;
  }
  if (o.gr == GZAKO48) base = 1500;
  return base;
}

// Band of an enemy bullet; a few songs lift some bullets over the others.
int BulletBand(const Obje& o) {
  const int s = presentstage10;
  const int t = stagetimemetero;
  const int gr = o.gr;
  const int c = o.color;
  // The first match wins, so the song rules must stand before the general 58 and 60.
  // SetOrderDannmaku turns a band into 200 orders: 58 gives 5801 to 6000, 60 gives 6001 to 6200
  // and 62 gives 6201 to 6400, before the slot remainder is added.
  if (gr == kBulletBand + 2 && c == 0 && s == 8 && t >= 6500) return 62;
  if ((gr == kBulletBand + 2 || gr == kBulletBand + 5) && c == 0 && s == 17) return 62;
  if ((gr == kBulletBand + 2 || gr == kBulletBand + 5) && c == 0 && s == 28) return 62;
  if ((gr == kBulletBand + 3 || gr == kBulletBand + 6) && s == 30) return 57;
  if (gr == kBulletBand + 3 && c == 1 && s == 33) return 62;
  if (gr == kBulletBand + 5 && c == 0 && s == 33) return 64;
  if (gr == kBulletBand + 2 && c == 0 && s == 18) return 62;
  if (c == 0 && s == 21) return 62;
  if (gr == kBulletBand + 6 && c == 1 && s == 8 && t >= 6000) return 62;
  if (gr == kBulletBand + 1 || gr == kBulletBand + 3 || gr == kBulletBand + 6 || gr == kBulletBand + 8) return 58;
  return 60;
}

// Every screen and the stage. Returns true with the order when a rule matched.
bool TableA(const Obje& o, int slot100, int* order) {
  const int c = o.color;
  // Tested before all else, so these window slots end between -1000 and -901, below the lowest
  // base of TableB.
  if (MenuFlag == 11 && o.thisnum >= W(120)) { *order = -1000 + slot100; return true; }
  if (o.gr == GOPTION) { *order = 3000 + slot100; return true; }
  if (o.gr == GJSHOT && c == 8) { *order = 3200 + slot100; return true; }
  // Sorted by spawn serial into 3101 to 3200, without the slot remainder. Colors 7 and 9 are left
  // out here and get 3700 from TableE in the stage.
  if (o.gr == GJSHOT && c != 7 && c != 9) { *order = o.SetOrderjshot(31); return true; }
  if (o.gr == GTROPHY || o.gr == GTROPHYEN) { *order = (c == 39 ? 16200 : 16300) + slot100; return true; }
  if (o.gr == GTAMA && MenuFlag == 8) { *order = 16400 + slot100; return true; }
  return false;
}

// The loading screen: anything unmatched stays at base 0.
int TableB(const Obje& o) {
  const int c = o.color;
  // Up to 99 this sprite lies under the GCHARA and GCHARABOSS sprites; from 100 on it covers them.
  if (o.gr == GOTOGE && c == 20) return menutimemeter <= 99 ? 3000 : 15000;
  if (o.gr == GCHARABOSS) return c == 18 ? 8000 : 12000;
  if (o.gr == GOTOGE && c == 19) return 15000;
  if (o.gr == GOTOGE && c >= 21) return 11000;
  if (o.gr == GCHARA) return 11500;
  if (o.gr == GBANNER) return 11300;
  if (o.gr == GLISTALL) return 11100;
  return 0;
}

// Everywhere but the loading screen; -1 when no rule matched.
int TableC(const Obje& o) {
  const int c = o.color;
  const bool stage = MenuFlag == 0;
  if (o.gr == GTITLEALL) {
    if (In(c, 7, 14)) return 6000;
    if (c == 15 || c == 22 || c == 23 || c == 35 || c == 50 || c == 51 || c == 52) return 13000;
    if (c == 40) return 14000;
    if (In(c, 41, 48)) return 15000;
    if (c == 49) return 15500;
    return 5000;
  }
  if (o.gr == GSHOP || o.gr == GSTAGESELECTBACK) return -1000;
  if (o.gr == GBONUSBACK) return stage ? 14000 : 3000;
  if (o.gr == GSERIFU) return 14000;
  // A GBOMB that matches none of these falls through to -1, so the stage then sorts it in TableE
  // and a menu gives it 16000 in TableD.
  if (o.gr == GBOMB) {
    if (MenuFlag == 8) return 17000;
    if (c == 192) return 5000;
    if (c == 11 && stage) return 3000;
    if (In(c, 160, 191) && stage) return 15000;
  }
  // -1 can mean "no match" because no rule above uses it as a base; -1000 is a real result.
  return -1;
}

int TableD(const Obje& o) {
  const int c = o.color;
  const int m = MenuFlag;
  switch (o.gr) {
    case GWINDOWALL:
      if (In(c, 51, 53)) return 15000;
      if (c == 6 && (m == 1 || m == 2)) return 13900;
      // A test on the slot, not the color, so it must come before the color rules that follow.
      if (o.thisnum == W(109) && m == 2) return 14000;
      if (c == 68) return 15700;
      if (c == 5) return 15300;
      return 10000;
    case GSONGLIST:
      return o.thisnum == W(120) ? 15500 : 13000;
    case GLISTALL:
      if (In(c, 57, 59)) return 14000;
      if (c == 60 || c == 61) return m == 10 ? 15600 : 1100;
      if (c == 92 || c == 95 || In(c, 99, 109)) return 15500;
      if (c == 93 || c == 94 || In(c, 96, 98) || In(c, 110, 112)) return 15600;
      if (In(c, 12, 32) && (m == 8 || m == 10)) return 15500;
      return 11000;
    case GDIFNUM:
      if (m == 8 || m == 10) return 15500;
      // On this menu the enlarged numbers get 500 more than the others and so cover them.
      if (m == 2 && o.sx >= 0.6f && o.sy >= 0.6f) return 12500;
      return 12000;
    case GBOMB:
      return 16000;
    case GCHARA:
      return c == 7 ? 8000 : (c == 8 ? 7000 : 9000);
    case GCHARABOSS:
      return 9000;
    default:
      return 11000;
  }
}

// The stage (also while paused). Returns the whole order.
int TableE(const Obje& o, int slot100) {
  const int c = o.color;
  const int gr = o.gr;
  // Sheet rules come before type rules, so a coin of type TITEM is found by its sheet and lands at
  // 3300. A GWINDOWALL sprite without a match in its block goes on to the slot and type rules near
  // the end.
  auto base = [&](int b) { return b + slot100; };
  if (gr == GCHARA) return base(14500);
  if (gr == GWINDOWALL) {
    if (o.thisnum == W(123) || o.thisnum == W(124)) return base(16000);
    if (c == 68) return base(16000);
    if (In(c, 7, 10)) return base(13000);
    if (o.thisnum == W(119)) return base(15000);
  }
  if (gr == GJIKI) return base(4000);
  if (gr == GBUKI) return base(900);
  if (gr == GSHOTFIRE) return base(4000);
  if (gr == GBACK) return base(-10000);
  if (gr == GJIKIFLASH) return base(3900);
  if (gr == GCOIN) return base(3300);
  if (gr == GPOWER || gr == GHYPER || In(gr, GIRAPID, GIFLYING)) return base(4500);
  if (o.type == TBOMB) return base(c == 0 || c == 2 ? 2500 : 3700);
  if (gr == GJSHOT && (c == 7 || c == 9)) return base(3700);
  if (o.type == TTEKI) return base(EnemyBase(o));
  if (o.type == TTAMA) {
    if (In(gr, kBulletBand + 9, kBulletBand + 12)) return base(-1000);  // lasers lie under all
    if (In(gr, kBulletBand + 13, kBulletBand + 16)) return base(5500);
    // The band already holds the serial order; the slot remainder is added on top of it.
    return o.SetOrderDannmaku(BulletBand(o));
  }
  // Must precede the next rule, which would catch GOTOGE windows as well.
  if (gr == GOTOGE && o.type == TWINDOW) return base(c == 200 ? 12500 : 10500);
  if (gr == GOTOGE) return base(c == 2 ? 11000 : 12000);
  if (In(o.thisnum, W(43), W(47))) return base(12500);
  if (o.type == TWINDOW) return base(10000);
  if (o.type == TBLOCK) return base(-5000);
  return base(0);
}

}  // namespace

}  // namespace g

// The newest shot holds the serial jshotorderp - 1, so with addorder 31 it gets 3100 + 100 - 1 =
// 3199, and the one 99 spawns back gets 3101. At 100 spawns back the remainder is 0 again and the
// order jumps to 3200.
int Obje::SetOrderjshot(int addorder) const {
  return addorder * 100 + 100 - ((g::jshotorderp - order) % 100);
}

// Works like SetOrderjshot but cycles after 200 spawns, so one band covers two hundreds: band 60
// gives the newest bullet 6199.
int Obje::SetOrderDannmaku(int addorder) const {
  return addorder * 100 + 200 - ((g::dannmakuorderp - order) % 200);
}

// Uses the slot and not the spawn serial: slot 1234 with ord 5 gives 34 + 500 = 534.
int Obje::SetOrder(int ord) const { return thisnum % 100 + ord * 100; }

// TableA is asked first. If it has no rule, the loading screen (MenuFlag 11) uses TableB;
// elsewhere TableC comes next, and what it leaves goes to TableD in menus or TableE in the stage.
// Slots that are 100 apart and share a base get equal orders.
void Obje::SetSprOrder() {
  using namespace g;
  const int slot100 = thisnum % 100;
  int result = slot100;
  if (!TableA(*this, slot100, &result)) {
    if (MenuFlag == 11) {
      result = TableB(*this) + slot100;
    } else {
      const int c = TableC(*this);
      if (c != -1) result = c + slot100;
      else if (MenuFlag != 0) result = TableD(*this) + slot100;
      else result = TableE(*this, slot100);
    }
  }
  Renderer(thisnum).sortingOrder = result;
}
