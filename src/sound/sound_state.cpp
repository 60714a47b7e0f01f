/*
 * Returns the sound globals to their header defaults, dropping clips and channel pointers.
 * Playback skips null channels, so nothing sounds until CreateSoundChannels() runs again, and
 * vloaded at -1 makes the next LoadVoice() reload its set.
 */
#include "sound/sound_state.h"

namespace g {

void ResetSoundStateDefaults() {
  BGMsource = nullptr;
  nsenum = 0;
  BGM = {};
  backaudio = "";
  NSEsources = {};
  NSELOOPsources = {};
  BGMLoaded = {};
  NSE = {};
  nsemeter = {};
  voicenum = 0;
  vloaded = -1;
  vloadedb2 = -1;
  vt = 0;
  vas = 0;
  vaqiv = 0;
  vanadria = 0;
  vaboss = 0;
  vaqivl = 70;
  vanadrial = 70;
  vabossl = 10;
  vabossc = 0;
  cbossf = false;
  cbossfc = false;
  BossVoiceLoadFlag = false;
  VoiceSources = {};
  Voice = {};
  nseback = 0;
  voicenumback = 0;
  cgr = 0;
  bossstartvoice = 0;
  zakovoicen = 0;
  bossdien = 0;
  clearrankvoice = 0;
}

}  // namespace g
