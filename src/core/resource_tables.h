#pragma once
// The catalogue of the resources that the loading screen loads into the tables of `g`:
// sprite sheets by group, the two materials, every effect clip, the common voice clips and
// the preloaded tunes, each with the loading tick that loads it. The resource-pack tools
// and their tests read these same tables, so the pack and the game cannot drift apart.
#include <string>

#include "core/constants.h"

namespace g::res {

struct SheetLoad {
  int tick;
  const char* path;
  int group;
};

// Sprite sheets in loading order. Group 30 is loaded twice: "png/window/moveall" at 54 and
// "png/char/girl/zakoall" over it at 57.
inline constexpr SheetLoad kSheets[] = {
    {18, "png/window/titleall", GTITLEALL},
    {18, "png/window/banner", GBANNER},
    {18, "png/window/charaboss", GCHARABOSS},
    {18, "png/window/chara", GCHARA},
    {18, "png/window/listall", GLISTALL},
    {54, "png/map/map1", BLOCKCOLOR1},
    {54, "png/map/map2", BLOCKCOLOR2},
    {54, "png/map/map3", BLOCKCOLOR3},
    {54, "png/map/map4", BLOCKCOLOR4},
    {54, "png/map/map5", BLOCKCOLOR5},
    {54, "png/map/map6", BLOCKCOLOR6},
    {54, "png/map/map7", BLOCKCOLOR7},
    {54, "png/map/map8", BLOCKCOLOR8},
    {54, "png/map/map9", BLOCKCOLOR9},
    {54, "png/map/map10", BLOCKCOLOR10},
    {54, "png/map/map11", BLOCKCOLOR11},
    {54, "png/map/map12", BLOCKCOLOR12},
    {54, "png/map/map13", BLOCKCOLOR13},
    {54, "png/map/map14", BLOCKCOLOR14},
    {54, "png/map/map15", BLOCKCOLOR15},
    {54, "png/map/map16", BLOCKCOLOR16},
    {54, "png/window/moveall", GMOVE},
    {54, "png/window/shotall", GSHOT},
    {54, "png/window/bonusback", GBONUSBACK},
    {54, "png/window/serifu", GSERIFU},
    {55, "png/window/misewoderu", GMISEWODERU},
    {55, "png/window/shop", GSHOP},
    {55, "png/window/shopicons", GSHOPICONS},
    {55, "png/window/stageselectback", GSTAGESELECTBACK},
    {55, "png/window/trophy", GTROPHY},
    {55, "png/window/trophyen", GTROPHYEN},
    {55, "png/window/moveall", GMOVEALL},
    {55, "png/window/shotall", GSHOTALL},
    {55, "png/char/girl/jiki", GJIKI},
    {55, "png/char/girl/nakamaall", GNAKAMA},
    {56, "png/effect/shot/shotfire", GSHOTFIRE},
    {56, "png/effect/shot/jshot", GJSHOT},
    {56, "png/char/option/option", GOPTION},
    {56, "png/effect/shot/shotall", GTAMA},
    {56, "png/char/zako/zakof", GZAKO39},
    {57, "png/char/girl/zakoall", GZAKO},
    {57, "png/char/girl/bukiall", GBUKI},
    {57, "png/char/girl/boss", GBOSS},
    {57, "png/char/zako/zakoa", GZAKO02},
    {57, "png/char/zako/zakob", GZAKO07},
    {58, "png/char/zako/zakoc", GZAKO15},
    {58, "png/char/zako/zakod", GZAKO21},
    {58, "png/char/zako/zakoe", GZAKO28},
    {59, "png/effect/bomb", GBOMB},
    {59, "png/effect/jikiflash", GJIKIFLASH},
    {59, "png/item/itemall", GITEM},
    {59, "png/window/windowall", GWINDOWALL},
    {59, "png/window/fontall", GFONTALL},
    {59, "png/window/difnum", GDIFNUM},
    {59, "png/window/songlist", GSONGLIST},
};

// Loaded by the start-up, before the loading screen: the loading splash draws from it.
inline constexpr SheetLoad kStartUpSheet = {0, "png/window/otoge", GOTOGE};

// Materials, both at tick 54: into g::mat1 and g::matadd.
inline constexpr int kMaterialTick = 54;
inline constexpr const char* kMaterialNormal = "shader/mat1";
inline constexpr const char* kMaterialAdditive = "shader/add";

struct EffectLoad {
  int tick;
  int type;
  int id;
  const char* path;
};

// Every effect clip, in loading order; ids not listed (WSYSTEM 20 and 30) have none.
inline constexpr EffectLoad kEffects[] = {
    {103, WBOMB, WBOMBA, "sound/se/bomb/bomba"},
    {103, WBOMB, WBOMBB, "sound/se/bomb/bombb"},
    {103, WBOMB, WBOMBC, "sound/se/bomb/bombc"},
    {103, WBOMB, WBOMBD, "sound/se/bomb/bombd"},
    {103, WBOMB, WBOMBE, "sound/se/bomb/bombe"},
    {103, WBOMB, WBOMBF, "sound/se/bomb/bombf"},
    {103, WBOMB, WBOMBG, "sound/se/bomb/bombg"},
    {103, WITEM, WGETCOIN, "sound/se/item/getcoin"},
    {103, WITEM, WCHANGE, "sound/se/item/change"},
    {103, WITEM, WHYPER, "sound/se/item/hyper"},
    {103, WITEM, WPOWERUP, "sound/se/item/powerup"},
    {103, WSHOT, WHIT0, "sound/se/shot/hit0"},
    {103, WSHOT, WHIT1, "sound/se/shot/hit1"},
    {103, WSHOT, WSHOTA1, "sound/se/shot/shota1"},
    {103, WSHOT, WSHOTA2, "sound/se/shot/shota2"},
    {103, WSHOT, WSHOTB1, "sound/se/shot/shotb1"},
    {103, WSHOT, WSHOTB2, "sound/se/shot/shotb2"},
    {103, WSHOT, WSHOTC1, "sound/se/shot/shotc1"},
    {103, WSHOT, WSHOTC2, "sound/se/shot/shotc2"},
    {103, WSHOT, WSHOTD1, "sound/se/shot/shotd1"},
    {103, WSHOT, WSHOTD2, "sound/se/shot/shotd2"},
    {103, WSHOT, WSHOTE1, "sound/se/shot/shote1"},
    {103, WSHOT, WSHOTE2, "sound/se/shot/shote2"},
    {103, WSHOT, WSHOTF1, "sound/se/shot/shotf1"},
    {103, WSHOT, WSHOTF2, "sound/se/shot/shotf2"},
    {103, WSHOT, WSHOTG1, "sound/se/shot/shotg1"},
    {103, WSHOT, WSHOTG2, "sound/se/shot/shotg2"},
    {103, WSHOT, WSHOTE3, "sound/se/shot/shote3"},
    {103, WSHOT, WSHOTD3, "sound/se/shot/shotd3"},
    {103, WSHOT, WKINN, "sound/se/shot/kinn"},
    {103, WSYSTEM, WHASSINN, "sound/se/system/hassinn"},
    {103, WSYSTEM, WOTOHIT0, "sound/se/system/otohit0"},
    {103, WSYSTEM, WOTOHIT1, "sound/se/system/otohit1"},
    {103, WSYSTEM, WOTOHIT2, "sound/se/system/otohit2"},
    {103, WSYSTEM, WOTOHIT3, "sound/se/system/otohit3"},
    {103, WSYSTEM, WOTOHIT4, "sound/se/system/otohit4"},
    {103, WSYSTEM, WTORO, "sound/se/system/toro"},
    {103, WSYSTEM, WCOUNTDOWN, "sound/se/system/countdown"},
    {114, WSYSTEM, WSELECT, "sound/se/system/select"},
    {114, WSYSTEM, WDECIDE, "sound/se/system/decide"},
    {114, WSYSTEM, WDCHANGE, "sound/se/system/dchange"},
    {114, WSYSTEM, WCLOSE, "sound/se/system/mclose"},
    {114, WSYSTEM, WOPEN, "sound/se/system/mopen"},
    {114, WSYSTEM, WSONGSELECT, "sound/se/system/songselect"},
    {114, WSYSTEM, WCLEAR1, "sound/se/system/clear1"},
    {114, WSYSTEM, WGAMEOVER, "sound/se/system/gameover"},
    {114, WSYSTEM, WSCORECOIN, "sound/se/system/scorecoin"},
    {115, WSYSTEM, WMETERUP, "sound/se/system/meterup"},
    {115, WSYSTEM, WDANNUP, "sound/se/system/dannup"},
    {115, WSYSTEM, WTITLE1, "sound/se/system/title1"},
    {115, WSYSTEM, WJUMP, "sound/se/system/jump"},
    {115, WSYSTEM, WREGI, "sound/se/system/regi"},
    {115, WSYSTEM, WRINNGO, "sound/se/system/rinngo"},
    {115, WSYSTEM, WDASH, "sound/se/system/dash"},
    {115, WSYSTEM, WGETITEM, "sound/se/system/getitem"},
    {115, WSYSTEM, WSHIELD, "sound/se/system/shield"},
    {115, WSYSTEM, WBARAMAKI, "sound/se/system/baramaki"},
    {115, WSYSTEM, WCANCEL, "sound/se/system/cancel"},
    {115, WSYSTEM, WLAZER, "sound/se/system/lazer"},
    {115, WSYSTEM, WKETTEI, "sound/se/system/kettei"},
    {115, WSYSTEM, WSCANCEL, "sound/se/system/scancel"},
    {115, WSYSTEM, WBREAK, "sound/se/system/break"},
    {115, WSYSTEM, WSONGSELECT2, "sound/se/system/songselect2"},
    {115, WSYSTEM, WLONG, "sound/se/system/long"},
    {115, WSYSTEM, WLONGOUT, "sound/se/system/longout"},
};

// Stems of the common voice types; a clip's path is the stem and its index with at least
// two digits ("damage" + 00, "zako" + 150).
struct VoiceStem {
  int type;
  const char* stem;
};
inline constexpr VoiceStem kVoiceStems[] = {
    {VMCOUNT, "sound/voice/tirra/count/bpm"},
    {VMDAMAGE, "sound/voice/tirra/damage/damage"},
    {VMHOTO, "sound/voice/tirra/hoto/hoto"},
    {VMHYOUKA, "sound/voice/tirra/hyouka/hyouka"},
    {VMITEM, "sound/voice/tirra/item/item"},
    {VMKAIWA, "sound/voice/tirra/kaiwa/kaiwa"},
    {VMRUN, "sound/voice/tirra/run/run"},
    {VMSHOP, "sound/voice/tirra/shop/shop"},
    {VMSTART, "sound/voice/tirra/start/start"},
    {VMSYSTEM, "sound/voice/tirra/system/system"},
    {VNADRIAK, "sound/voice/nadria/kaiwa/kaiwa"},
    {VNADRIAS, "sound/voice/nadria/shop/shop"},
    {VQIVK, "sound/voice/qiv/kaiwa/kaiwa"},
    {VZAKO, "sound/voice/zako/zako"},
};

// A batch of voice clips loaded at one tick: indices first..last of one type. For the
// spoken counts (VMCOUNT) first..last are tens t, each loading the indices 10t to 10t + 3.
struct VoiceBatch {
  int tick;
  int type;
  int first;
  int last;
};
inline constexpr VoiceBatch kVoiceBatches[] = {
    {60, VMCOUNT, 0, 4},     {61, VMCOUNT, 5, 9},     {62, VMDAMAGE, 0, 9},
    {63, VMDAMAGE, 10, 25},  {74, VMHOTO, 0, 23},     {75, VMHYOUKA, 0, 22},
    {76, VMITEM, 0, 32},     {77, VMKAIWA, 0, 33},    {78, VMRUN, 0, 55},
    {79, VMSHOP, 0, 10},     {80, VMSTART, 0, 20},    {81, VMSYSTEM, 0, 32},
    {82, VNADRIAK, 0, 29},   {83, VNADRIAK, 30, 52},  {94, VNADRIAS, 0, 21},
    {95, VQIVK, 0, 29},      {96, VQIVK, 30, 54},     {97, VZAKO, 0, 29},
    {98, VZAKO, 30, 49},     {99, VZAKO, 50, 79},     {100, VZAKO, 80, 99},
    {101, VZAKO, 100, 129},  {102, VZAKO, 130, 150},
};

struct TuneLoad {
  int tick;
  int id;
  const char* path;
};
inline constexpr TuneLoad kTunes[] = {
    {116, 0, "sound/bgm/clear2"},
    {116, 1, "sound/bgm/title2"},
    {117, 2, "sound/se/system/bonus"},
    {117, 3, "sound/se/system/shop"},
};

// The song preview that the loading screen warms on the music channel.
inline constexpr const char* kWarmedPreview = "sound/bgm/song0s";

inline const char* VoiceStemOf(int type) {
  for (const auto& s : kVoiceStems) {
    if (s.type == type) return s.stem;
  }
  return nullptr;
}

// Resource path of a common voice clip, or "" for a type without a stem.
inline std::string VoicePath(int type, int index) {
  const char* stem = VoiceStemOf(type);
  if (!stem) return "";
  std::string n = std::to_string(index);
  if (index >= 0 && index < 10) n = "0" + n;
  return std::string(stem) + n;
}

// Calls f(index) for every voice index that a batch loads.
template <typename F>
void ForEachVoiceIndex(const VoiceBatch& b, F&& f) {
  for (int i = b.first; i <= b.last; ++i) {
    if (b.type == VMCOUNT) {
      for (int u = 0; u < 4; ++u) f(10 * i + u);
    } else {
      f(i);
    }
  }
}

}  // namespace g::res
