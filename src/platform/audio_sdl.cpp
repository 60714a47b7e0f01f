// The sound-card backend: an SDL2 audio device whose callback pulls the mix.
#include <SDL.h>

#include <cstdio>

#include "platform/audio.h"

namespace platform {

namespace {

class DeviceAudio : public AudioSystem {
 public:
  ~DeviceAudio() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "zanterova: no sound: %s\n", SDL_GetError());
      return false;
    }
    ownsSubsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &DeviceAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Rate, format and channel count are fixed; SDL converts if the card differs.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      std::fprintf(stderr, "zanterova: no sound: %s\n", SDL_GetError());
      return false;
    }
    rate_ = have.freq > 0 ? have.freq : kMixRate;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  // The device consumes the channels; game time does not move them.
  void AdvanceGameTime(double) override {}

 private:
  static void SDLCALL Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<DeviceAudio*>(user);
    const int frames = len / int(2 * sizeof(float));
    self->Mix(reinterpret_cast<float*>(stream), frames, self->rate_);
  }

  SDL_AudioDeviceID device_ = 0;
  bool ownsSubsystem_ = false;
  int rate_ = kMixRate;
};

}  // namespace

std::unique_ptr<AudioSystem> CreateDeviceAudio() {
  auto audio = std::make_unique<DeviceAudio>();
  if (!audio->Open()) return nullptr;
  return audio;
}

}  // namespace platform
