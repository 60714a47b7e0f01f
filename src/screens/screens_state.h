/*
 * Keeps the state that screens, menus, stage captions and sound share as plain globals. They are
 * inline variables, so each source file that includes this header reads and writes the same single
 * instance, and a write in one subsystem is seen at once in the others. Several defaults are not
 * zero, such as MenuFlag at 2 or clickbombmeter at 100, so a changed initialiser needs the same
 * change in the reset function.
 */
#pragma once
// Screens and menus: this subsystem's share of the global record `g`.
// Every field starts at its static default; ResetScreensStateDefaults() restores them.
#include <array>
#include <string>

#include "platform/services.h"

namespace g {

// Colours default to all channels 0, like every other array element.
template <std::size_t N>
std::array<platform::Color, N> MakeClearColors() {
  // The local array starts without chosen values, so the fill sets all N entries before the copy
  // goes out, whatever the colour type's own default is.
  std::array<platform::Color, N> a;
  a.fill(platform::Color{0, 0, 0, 0});
  return a;
}

// Screens and menus
inline int ggr = 0;
inline int gojt = 0;
inline int MenuFlag = 2;
inline int optionpointer = 0;
inline int datapointer = 0;
inline int creditbigmeter = 0;
inline int bgmtimemeter = 0;
inline int kha74 = 74;
inline int DTYear = 0;
inline int DTMonth = 0;
inline int DTDay = 0;
inline int DTHour = 0;
inline int DTMinute = 0;
inline int DTSecond = 0;
inline int DTMillisecond = 0;
inline int DTWeek = 0;
inline int DTShop = 0;
inline int alwaysmenumeter = 0;
inline int menubuttonp = 0;
inline int srvelocitymeter = 0;
inline int maxserifu = 0;
inline int difpointer = 0;
inline int autoviewpointer = 0;
inline int HazardFlag = 0;
inline int Genngo = 1;
inline int menutimemeter = 0;
inline int PauseFlag = 0;
inline int pausemeter = 0;
inline int SCRDFlag = 0;
inline int songpointerback = 0;
inline int songpointer = 0;
inline int previewsongp = 0;
inline int difpointerback = 0;
inline int difpointermeter = 0;
inline int songtimemeter = 0;
inline int clickbombmeter = 100;
inline int closemeter = 0;
inline int closetype = 0;
inline int darkmeter = 0;
inline int danniupmeter = 0;
inline int rank = 0;
inline bool VelnoaVoiceFlag = false;
inline bool CreditBigFlag = false;
inline bool NoneMusic = false;
inline bool JikiDieFlag = false;
inline bool JikiHassinnFlag = false;
// FindCompanions() clears and rewrites this flag and the next one on each scan of the pool.
// StageVoice() scans just before it reads them; between scans they show the last result, not who
// is on screen now.
inline bool nadrflag = false;
inline bool qivflag = false;
inline float backscroll = 1280.0f;
inline float backscrollspeed = 0.0f;
inline float backscrollspeedt = 0.0f;
inline float kha74f = 74.0f;
inline float slvy = 0.0f;
inline float slscroll = 0.0f;
inline float scry = 0.0f;
inline float scryback = 0.0f;
inline float clickbombx = 0.0f;
inline float clickbomby = 0.0f;
inline float backx = 0.0f;
inline float totalskill = 0.0f;
inline float totalskillnew = 0.0f;
inline float slifemeter = 1.0f;
inline float sdpsmeter = 0.0f;
inline std::array<int, 32> serifutime{};
inline std::array<int, 32> serifulength{};
inline std::array<int, 32> serifuface{};
inline std::array<int, 32> serifubunn{};
inline std::array<platform::Color, 11> slcolor = MakeClearColors<11>();

void ResetScreensStateDefaults();

}  // namespace g
