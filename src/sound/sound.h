#pragma once
// Music, sound effects and voices: the routines of `g` that play through the audio channels.
// Every routine runs on the main thread and reports nothing; a missing clip plays nothing.
#include <string>

#include "sound/sound_state.h"

namespace g {

// --- Channels -------------------------------------------------------------------------
// Creates the 78 channels in start-up order: music (looping), 12 voice, 64 effect, 1 loop.
void CreateSoundChannels();

// --- Volumes ----------------------------------------------------------------------------
float MusicVolume();                     // systemdata.bgmvol / soundadb
float EffectVolume(int index1, int index2);  // ordinary, tap or jingle class of the pair
float TapVolume();                       // tapboost * systemdata.tapvol / soundadb
float VoiceVolume();                     // systemdata.voicevol / soundad

// --- Music ------------------------------------------------------------------------------
void LoadBGM(const std::string& audio);
void PlayBGM(const std::string& audio, bool loops);
void PlayBGMLoaded(int id, bool loops);
void StopBGM();
void StopBGM2();
void ResumeBGM();    // pauses the music, keeping its position
void RestartBGM();   // resumes the paused music at the current music volume
void Unload();

// --- Effects ----------------------------------------------------------------------------
// Retrigger threshold in ticks of an effect.
int NSEThreshold(int index1, int index2);
void PlayNSE(int index1, int index2);
// Counts every retrigger guard up by one tick (called by g.Always); saturates.
void CountNSEMeters();
void StopNSEAll();
void PlayNSELOOP();
void StopNSELOOP();
void StopNSEPush();
void StopNSE();

// --- Voices -----------------------------------------------------------------------------
bool IsBossSong(int song);        // 5, 9, 13, 17, 21, 25, 29, 33, 37, 43, 48, 49
bool IsFirstBossSong(int song);   // 5, 9, 13, 17, 21, 25, 29, 33
// Voice under the priority lock: svt < 10000 polite, < 20000 overriding, else interrupting.
void PlayVoicet(int index1, int index2, int svt);
// Voice at once: no lock test, no lock change, no mouth animation.
void PlayVoicet(int index1, int index2);
void PlayVoice(int index1, int index2);
void StopVoice();
void StopAllVoice();
void VoiceAnimSet(int index1, int index2);
void AlwaysVoice();
void StageVoice();
void LoadVoiceAll();
void LoadVoice(int vdata);
// Boss voice set of a song (a set constant), or -1 when the song has none.
int VoiceSetOfSong(int song);
// Stem and last index of a set constant ("bug", 0 for an unknown one).
std::string VoiceSetStem(int vdata);
int VoiceSetLast(int vdata);
// Decimal with at least two digits: 5 -> "05", 150 -> "150".
std::string TwoDigits(int n);

// --- Silent warm-up ---------------------------------------------------------------------
void PlayNSE0(int index1, int index2);
void PlayVoice0(int index1, int index2);
void PlayBGMLoaded0(int id, bool loops);
void PlayBGM0(const std::string& audio, bool loops);
void SoundAllPreview();
void BossVoicePreview();
void BGMLoadedPreview();

// --- Situational voice pickers ------------------------------------------------------------
// The pool-object pickers are members of Obje: BossDamageVoice, TyuugataVoice, BossStartVoice.
void DamageVoice();
void FukkatuVoice();
void ZakoVoice(int ztype);
void BossDieVoice(int bcolor);
void LoadGameOverVoice();
void GameOverVoice();
void LoadClearVoice();
void ClearVoice();
void PlayVoiceRand();
// Portrait frame of a result line number (g.cgr).
int ClearPortrait(int n);

}  // namespace g
