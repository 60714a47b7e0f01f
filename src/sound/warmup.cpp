// Silent warm-up: every clip is played once at volume 0 and stopped, on the same channels and
// rings as real playback, stepping around the effect and the voice started last.
#include "core/constants.h"
#include "sound/sound.h"
#include "sound/sound_detail.h"
#include "stage/stage_state.h"

namespace g {

using sound_detail::kEffectRing;

namespace {

void WarmOn(platform::AudioChannel* ch, const platform::ClipPtr& clip) {
  if (!ch) return;
  ch->SetClip(clip);
  ch->SetVolume(0);
  ch->Play();
  ch->Stop();
}

void WarmEffects(int type, int last) {
  for (int i = 0; i <= last; ++i) PlayNSE0(type, i);
}

void WarmVoices(int type, int last) {
  for (int i = 0; i <= last; ++i) PlayVoice0(type, i);
}

}  // namespace

void PlayNSE0(int index1, int index2) {
  if (!sound_detail::ValidSE(index1, index2)) return;
  nsenum += 1;
  if (nsenum >= nseback - 1 && nsenum <= nseback + 1) nsenum += 3;
  nsenum %= kEffectRing;
  WarmOn(NSEsources[nsenum], NSE[index1][index2]);
}

// The spared channel is compared after the wrap, so a last voice on channel 0 is spared too.
void PlayVoice0(int index1, int index2) {
  if (!sound_detail::ValidVoice(index1, index2)) return;
  voicenum = (voicenum + 1) % MAX_VOICE_SOURCES;
  if (voicenum == voicenumback) voicenum = (voicenum + 1) % MAX_VOICE_SOURCES;
  WarmOn(VoiceSources[voicenum], Voice[index1][index2]);
}

void PlayBGMLoaded0(int id, bool loops) {
  if (!BGMsource || id < 0 || id >= MAX_LOADEDBGM) return;
  BGMsource->Stop();
  backaudio = sound_detail::kLoadedBGM;
  BGMsource->SetLoop(loops);
  WarmOn(BGMsource, BGMLoaded[id]);
}

void PlayBGM0(const std::string& audio, bool loops) {
  if (!BGMsource) return;
  sound_detail::LoadMusicClip(audio, loops);
  WarmOn(BGMsource, BGM);
}

void SoundAllPreview() {
  nseback = nsenum;
  WarmEffects(WBOMB, WBOMBG);
  WarmEffects(WITEM, WPOWERUP);
  WarmEffects(WSHOT, WKINN);
  WarmEffects(WSYSTEM, WLONGOUT);

  voicenumback = voicenum;
  WarmVoices(VMCOUNT, 93);
  WarmVoices(VMDAMAGE, 25);
  WarmVoices(VMHOTO, 23);
  WarmVoices(VMHYOUKA, 22);
  WarmVoices(VMITEM, 32);
  WarmVoices(VMKAIWA, 33);
  WarmVoices(VMRUN, 50);
  WarmVoices(VMSHOP, 10);
  WarmVoices(VMSTART, 20);
  WarmVoices(VMSYSTEM, 32);
  WarmVoices(VNADRIAK, 52);
  WarmVoices(VNADRIAS, 21);
  WarmVoices(VQIVK, 54);
  WarmVoices(VZAKO, 150);

  BGMLoadedPreview();
}

void BossVoicePreview() {
  WarmVoices(VLOAD, 60);
  if (presentstage10 == 37) WarmVoices(VLOADB2, 60);
}

void BGMLoadedPreview() {
  for (int id = 0; id < MAX_LOADEDBGM; ++id) PlayBGMLoaded0(id, false);
}

}  // namespace g
