#pragma once
// The pool object: every moving or visible thing of the game is one Obje in the fixed pool
// `g::obje`, and object i always drives sprite i of the sprite pool. Being alive is `onflag`.
//
// The member routines are defined by the folder that owns them; each declaration says
// which. Positions are game pixels, angles degrees, times ticks unless a field says so.
#include <array>

#include "core/constants.h"

class Obje {
 public:
  int thisnum = 0;      // own slot = sprite index
  int onflag = 0;       // 0 free, 1 active, 2 waiting, 3 template
  int onflagback = 0;   // onflag at the start of this tick
  int type = 0;         // one of the T constants
  int gr = 0;           // sprite group: sheet g::sprr[gr] and the drawing rule
  int color = 0;        // sub-kind within the group
  float px = 0, py = 0;
  int number = 0;
  int parent = 0;       // slot of the parent, -1 for none
  std::array<int, 64> child{};
  int childnum = 0;     // entries of `child` in use, at most 64
  float v = 0, a = 0, w = 0;
  float vx = 0, vy = 0;
  float ax = 0, ay = 0;
  float vw = 0;
  float cx = 0, cy = 0;
  float cxl = 0, cyl = 0;
  int timemeter0 = 0, timemeter1 = 0;
  std::array<int, g::MAX_TIME> movetime{};
  std::array<float, g::MAX_TIME> movew{};
  std::array<float, g::MAX_TIME> movev{};
  int speed = 0;
  int hp = 0;
  std::array<int, g::MAX_TIME> shottime{};
  int way = 0;
  float haba = 0;
  int rennzoku = 0;
  int heiretu = 0;
  float spin = 0;
  int kasokurenn = 0;
  int oikosi = 0;
  int shotiti = 0;
  int sd2 = 0;
  float kakudo = 0;
  int shoton = 0;
  int tijou = 0;
  int jikihann = 0;
  int tamahann = 0;
  int muteki = 0;
  int kodasi = 0;
  int oyaiti = 0;
  int syousitu = 0;
  int d7 = 0, d8 = 0, d9 = 0, d10 = 0;
  int data = 0;          // 1: a template its parent reads; never drawn
  int jikinerai = 0;
  int random = 0;
  int kasannreset = 0;
  int rennkotei = 0;
  int kakudohikitugi = 0;
  float xspeed = 0, yspeed = 0;
  float scalex = 0, scaley = 0;
  float scalexback = 0, scaleyback = 0;   // scale last written to the sprite
  float spinw = 0;
  float spinwback = 0;                    // rotation last written to the sprite
  int maxhp = 0;
  float fvx = 0, fvy = 0;
  float fw = 0;
  float fv = 0;
  float fsv = 0, fsvx = 0, fsvy = 0, fsw = 0;
  float fscx = 0, fscy = 0;
  float sx = 0, sy = 0;
  std::array<float, 4> hitbox{};          // left, top, right, bottom offsets from px, py
  float bpx = 0, bpy = 0;
  float dpx = 0, dpy = 0;
  float rennw = 0;
  int addo = 0;
  float kakudo0 = 0;
  int animp = 0;
  float alpha = 0;
  int shotmeter = 0;
  float scaletamadel = 0;
  int timemeter = 0;
  int frametimemeter = 0;   // g::BIGNUM or more: dying
  int hitmeter = 0;
  int maxtime = 0;
  int maxtimenum = 0;
  int maxshottime = 0;
  int maxshottimenum = 0;
  float mukiw = 0;
  int dropitem = 0;
  int rdam = 0;
  int order = 0;
  int triggermeter = 0;

  // --- objects/: lifecycle ---------------------------------------------------------
  void UpdateActive();
  void Delete();
  void Kill();
  void SetAnimp();
  bool ScreenOut(float sx1, float sy1, float sx2, float sy2) const;

  // --- objects/: drawing and sorting -------------------------------------------------
  void DrawFinal();
  void DrawFinal(float px, float py);
  float LazerWidth();
  float LazerWidth2();
  int Getg() const;
  void SetSprOrder();
  int SetOrderjshot(int addorder) const;
  int SetOrderDannmaku(int addorder) const;
  int SetOrder(int order) const;

