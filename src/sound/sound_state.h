#pragma once
// Sound and voices: this subsystem's share of the global record `g`.
// Every field starts at its static default; ResetSoundStateDefaults() restores them.
#include <array>
#include <string>

#include "platform/services.h"

namespace g {

// Music and effects
inline platform::AudioChannel* BGMsource = nullptr;
inline int nsenum = 0;
inline platform::ClipPtr BGM = {};
inline std::string backaudio = "";
inline std::array<platform::AudioChannel*, 64> NSEsources{};
inline std::array<platform::AudioChannel*, 1> NSELOOPsources{};
inline std::array<platform::ClipPtr, 4> BGMLoaded{};
inline std::array<std::array<platform::ClipPtr, 64>, 16> NSE{};
inline std::array<int, 1024> nsemeter{};
// Voices, the priority lock and portraits
inline int voicenum = 0;
inline int vloaded = -1;
inline int vloadedb2 = -1;
inline int vt = 0;
inline int vas = 0;
inline int vaqiv = 0;
inline int vanadria = 0;
inline int vaboss = 0;
inline int vaqivl = 70;
inline int vanadrial = 70;
inline int vabossl = 10;
inline int vabossc = 0;
inline bool cbossf = false;
inline bool cbossfc = false;
inline bool BossVoiceLoadFlag = false;
inline std::array<platform::AudioChannel*, 12> VoiceSources{};
inline std::array<std::array<platform::ClipPtr, 151>, 17> Voice{};
// Warm-up slot memory
inline int nseback = 0;
inline int voicenumback = 0;
// Voice pickers
inline int cgr = 0;
inline int bossstartvoice = 0;
inline int zakovoicen = 0;
inline int bossdien = 0;
inline int clearrankvoice = 0;

void ResetSoundStateDefaults();

}  // namespace g
