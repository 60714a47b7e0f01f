// Music channel, effect ring, long-note hold sound and the volume classes.
#include <limits>

#include "core/constants.h"
#include "core/systemdata.h"
#include "sound/sound.h"
#include "sound/sound_detail.h"
#include "stage/stage_state.h"

namespace g {

namespace sound_detail {

void LoadMusicClip(const std::string& audio, bool loops) {
  backaudio = audio;
  BGMsource->Stop();
  BGM = nullptr;
  Unload();
  BGM = platform::resources().LoadClip(audio);
  BGMsource->SetLoop(loops);
  BGMsource->SetClip(BGM);
}

}  // namespace sound_detail

using sound_detail::kEffectRing;
using sound_detail::kLoadedBGM;
using sound_detail::LoadMusicClip;
using sound_detail::ValidSE;

namespace {

// Positions the music at the stage's start marker (ticks, 60 per second).
void ApplyStartOffset() {
  if (AudioStartFlag && audiostart != 0 && BGMsource) BGMsource->SetTime(audiostart / 60.0);
}

}  // namespace

void CreateSoundChannels() {
  auto& audio = platform::audio();
  BGMsource = audio.CreateChannel();
  BGMsource->SetLoop(true);
  for (auto& ch : VoiceSources) ch = audio.CreateChannel();
  for (auto& ch : NSEsources) ch = audio.CreateChannel();
  for (auto& ch : NSELOOPsources) ch = audio.CreateChannel();
}

float MusicVolume() { return float(systemdata::bgmvol) / soundadb; }
float TapVolume() { return tapboost * float(systemdata::tapvol) / soundadb; }
float VoiceVolume() { return float(systemdata::voicevol) / soundad; }

float EffectVolume(int index1, int index2) {
  if (index1 == WSYSTEM) {
    if (index2 == WOTOHIT0 || index2 == WOTOHIT4 || index2 == WLONGOUT) return TapVolume();
    if (index2 == WTITLE1 || index2 == WGAMEOVER || index2 == WCLEAR1) return MusicVolume();
  }
  return seboost * float(systemdata::sevol) / soundadb;
}

// --- Music ---

void LoadBGM(const std::string& audio) {
  if (!BGMsource) return;
  if (audio == backaudio) {
    BGMsource->Stop();
    BGMsource->SetVolume(MusicVolume());
    return;
  }
  LoadMusicClip(audio, false);
  BGMsource->SetVolume(MusicVolume());
  ApplyStartOffset();
}

// The start offset belongs to one start of the stage music: the stage set-up writes it from
// its start marker, and this start takes it. Left standing, it would carry into a stage
// without a marker, the song previews and the menu tunes.
void PlayBGM(const std::string& audio, bool loops) {
  if (!BGMsource) return;
  if (audio == backaudio) {
    BGMsource->SetVolume(MusicVolume());
    ApplyStartOffset();
    audiostart = 0;
    if (BGMsource->isPlaying()) return;
    BGMsource->Play();
    return;
  }
  LoadMusicClip(audio, loops);
  BGMsource->SetVolume(MusicVolume());
  ApplyStartOffset();
  audiostart = 0;
  BGMsource->Play();
}

// Menu tunes always start from their beginning: the stage's start offset is not theirs, and
// it ends with them.
void PlayBGMLoaded(int id, bool loops) {
  if (!BGMsource || id < 0 || id >= MAX_LOADEDBGM) return;
  audiostart = 0;
  BGMsource->Stop();
  backaudio = kLoadedBGM;
  BGMsource->SetLoop(loops);
  BGMsource->SetClip(BGMLoaded[id]);
  BGMsource->SetVolume(MusicVolume());
  BGMsource->Play();
}

void StopBGM() {
  if (BGMsource) BGMsource->Stop();
  BGM = nullptr;
  Unload();
}

void StopBGM2() {
  if (BGMsource) BGMsource->Stop();
}

void ResumeBGM() {
  if (BGMsource) BGMsource->Pause();
}

void RestartBGM() {
  if (!BGMsource) return;
  BGMsource->SetVolume(MusicVolume());
  BGMsource->UnPause();
}

// Clips are shared: the last reference dropped frees one, so nothing is left to release
// through the loader (and the switch for it is off).
void Unload() {}

// --- Effects ---

int NSEThreshold(int index1, int index2) {
  if (index1 == WSHOT && index2 == WSHOTD3) return 8;
  if (index1 == WSHOT && index2 == WKINN) return 6;
  if (index1 == WSHOT && index2 == WHIT1) return 6;
  if (index1 == WITEM && index2 == WGETCOIN) return 6;
  if (index1 == WSYSTEM && index2 == WLAZER) return 20;
  return 3;
}

void PlayNSE(int index1, int index2) {
  if (!ValidSE(index1, index2)) return;
  int& meter = nsemeter[index1 * MAX_SE + index2];
  if (meter < NSEThreshold(index1, index2)) return;
  meter = 0;
  nsenum = (nsenum + 1) % kEffectRing;
  platform::AudioChannel* ch = NSEsources[nsenum];
  if (!ch) return;
  ch->SetClip(NSE[index1][index2]);
  ch->SetVolume(EffectVolume(index1, index2));
  ch->Play();
}

// Saturates, so an effect never played in a long run is not locked out by a wrap.
void CountNSEMeters() {
  for (int& m : nsemeter)
    if (m < std::numeric_limits<int>::max()) ++m;
}

void StopNSEAll() {
  for (auto* ch : NSEsources)
    if (ch) ch->Stop();
  for (auto* ch : NSELOOPsources)
    if (ch) ch->Stop();
}

void PlayNSELOOP() {
  platform::AudioChannel* ch = NSELOOPsources[0];
  if (!ch || ch->isPlaying()) return;
  ch->SetClip(NSE[WSYSTEM][WLONG]);
  ch->SetLoop(true);
  ch->SetVolume(TapVolume());
  ch->Play();
}

void StopNSELOOP() {
  if (NSELOOPsources[0]) NSELOOPsources[0]->Stop();
}

void StopNSEPush() {
  if (NSEsources[MAX_SE_SOURCES - 1]) NSEsources[MAX_SE_SOURCES - 1]->Stop();
}

void StopNSE() {
  if (nsenum >= 0 && nsenum < MAX_SE_SOURCES && NSEsources[nsenum]) NSEsources[nsenum]->Stop();
}

}  // namespace g