  // --- shooter/: movement ------------------------------------------------------------
  void MoveAll();
  void MoveAll2();
  void MoveChild();
  void Move();
  void MoveTime();
  void Movefs();
  void MoveNext();
  void MoveScreenOut();
  void Syousitu();
  void Syousitu2();
  void Die();
  // --- shooter/: the player ship, its weapons and options -------------------------------
  void MoveJ();
  void MoveJLimit();
  void AnimJ();
  void ShotJ();
  void JikiFlash();
  void Hanntei();
  void OptionFire();
  void Option();
  void ShotFire();
  void JShot();
  void SetJShot(float sjpx, float sjpy, int scolor);
  void SetJShot(float sjpx, float sjpy, int scolor, float sw);
  void SetMissileBomb(int color, float size, float spx, float spy, float svx, float svy,
                      float sax, float say, int sft);
  void JShotMove();
  void JikiDie();
  void GetItem();
  void GetItemVoice(int itype);
  // --- shooter/: enemy shot patterns, weapons and muzzles -------------------------------
  void SetShotAll();
  void SetShotNakama();
  void SetShot(int pc, int rennf, int timebase, int pp);
  void HeiretuShot(int pc, float sk, int pp);
  void AddShot(int pc, float kakudo, float spx, float spy, int addspeed, int pp);
  void Shot(int pc, float kakudo, float spx, float spy, int addspeed, int pp);
  void ShotFiren(int pp);
  void SetTBuki(float sjpx, float sjpy, int parentnum);
  void TBukiMove();
  int Shotpx(int iti) const;
  int Shotpy(int iti) const;
  int zbapx() const;
  int zbapy() const;
  // --- shooter/: collisions and damage -------------------------------------------------
  void SetHitBox();
  void HitCheckShot();
  void HitCheckJiki();
  void HitCheckShield();
  void HitCheckTTama();
  void HitCheck();
  void RDamCheck();
  void TekiDamage(int sdamage);
  void TamaDel();
  void JShotDel(Obje& to);
  void JShotDel2(Obje& to);
  void HyperDel(Obje& to);
  bool LazerHitTime() const;
  void DrawHitBox();
  void DrawHitBox(float px, float py);
  // --- shooter/: kills and kill scores -------------------------------------------------
  void TekiBomb();
  void TekiBomb(float bairitu);
  void TekiScore();
  void TekiScore(float bairitu);
  void BorderBomb();
  void SetBombAll();
  // --- shooter/: explosion, item and coin objects -------------------------------------
  void SetBomb(int color, float size, float spx, float spy, float svx, float svy, float sax,
               float say, int sft);
  void SetBomb(int color, float size, float spx, float spy, float habax, float habay);
  void SetBomb(int color, float size, float spx, float spy, float habax, float habay, int sft);
  void SetBomb(int color, float size, float spx, float spy);
  void SetBomb(int color, float size, float spx, float spy, float svx, float svy, float sax,
               float say);
  void SetBombFix(int color, float size, float spx, float spy, float habax, float habay,
                  float fixx, float fixy, int sft);
  void SetFixBomb(int color, float size, float spx, float spy, int sft);
  void SetCoin(int color, float size, float spx, float spy, float sv, float sa, float sw,
               int sft);
  void SetCoinAll(int size);
  void SetDropItem();
  void SetDropItemb(int w);
  void SetItem(int color, float size, float spx, float spy, float sv, float sa, float sw,
               int sft, int sgr);
  void SetItemb(int color, float size, float spx, float spy, float sv, float sa, float sw,
                int sft, int sgr, int st);
  int SetDammy(int color, float size, float spx, float spy, float sv, float sa, float sw,
               int sft, int sgr);
  void TamaDelCoin(float bairitu);
  void OtogeBomb();
  void MoveTBomb();
  void MoveItem();
  void MoveTamaDel();
  void MoveBomb();

  // --- rhythm/: notes and judgement ----------------------------------------------------
  void MoveOto();
  void OtoHann(int line);
  void OtoHanntap(int hs);
  void HannteiFont(int hann);
  void HannteiFont(int hann, int se);
  void HannteiFontNE(int hann);
  void HannteiScore(int hann);
  void Notes(int note);

  // --- stage/: background tiles --------------------------------------------------------
  void Back();

  // --- sound/: voice pickers on one object ---------------------------------------------
  void BossDamageVoice();
  void TyuugataVoice();
  void BossStartVoice();
};

namespace g {

// The object pool; object i drives sprite g::spr2d[i] through g::renderer[i].
inline std::array<Obje, MAX_OBJE> obje{};

}  // namespace g
