/*
 * Fixes the numbers by which the game lays out its object pool, names sprite groups, object types
 * and sounds, and tunes play, along with a few lookup tables. The pool map is built from sums on
 * MAX_SPR2D_LOOP, so a change there moves every slot behind it. Group numbers are plain literals,
 * and callers do arithmetic on them, so runs of consecutive values must stay consecutive. Nothing
 * here executes; the names are inline constexpr, one entity across all files that include the
 * header, and the link strings come in as macros from the build settings.
 */
#pragma once
// The named constants, tuning values and static tables of the global record `g`.
// They are fixed for the whole run, so they are compile-time constants here.
#include <array>

#include "build_settings.h"

namespace g {

// Screen geometry: the logical screen in game pixels, display-to-game factor, and the
// half size of the screen in world units.
inline constexpr float screensizex = 1280.0f;
inline constexpr float screensizey = 720.0f;
inline constexpr float sizerate = 1.4f;
// Half of 1280 and of 720 at 100 game pixels per world unit: 640 / 100 = 6.4 and 360 / 100 = 3.6.
// The literals are not derived from the screen size, so a change of one needs a change of the
// other.
inline constexpr float wcx = 6.4f;
inline constexpr float wcy = 3.6f;

// Pool and slot map.
inline constexpr int MAX_SPR2D_LOOP = 700;
// First slot after the loop slots, number 700. A loop that runs while i < MAX_SPR2D_LOOP therefore
// stops just before it.
inline constexpr int jikiobj = MAX_SPR2D_LOOP;
// From here to MAX_SPR2D_SHOTFIREN3 each name is the index of one fixed slot, 701 to 727, and not
// a limit, despite the MAX_ prefix. Slots 728 to 739 have no name of their own.
inline constexpr int MAX_SPR2D_BUKI = MAX_SPR2D_LOOP + 1;
// The four option slots, 702 to 705, and the five shot-fire slots after them, 706 to 710, are
// consecutive. The drawing benchmark picks them by range comparisons, which depend on this order.
inline constexpr int MAX_SPR2D_OPTION1 = MAX_SPR2D_LOOP + 2;
inline constexpr int MAX_SPR2D_OPTION2 = MAX_SPR2D_LOOP + 3;
inline constexpr int MAX_SPR2D_OPTION3 = MAX_SPR2D_LOOP + 4;
inline constexpr int MAX_SPR2D_OPTION4 = MAX_SPR2D_LOOP + 5;
inline constexpr int MAX_SPR2D_SHOTFIRE1 = MAX_SPR2D_LOOP + 6;
inline constexpr int MAX_SPR2D_SHOTFIRE2 = MAX_SPR2D_LOOP + 7;
inline constexpr int MAX_SPR2D_SHOTFIRE3 = MAX_SPR2D_LOOP + 8;
inline constexpr int MAX_SPR2D_SHOTFIRE4 = MAX_SPR2D_LOOP + 9;
inline constexpr int MAX_SPR2D_SHOTFIRE5 = MAX_SPR2D_LOOP + 10;
inline constexpr int MAX_SPR2D_JIKIFLASH = MAX_SPR2D_LOOP + 11;
inline constexpr int MAX_SPR2D_HANNTEI = MAX_SPR2D_LOOP + 12;
// Twelve consecutive slots, 713 to 724, right behind the single slots 711 and 712; a range test
// that ends at MAX_SPR2D_BACK12 must rule those two out first.
inline constexpr int MAX_SPR2D_BACK1 = MAX_SPR2D_LOOP + 13;
inline constexpr int MAX_SPR2D_BACK2 = MAX_SPR2D_LOOP + 14;
inline constexpr int MAX_SPR2D_BACK3 = MAX_SPR2D_LOOP + 15;
inline constexpr int MAX_SPR2D_BACK4 = MAX_SPR2D_LOOP + 16;
inline constexpr int MAX_SPR2D_BACK5 = MAX_SPR2D_LOOP + 17;
inline constexpr int MAX_SPR2D_BACK6 = MAX_SPR2D_LOOP + 18;
inline constexpr int MAX_SPR2D_BACK7 = MAX_SPR2D_LOOP + 19;
inline constexpr int MAX_SPR2D_BACK8 = MAX_SPR2D_LOOP + 20;
inline constexpr int MAX_SPR2D_BACK9 = MAX_SPR2D_LOOP + 21;
inline constexpr int MAX_SPR2D_BACK10 = MAX_SPR2D_LOOP + 22;
inline constexpr int MAX_SPR2D_BACK11 = MAX_SPR2D_LOOP + 23;
inline constexpr int MAX_SPR2D_BACK12 = MAX_SPR2D_LOOP + 24;
inline constexpr int MAX_SPR2D_SHOTFIREN1 = MAX_SPR2D_LOOP + 25;
inline constexpr int MAX_SPR2D_SHOTFIREN2 = MAX_SPR2D_LOOP + 26;
inline constexpr int MAX_SPR2D_SHOTFIREN3 = MAX_SPR2D_LOOP + 27;
// Start of the player-shot ring. With 160 entries it covers slots 740 to 899, and the enemy-weapon
// ring begins directly behind it at 900.
inline constexpr int MAX_SPR2D_SHOT = MAX_SPR2D_LOOP + 40;
inline constexpr int MAX_JSHOT = 160;
inline constexpr int MAX_SPR2D_TBUKI = MAX_SPR2D_SHOT + MAX_JSHOT;
inline constexpr int MAX_TBUKI = 100;
// Counted from the end of the loop slots and not from the end of the rings. The weapon ring ends
// at 900 + 100 = 1000, which leaves 100 slots before 1100; if the two rings together grow by more
// than that, they run into the window slots.
inline constexpr int SPR2D_WINDOW = MAX_SPR2D_LOOP + 400;
// Size of the whole pool: 700 + 646 = 1346 slots, numbered 0 to 1345.
inline constexpr int MAX_OBJE = MAX_SPR2D_LOOP + 646;
// Also the upper bound on the records taken from a stage file, as the stage check expects: a file
// that announces more is cut to this number.
inline constexpr int MAX_SPR2D = MAX_OBJE;
// One past the last window slot, not a count of windows: windows take slots 1100 to 1345, which is
// 246 of them.
inline constexpr int MAX_WINDOW = MAX_OBJE;

// Paths and records.
inline constexpr int MAX_TIME = 16;
inline constexpr int MAX_TIMEDATA = 3;
// Part of the stage file's layout. A record has 10 leading integers, then these 92, then the 17
// toggles: 10 + 92 + 17 = 119. The stage check reads the toggles at offset 102, so changing either
// size makes existing files read wrongly.
inline constexpr int MAX_INPUTNUM = 92;
inline constexpr int MAX_INPUTTOGGLE = 17;

// Object types.
inline constexpr int TTEKI = 0;
inline constexpr int TITEMSET = 2;
inline constexpr int TTAMA = 3;
inline constexpr int TBLOCK = 4;
inline constexpr int TJIKI = 10;
inline constexpr int TJSHOT = 12;
inline constexpr int TTBUKI = 13;
inline constexpr int TBOMB = 14;
inline constexpr int TBACK = 15;
inline constexpr int TITEM = 16;
inline constexpr int TWINDOW = 17;
inline constexpr int TOTOGE = 18;

// Sprite groups: indices into g::sprr.
inline constexpr int MAX_GR = 400;
inline constexpr int GJIKI = 1;
inline constexpr int GNAKAMA = 2;
inline constexpr int GSHOT = 9;
// Sixteen consecutive groups, 10 to 25, which callers may reach as BLOCKCOLOR1 plus 0 to 15.
inline constexpr int BLOCKCOLOR1 = 10, BLOCKCOLOR2 = 11, BLOCKCOLOR3 = 12, BLOCKCOLOR4 = 13,
                     BLOCKCOLOR5 = 14, BLOCKCOLOR6 = 15, BLOCKCOLOR7 = 16, BLOCKCOLOR8 = 17,
                     BLOCKCOLOR9 = 18, BLOCKCOLOR10 = 19, BLOCKCOLOR11 = 20, BLOCKCOLOR12 = 21,
                     BLOCKCOLOR13 = 22, BLOCKCOLOR14 = 23, BLOCKCOLOR15 = 24, BLOCKCOLOR16 = 25;
// GR_START, GSTART, GZAKO and GMOVE are all 30. Two of them cannot be case labels in one switch,
// and comparing a group with one matches the others as well.
inline constexpr int GR_START = 30;
inline constexpr int GSTART = 30;
inline constexpr int GZAKO = 30;
inline constexpr int GMOVE = 30;
inline constexpr int GBOSS = 31;
// The group is 30 plus the number in the name, up to GZAKO49 = 79. There is no GZAKO01, because 31
// is GBOSS. The drawing benchmark walks the run as GSTART plus 0 to 49, so it must have no holes.
inline constexpr int GZAKO02 = 32, GZAKO03 = 33, GZAKO04 = 34, GZAKO05 = 35, GZAKO06 = 36,
                     GZAKO07 = 37, GZAKO08 = 38, GZAKO09 = 39, GZAKO10 = 40, GZAKO11 = 41,
                     GZAKO12 = 42, GZAKO13 = 43, GZAKO14 = 44, GZAKO15 = 45, GZAKO16 = 46,
                     GZAKO17 = 47, GZAKO18 = 48, GZAKO19 = 49, GZAKO20 = 50, GZAKO21 = 51,
                     GZAKO22 = 52, GZAKO23 = 53, GZAKO24 = 54, GZAKO25 = 55, GZAKO26 = 56,
                     GZAKO27 = 57, GZAKO28 = 58, GZAKO29 = 59, GZAKO30 = 60, GZAKO31 = 61,
                     GZAKO32 = 62, GZAKO33 = 63, GZAKO34 = 64, GZAKO35 = 65, GZAKO36 = 66,
                     GZAKO37 = 67, GZAKO38 = 68, GZAKO39 = 69, GZAKO40 = 70, GZAKO41 = 71,
                     GZAKO42 = 72, GZAKO43 = 73, GZAKO44 = 74, GZAKO45 = 75, GZAKO46 = 76,
                     GZAKO47 = 77, GZAKO48 = 78, GZAKO49 = 79;
inline constexpr int MAX_LIST = 29;
inline constexpr int GSHOTFIRE = 300;
inline constexpr int GJSHOT = 301;
inline constexpr int GOPTION = 302;
inline constexpr int GBUKI = 340;
// GITEM and GCOIN are the same group, 345, so a test for one also accepts the other.
inline constexpr int GITEM = 345;
inline constexpr int GCOIN = 345;
// The eight groups from here to GIFLYING are consecutive, 346 to 353. Their order is not that of
// the weapon types: GIRAPID is GPOWER + 2, while SRAPID is 1, so an offset from GPOWER cannot
// serve as a weapon type.
inline constexpr int GPOWER = 346;
inline constexpr int GHYPER = 347;
inline constexpr int GIRAPID = 348;
inline constexpr int GIWIDE = 349;
inline constexpr int GIMISSILE = 350;
inline constexpr int GIBOMB = 351;
inline constexpr int GILAZER = 352;
inline constexpr int GIFLYING = 353;
inline constexpr int GTAMA = 355;
inline constexpr int GBOMB = 360;
inline constexpr int GJIKIFLASH = 370;
inline constexpr int GOTOGE = 373;
inline constexpr int GWINDOWALL = 375;
inline constexpr int GLISTALL = 376;
inline constexpr int GFONTALL = 377;
inline constexpr int GDIFNUM = 378;
inline constexpr int GSONGLIST = 379;
inline constexpr int GBACK = 380;
inline constexpr int GBANNER = 381;
inline constexpr int GTITLEALL = 382;
inline constexpr int GCHARA = 383;
inline constexpr int GBONUSBACK = 384;
inline constexpr int GSERIFU = 385;
inline constexpr int GMISEWODERU = 386;
inline constexpr int GSHOP = 387;
inline constexpr int GSHOPICONS = 388;
inline constexpr int GCHARABOSS = 389;
inline constexpr int GMOVEALL = 390;
inline constexpr int GSHOTALL = 391;
inline constexpr int GSTAGESELECTBACK = 393;
inline constexpr int GTROPHY = 394;
inline constexpr int GTROPHYEN = 395;
// Compared against, beyond the table; no sheet is stored under it.
inline constexpr int GPOWERMAX = 446;

// Weapon types.
inline constexpr int SNORMAL = 0, SRAPID = 1, SWIDE = 2, SMISSILE = 3, SBOMB = 4, SLAZER = 5,
                     SHYPER = 6, SFLYING = 7;

// Sound effects: SE types and ids.
inline constexpr int MAX_SETYPE = 16;
inline constexpr int MAX_SE = 64;
inline constexpr int MAX_SE_SOURCES = 64;
inline constexpr int MAX_SELOOP_SOURCES = 1;
inline constexpr int MAX_LOADEDBGM = 4;
// Sound ids start again from 0 within each type: WBOMBA, WGETCOIN, WHIT0 and WHASSINN are all 0.
// An id means something only together with its type, here WBOMB, WITEM, WSHOT or WSYSTEM.
inline constexpr int WBOMB = 0;
inline constexpr int WBOMBA = 0, WBOMBB = 1, WBOMBC = 2, WBOMBD = 3, WBOMBE = 4, WBOMBF = 5, WBOMBG = 6;
inline constexpr int WITEM = 1;
inline constexpr int WGETCOIN = 0, WCHANGE = 1, WHYPER = 2, WPOWERUP = 3;
inline constexpr int WSHOT = 2;
// Ids do not follow the letters throughout: WSHOTE3 and WSHOTD3 come after the G pair, as 16 and
// 17. Computing an id from its letter works only for the first two of each.
inline constexpr int WHIT0 = 0, WHIT1 = 1, WSHOTA1 = 2, WSHOTA2 = 3, WSHOTB1 = 4, WSHOTB2 = 5,
                     WSHOTC1 = 6, WSHOTC2 = 7, WSHOTD1 = 8, WSHOTD2 = 9, WSHOTE1 = 10, WSHOTE2 = 11,
                     WSHOTF1 = 12, WSHOTF2 = 13, WSHOTG1 = 14, WSHOTG2 = 15, WSHOTE3 = 16,
                     WSHOTD3 = 17, WKINN = 18;
inline constexpr int WSYSTEM = 3;
// The ids leave out 20 and 30, and the highest, 36, stays below MAX_SE.
inline constexpr int WHASSINN = 0, WOTOHIT0 = 1, WOTOHIT1 = 2, WOTOHIT2 = 3, WOTOHIT3 = 4,
                     WOTOHIT4 = 5, WTORO = 6, WCOUNTDOWN = 7, WSELECT = 8, WDECIDE = 9,
                     WDCHANGE = 10, WCLOSE = 11, WOPEN = 12, WSONGSELECT = 13, WCLEAR1 = 14,
                     WGAMEOVER = 15, WSCORECOIN = 16, WMETERUP = 17, WDANNUP = 18, WTITLE1 = 19,
                     WJUMP = 21, WREGI = 22, WRINNGO = 23, WDASH = 24, WGETITEM = 25,
                     WSHIELD = 26, WBARAMAKI = 27, WCANCEL = 28, WLAZER = 29, WKETTEI = 31,
                     WSCANCEL = 32, WBREAK = 33, WSONGSELECT2 = 34, WLONG = 35, WLONGOUT = 36;

// Voices: voice types and boss voice sets.
inline constexpr int MAX_VOICETYPE = 17;
inline constexpr int MAX_VOICE = 151;
inline constexpr int MAX_VOICE_SOURCES = 12;
// Seventeen types, 0 to 16, which fill MAX_VOICETYPE exactly; a new type needs that limit raised.
inline constexpr int VMCOUNT = 0, VMDAMAGE = 1, VMHOTO = 2, VMHYOUKA = 3, VMITEM = 4, VMKAIWA = 5,
                     VMRUN = 6, VMSHOP = 7, VMSTART = 8, VMSYSTEM = 9, VNADRIAK = 10,
                     VNADRIAS = 11, VQIVK = 12, VZAKO = 13, VLOAD = 14, VLOAD1 = 15, VLOADB2 = 16;
// These run from 20 to 29, above MAX_VOICETYPE, so they cannot index a table of that size.
inline constexpr int VOMBER = 20, VCLA = 21, VPLOV = 22, VELEC = 23, VFOLK = 24, VGARAGE = 25,
                     VSEMAKU = 26, VSYNTH = 27, VTUTA = 28, VTUTB = 29;

// Judgements; song table columns; ranking rows.
inline constexpr int PERFECT = 0, GREAT = 1, GOOD = 2, MISS = 3, TOTAL = 4;
// Last index of songdata[song][difficulty][column]. The song header fills SDIF; the other three
// come from the saved settings, where a missing or damaged SRANK loads as -1 and the other two as
// 0.
inline constexpr int SDIF = 0, SRANK = 1, SSCORE = 2, SRATE = 3;
// First index of rankingdata10, with the ranking place second: rankingdata10[RICON][i].
inline constexpr int RSKILL = 0, RDANNI = 1, RICON = 2;

// Sizes.
inline constexpr int maxsong = 50;
inline constexpr int MAX_TORO = 35;
inline constexpr int MAX_OOBJE = 2000;
inline constexpr int MAX_VIEWLIST = 11;
inline constexpr int MAX_TOUCH = 10;
inline constexpr int MAX_SPR = 256;

// Screen timings.
inline constexpr int endtime = 70;
inline constexpr int menu2buttontiming = 400;
inline constexpr int okt = 809;
// The same value as BIGNUM and bignumber below. It fits an int, but only 21 of them can be added
// up before a 32-bit int overflows.
inline constexpr int pbignum = 100000000;

// Tuning: object drawing.
inline constexpr float cscale = 1.3f;
inline constexpr float nscale = 1.0f;
inline constexpr float mscale = 0.6f;
inline constexpr int ojt = 0;
// Tuning: sound (volume divisors and boosts).
inline constexpr float soundad = 16.0f;
// A float, so dividing an integer setting by it keeps the fraction: 12 / 48 gives 0.25, where two
// integers would give 0.
inline constexpr float soundadb = 48.0f;
inline constexpr float seboost = 1.2f;
inline constexpr float tapboost = 0.8f;
inline constexpr bool AudioStartFlag = true;
// Tuning: stages.
inline constexpr const char* pass = "stagedata/";
inline constexpr int allsa = -17;
inline constexpr int snap = 1;
// Tuning: shooter play.
inline constexpr int BIGNUM = 100000000;
inline constexpr float maxjspd = 40.0f;
inline constexpr int sdpstyousei = 1000;
inline constexpr float tscorerate = 0.5f;
inline constexpr float damagerate = 2.0f;
inline constexpr int maxhypermeter = 400;
inline constexpr int hassinnframe = 50;
inline constexpr int mutekiframe = 200;
// Tuning: rhythm sections.
inline constexpr int bgmtiming = -20;
inline constexpr int timing = 0;
inline constexpr int gtiming = -2;
inline constexpr int scysa = -2250;
inline constexpr int scxsa = 6000;
inline constexpr int bignumber = 100000000;
inline constexpr int bmn = 8;
inline constexpr float scxd = 60.0f;
inline constexpr float scyd = 17.9f;
inline constexpr float sczd = -4.8f;
// Online ranking and sharing: the store page (Japanese and plain) and the review link.
inline constexpr const char* appurljp = ZT_APP_URL_JP;
// The macro must expand to a string literal or another constant pointer, since the value has to be
// known at compile time; leaving it undefined stops the build.
inline constexpr const char* appurlen = ZT_APP_URL_EN;
inline constexpr const char* appurlreview = ZT_APP_URL_REVIEW;

// Switches that keep their default for the whole run.
inline constexpr bool UnloadFlag = false;
// Being constexpr, this and the switches below cannot be turned on at run time; a change takes a
// rebuild of the files that include the header.
inline constexpr bool PCFlag = false;
inline constexpr int automusicplay = 0;
inline constexpr int lightmode = 1;
inline constexpr bool shortcut = false;
inline constexpr bool shortcutb = false;
inline constexpr bool shortcutback = false;

// Static tables.
// Offsets in game pixels of enemy weapon sprites from their parents, and of enemy muzzles.
inline constexpr std::array<int, 17> zbpx = {-67, -52, -76, -63, -85, -76, -75, -93, -36,
                                             -41, -46, -56, -54, -45, -72, 48, 45};
// Pairs with zbpx by index: entry 0 is the offset (-67, -11). Both tables must keep the same
// length and order.
inline constexpr std::array<int, 17> zbpy = {-11, 3, 23, 10, 49, -5, 19, 15, -2,
                                             -8, 17, -12, -2, -2, 33, -2, 15};
// One entry shorter than zbpx and zbpy: index 16 exists there but is out of range here and in
// zspy.
inline constexpr std::array<int, 16> zspx = {-125, -92, -155, -120, -165, -157, -90, -169,
                                             -95, -95, -113, -118, -135, -85, -151, -95};
inline constexpr std::array<int, 16> zspy = {-11, 5, 40, 30, 58, -6, 19, 19,
                                             -6, -6, 16, -12, -4, -4, 43, -6};
// Player-skill thresholds of the 21 dan grades.
inline constexpr std::array<int, 21> dannidata = {
    0, 5000, 10000, 20000, 30000, 40000, 60000, 90000, 120000, 150000, 180000,
    200000, 220000, 240000, 255000, 270000, 285000, 300000, 310000, 320000, 330000};
// Rank (0, 1 or 2) of each trophy; one entry more than there are trophies.
inline constexpr std::array<int, 36> tororank = {0, 0, 1, 1, 1, 1, 2, 2, 0, 0, 0, 1,
                                                 2, 2, 0, 0, 1, 1, 1, 2, 2, 2, 0, 1,
                                                 2, 2, 0, 2, 0, 0, 1, 0, 2, 2, 2, 0};
// Bonus-run distance needed for each unlock step; 999999999 is never reached.
inline constexpr std::array<int, 45> kaikinndata = {
    600,  600,  600,  600,  600,  600,  600,  600,  800,  1000, 1100, 1200,
    1400, 1800, 1400, 1800, 2200, 2600, 2000, 2400, 2800, 3200, 2500, 3000,
    3500, 4000, 3000, 4000, 5000, 6000, 5000, 7000, 9000, 11000,
    999999999, 999999999, 999999999, 999999999, 999999999, 999999999,
    999999999, 999999999, 999999999, 999999999, 999999999};

}  // namespace g
