#pragma once
// Sound-internal pieces shared by real playback and the silent warm-up: the id checks of the
// clip tables, the effect ring, and the music channel's clip loads.
#include <string>

#include "core/constants.h"
#include "sound/sound_state.h"

namespace g::sound_detail {

// The last effect channel is kept out of the ring.
inline constexpr int kEffectRing = MAX_SE_SOURCES - 1;

// What g::backaudio holds while a menu tune is on the music channel.
inline constexpr const char* kLoadedBGM = "loadedbgm";

inline bool ValidSE(int index1, int index2) {
  return index1 >= 0 && index1 < MAX_SETYPE && index2 >= 0 && index2 < MAX_SE;
}

inline bool ValidVoice(int index1, int index2) {
  return index1 >= 0 && index1 < MAX_VOICETYPE && index2 >= 0 && index2 < MAX_VOICE;
}

// Gives the music channel a clip by path, loading it (the new-path branch of every
// path-based music start, the warm-up's included).
void LoadMusicClip(const std::string& audio, bool loops);

}  // namespace g::sound_detail
