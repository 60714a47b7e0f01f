// Spawning: every object enters the pool through one of these routines, which overwrite
// the fields of a pre-built pool slot and end in the common initialisation.
#include <algorithm>
#include <climits>

#include "objects/objects.h"
#include "objects/sprite_access.h"
#include "stage/monos.h"
#include "stage/stage_state.h"

using g::objects_detail::InPool;
using g::objects_detail::Renderer;

namespace g {

namespace {

// The free-motion fields v .. cyl and the window of their changes.
void ClearFreeMotion(Obje& o) {
  o.v = o.a = o.w = 0;
  o.vx = o.vy = 0;
  o.ax = o.ay = 0;
  o.vw = 0;
  o.cx = o.cy = 0;
  o.cxl = o.cyl = 0;
  o.timemeter0 = o.timemeter1 = 0;
}

// Shared start of the spawners that make a fresh object: active, not a template, no record
// number, no free motion and no children.
void StartFreshSpawn(Obje& o) {
  // Fields not set here, such as the movement keys, hp and the scale, keep the values of the
  // slot's last object until the spawner or its caller writes them.
  o.onflag = 1;
  o.data = 0;
  o.number = 0;
  ClearFreeMotion(o);
  o.childnum = 0;
}

// With a parent number outside the pool, the object keeps the position already in its slot.
void PlaceAtParent(Obje& o, int parentnum) {
  if (!InPool(parentnum)) return;
  o.px = obje[parentnum].px;
  o.py = obje[parentnum].py;
}

constexpr int kLaserFirst = GSTART + 3 * MAX_LIST + 9;
constexpr int kLaserLast = GSTART + 3 * MAX_LIST + 16;

}  // namespace

void ObjePointerAdd() {
  ++objepointer;
  if (objepointer >= MAX_SPR2D_LOOP || objepointer < 0) objepointer = 0;
}

// The slot is only found, not claimed: until a spawner sets onflag, a second call returns the same
// one. Waiting objects and templates count as taken. After a failed search the cursor has gone
// full circle and stands where it began.
int TakeLoopSlot() {
  for (int tries = 0; tries < MAX_SPR2D_LOOP; ++tries) {
    if (objepointer < 0 || objepointer >= MAX_SPR2D_LOOP) objepointer = 0;
    if (obje[objepointer].onflag == 0) return objepointer;
    ObjePointerAdd();
  }
  return -1;
}

// Reads presentstage10, so that must be up to date first. On the slower songs a stored speed of
// 200 becomes 200 * 0.8 / 100 = 1.6.
float SetStageSpeed() {
  return (presentstage10 == 13 || presentstage10 == 22 || presentstage10 == 43) ? 0.8f : 1.0f;
}

// Loads the placement record with the same index as the slot. Most decimal values are stored as
// whole hundredths, so 150 becomes 1.5. Type, position and flag are adjusted after the plain copy,
// and SetObjeInit closes the routine.
void SetObje(int num) {
  if (!InPool(num)) return;
  Obje& o = obje[num];
  const Monos& m = mono[num];
  const auto& in = m.inputdata;
  const auto& tg = m.inputtoggle;
  auto hundredth = [](int v) { return float(v) / 100.0f; };

  // Set first, because SetStageSpeed and the tijou shift below both read it.
  presentstage10 = presentstage / 10;
  o.onflag = m.onflag;
  o.type = m.type;
  o.gr = m.gr;
  o.color = m.color;
  o.px = m.px;
  o.py = m.py;
  o.number = m.number;

  o.v = hundredth(in[0]);
  o.a = hundredth(in[1]);
  o.w = hundredth(in[2]);
  o.vx = hundredth(in[3]);
  o.vy = hundredth(in[4]);
  o.ax = hundredth(in[5]);
  o.ay = hundredth(in[6]);
  o.vw = hundredth(in[7]);
  o.cx = hundredth(in[8]);
  o.cy = hundredth(in[9]);
  o.cxl = hundredth(in[10]);
  o.cyl = hundredth(in[11]);
  o.timemeter0 = in[12];
  o.timemeter1 = in[13];

  o.data = tg[11];  // read before the keys: a template's first key is never aimed
  for (int k = 0; k < MAX_TIME; ++k) {
    // One key takes MAX_TIMEDATA entries, beginning with its time, angle and speed.
    const int base = 14 + MAX_TIMEDATA * k;
    // Key times are stored in tenths; a huge value from a file saturates instead of wrapping.
    o.movetime[k] = int(std::clamp<long long>(static_cast<long long>(in[base]) * 10, INT_MIN, INT_MAX));
    if (k == 0) {
      o.movew[0] = float(in[base + 1]);
      // An angle of 8000 or more is a marker for aiming at the ship, resolved once here from the
      // record's own position. Take keys 8000 and 30 with the ship at 90 degrees: a normal object
      // gets 90 and 120, while a template keeps 8000 and 30.
      if (o.movew[0] >= 8000 && o.data == 0) o.movew[0] = ToJiki(o.px, o.py);
    } else if (o.movew[0] < 8000) {
      // Later keys are relative to the first key's angle, also after it was aimed.
      o.movew[k] = o.movew[0] + float(in[base + 1]);
    } else {
      o.movew[k] = float(in[base + 1]);
    }
    o.movev[k] = hundredth(in[base + 2]);
  }

  o.speed = in[62];
  o.hp = in[63];
  // The last digit of hp doubles as the drop: hp 1203 gives dropitem 3, and hp itself stays 1203.
  o.dropitem = o.hp % 10;
  o.xspeed = float(in[64]) * SetStageSpeed() / 100.0f;
  o.yspeed = float(in[65]) * SetStageSpeed() / 100.0f;
  for (int k = 0; k < MAX_TIME; ++k) o.shottime[k] = in[66 + k];
  o.way = in[82];
  o.haba = float(in[83]);
  o.rennzoku = in[84];
  o.heiretu = in[85];
  o.spin = hundredth(in[86]);
  o.kasokurenn = in[87];
  o.oikosi = in[88];
  o.shotiti = in[89];
  o.sd2 = in[90];
  o.kakudo = float(in[91]);

  o.tijou = tg[0];
  o.jikihann = tg[1];
  o.tamahann = tg[2];
  o.muteki = tg[3];
  o.kodasi = tg[4];
  o.oyaiti = tg[5];
  o.syousitu = tg[6];
  o.d7 = tg[7];
  o.d8 = tg[8];
  o.d9 = tg[9];
  o.d10 = tg[10];
  o.jikinerai = tg[12];
  o.random = tg[13];
  o.kasannreset = tg[14];
  o.rennkotei = tg[15];
  o.kakudohikitugi = tg[16];

  o.childnum = 0;
  o.parent = m.parent;
  o.maxhp = o.hp;

  // The record's type numbers are turned into the T constants here, before the waiting test below
  // compares against those constants.
  if (o.type == 5 || o.type == 4) {
    o.type = TBLOCK;
    FixBlockPosition(num);
  } else if (o.type == 1) {
    o.type = TTEKI;
  }
  // This overrides the flag from the record. Templates and objects with tijou set keep the
  // recorded flag.
  if ((o.type == TTEKI || o.type == TITEMSET || o.type == TTAMA) && o.data == 0 && o.tijou == 0) {
    o.onflag = 2;  // waits until the beat grid reaches it
  }
  // The range test protects the lookup in tijousety. As y runs downward, subtracting a positive
  // entry moves the object up.
  if (o.tijou == 1 && presentstage10 >= 0 && presentstage10 < maxsong) {
    o.py -= float(tijousety[presentstage10]);
  }
  SetObjeInit(num);
}

// Spawners call this after setting sheet and position, since it derives values from them. It
// clears the meters, so a reused slot does not inherit its last object's progress.
void SetObjeInit(int num) {
  if (!InPool(num)) return;
  Obje& o = obje[num];
  o.timemeter = 0;
  o.frametimemeter = 0;
  o.hitmeter = 0;
  o.SetHitBox();
  o.thisnum = num;
  o.scaletamadel = 0;
  o.shotmeter = 0;
  o.triggermeter = 0;
  Renderer(num).color = platform::Color{1, 1, 1, 1};
  o.dpx = 0;
  // The remembered position starts equal to the current one; a spawner that moved the object
  // afterwards would leave the two apart.
  o.bpx = o.px;
  o.dpy = 0;
  o.bpy = o.py;
  // Only laser sheets get a maxtime here; other objects keep the value in the slot.
  if (o.gr >= kLaserFirst && o.gr <= kLaserLast) o.maxtime = 100;
}

// Width comes from the color in groups of five, height from the remainder by five: color 12 gives
// 128 by 64. The position is then moved from the top left corner to the centre, so px 100 becomes
// 164. A second call would shift it again. From color 20 on, sx keeps its former value.
void FixBlockPosition(int num) {
  if (!InPool(num)) return;
  Obje& o = obje[num];
  const int c = o.color;
  if (c < 0) o.sx = 64;
  else if (c <= 4) o.sx = 32;
  else if (c <= 9) o.sx = 64;
  else if (c <= 14) o.sx = 128;
  else if (c <= 19) o.sx = 256;
  switch (c % 5) {
    case 2: o.sy = 64; break;
    case 3: o.sy = 128; break;
    case 4: o.sy = 256; break;
    default: o.sy = 32; break;  // 0, 1 and negative remainders
  }
  o.px += o.sx / 2;
  o.py += o.sy / 2;
}

// Position is not set here, so px and py must be in place before the call for SetObjeInit to
// remember the right ones.
void SetObjej(int num) {
  if (!InPool(num)) return;
  Obje& o = obje[num];
  StartFreshSpawn(o);
  o.type = TJIKI;
  o.gr = GJIKI;
  o.color = 0;
  o.movew[0] = 0;
  o.movev[0] = 0;
  o.speed = 0;
  o.hp = 0;
  o.xspeed = o.yspeed = 100;
  o.tijou = o.jikihann = o.tamahann = o.muteki = 0;
  o.parent = -1;
  SetObjeInit(num);
}

// Reads the child's own parent field, which must be set beforehand. Nothing checks for duplicates:
// a second call lists the same child twice.
void SetObjeChild(int num) {
  if (!InPool(num)) return;
  const int p = obje[num].parent;
  if (p == -1 || !InPool(p)) return;
  Obje& parent = obje[p];
  // The child table holds 64 entries; a further child stays unlinked.
  if (parent.childnum < 0 || parent.childnum >= int(parent.child.size())) return;
  parent.child[parent.childnum] = num;
  ++parent.childnum;
}

// Waiting objects and templates are passed over. The slot number goes along as the parent of what
// SetTBuki makes.
void SetTBukiAll() {
  for (int i = 0; i < MAX_SPR2D_LOOP; ++i) {
    Obje& o = obje[i];
    if (o.onflag != 1) continue;
    if (o.gr == GSTART || o.gr == GSTART + 1 || o.gr == GZAKO45 || o.gr == GZAKO46 ||
        o.gr == GZAKO49) {
      o.SetTBuki(o.px, o.py, i);
    }
  }
}

// Three slots play a part: num receives the bullet, pc is the template it copies, and pp is the
// object whose position plus spx, spy it starts from. The parent is taken from the template, not
// from pp.
void SetObjeShot(int num, int pc, float kakudo, float spx, float spy, int addspeed, int pp) {
  if (!InPool(num) || !InPool(pc) || !InPool(pp)) return;
  Obje& o = obje[num];
  const Obje t = obje[pc];  // a copy: the bullet may be spawned over its own template's slot
  o.onflag = 1;
  o.type = t.type;
  o.gr = t.gr;
  o.color = t.color;
  o.px = obje[pp].px + spx;
  o.py = obje[pp].py + spy;
  o.number = t.number;
  o.v = t.v;
  o.a = t.a;
  o.w = t.w;
  o.vx = t.vx;
  o.vy = t.vy;
  o.ax = t.ax;
  o.ay = t.ay;
  o.vw = t.vw;
  o.cx = t.cx;
  o.cy = t.cy;
  o.cxl = t.cxl;
  o.cyl = t.cyl;
  o.timemeter0 = t.timemeter0;
  o.timemeter1 = t.timemeter1;
  for (int k = 0; k < MAX_TIME; ++k) {
    o.movetime[k] = t.movetime[k];
    // Adding the angle to every key turns the whole path: keys 0 and 45 fired at 90 become 90 and
    // 135.
    o.movew[k] = t.movew[k] + kakudo;
    o.movev[k] = t.movev[k];
  }
  o.speed = t.speed + addspeed;
  o.hp = t.hp;
  // The same addspeed counts in full for speed but in thousandths here: 500 adds 0.5 to xspeed.
  o.xspeed = t.xspeed + float(addspeed) / 1000.0f;
  o.yspeed = t.yspeed + float(addspeed) / 1000.0f;
  o.shottime = t.shottime;
  o.way = 0;
  o.haba = 0;
  o.rennzoku = 0;
  o.heiretu = 0;
  o.spin = 0;
  o.kasokurenn = 0;
  o.oikosi = 0;
  o.shotiti = 0;
  o.sd2 = 0;
  o.kakudo = 0;
  o.tijou = t.tijou;
  o.jikihann = t.jikihann;
  o.tamahann = t.tamahann;
  o.muteki = t.muteki;
  o.kodasi = t.kodasi;
  o.oyaiti = t.oyaiti;
  o.syousitu = t.syousitu;
  o.d7 = t.d7;
  o.d8 = t.d8;
  o.d9 = t.d9;
  o.d10 = t.d10;
  o.jikinerai = t.jikinerai;
  o.random = t.random;
  o.kasannreset = t.kasannreset;
  o.rennkotei = t.rennkotei;
  o.kakudohikitugi = t.kakudohikitugi;
  o.data = 0;
  // The bullet shares its template's children.
  o.childnum = t.childnum < 0 ? 0 : (t.childnum > int(o.child.size()) ? int(o.child.size()) : t.childnum);
  for (int k = 0; k < o.childnum; ++k) o.child[k] = t.child[k];
  o.parent = t.parent;
  o.maxhp = o.hp;
  // hp is copied with its last digit, but that digit gives a bullet no drop.
  o.dropitem = 0;
  if (o.type == 5 || o.type == 4) {
    o.type = TBLOCK;
    FixBlockPosition(num);
  }
  SetObjeInit(num);
  // Replaces the 0 written further up with the template's value.
  o.shotiti = t.shotiti;
  // Takes the serial before it is raised, so the newest bullet is always 1 behind dannmakuorderp,
  // as SetOrderDannmaku expects.
  o.order = dannmakuorderp;
  ++dannmakuorderp;
}

void SetObjeShot(int num, int pc, float kakudo, int pp) { SetObjeShot(num, pc, kakudo, 0, 0, 0, pp); }

void SetOto(int color, float size, float spx, float spy, int sgr) {
  const int slot = TakeLoopSlot();
  // With no free loop slot the object is silently left out.
  if (slot < 0) return;
  SetObjeOto(slot, sgr, spx, spy);
  Obje& o = obje[slot];
  // Size and color must follow SetObjeOto, which resets the color to 0 and does not touch sx and
  // sy.
  o.sx = o.sy = size;
  o.color = color;
  o.parent = -1;
  o.frametimemeter = 0;
}

void SetObjeOto(int num, int sgr, float spx, float spy) {
  if (!InPool(num)) return;
  Obje& o = obje[num];
  StartFreshSpawn(o);
  o.type = TOTOGE;
  o.color = 0;
  o.gr = sgr;
  o.px = spx;
  o.py = spy;
  o.parent = -1;
  SetObjeInit(num);
}

namespace {

// The small spawners differ only in what they make: an object of a type, sheet and kind,
// standing where its parent stands.
void SpawnAtParent(int num, int parentnum, int type, int gr, int color) {
  // Stores the parent's number in the new object but does not enter it in the parent's child
  // table; that is SetObjeChild's work.
  if (!InPool(num)) return;
  Obje& o = obje[num];
  StartFreshSpawn(o);
  o.type = type;
  o.gr = gr;
  o.color = color;
  PlaceAtParent(o, parentnum);
  o.parent = parentnum;
  SetObjeInit(num);
}

}  // namespace

void SetObjeItem(int num, int parentnum, int sgr) { SpawnAtParent(num, parentnum, TITEM, sgr, 0); }

void SetObjeCoin(int num, int parentnum) { SpawnAtParent(num, parentnum, TITEM, GCOIN, 0); }

void SetObjeBomb(int num, int parentnum) { SpawnAtParent(num, parentnum, TBOMB, GBOMB, 0); }

// Color 7 keeps it out of the serial sorting of other GJSHOT objects, so no serial is taken here.
void SetObjeMissileBomb(int num, int parentnum) { SpawnAtParent(num, parentnum, TJSHOT, GJSHOT, 7); }

// Sheet and position are not written, so SetObjeInit works with whatever the slot holds at the
// call.
void SetObjetbuki(int num, int parentnum) {
  if (!InPool(num)) return;
  Obje& o = obje[num];
  StartFreshSpawn(o);
  o.type = TTBUKI;
  o.color = 0;
  o.parent = parentnum;
  SetObjeInit(num);
}

// Unlike the fresh spawners, this leaves the free-motion fields alone, along with sheet, color and
// position, so values written to the slot before the call survive.
void SetObjejshot(int num) {
  if (!InPool(num)) return;
  Obje& o = obje[num];
  o.onflag = 1;
  o.data = 0;
  o.number = 0;
  o.type = TJSHOT;
  o.childnum = 0;
  o.parent = -1;
  o.tijou = 0;
  SetObjeInit(num);
  // Set after the initialisation and then raised, giving each shot its own place in SetOrderjshot.
  o.order = jshotorderp;
  ++jshotorderp;
}

}  // namespace g
