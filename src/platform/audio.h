#pragma once
// Audio channels and the mixer. Mixing, clips and channels are portable code; a device
// backend only pulls mixed buffers. Without a device (headless, tests) the null backend
// advances channel positions with game time, so positions and "finished" behave the same.
// Clips keep their own sample rate; the mixer resamples (linear) at mix time.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/resources.h"

namespace platform {

class AudioChannel {
 public:
  // Setting another clip cuts what played and rewinds (the same clip again changes nothing).
  // With a null clip play, stop, pause and seek are silent no-ops.
  void SetClip(ClipPtr clip);
  const ClipPtr& clip() const { return clip_; }
  void SetVolume(float v);            // clamped to 0..1; live while playing
  float volume() const { return volume_; }
  void SetLoop(bool on);              // live: a playing one-shot may be made to loop
  bool loop() const;
  // Plays from 0, or from a position set beforehand; restarts a playing channel.
  void Play();
  void Stop();                        // halts and rewinds, keeps the clip
  void Pause();                       // keeps the position; only when playing
  void UnPause();                     // only when paused
  double time() const;                // seconds
  // Before play (taken by the next Play), while paused (kept for UnPause) or while playing.
  // Past the end a one-shot clip is finished; a looping one wraps.
  void SetTime(double seconds);
  bool isPlaying() const;             // false when paused, stopped or finished
  bool isPaused() const;

  // Mixer side: adds this channel's next `frames` stereo frames at `rate` into `out`
  // and advances; or just advances by `frames` (null backend).
  void MixInto(float* out, int frames, int rate);
  void Advance(int frames, int rate);

 private:
  enum class State { Stopped, Playing, Paused };
  void Finish();              // reached the end: stopped and rewound
  // At or past the end of a clip `frames` long: a looping clip wraps, a one-shot finishes.
  // True when it finished.
  bool WrapOrFinish(double frames);
  ClipPtr clip_;
  float volume_ = 1;
  bool loop_ = false;
  State state_ = State::Stopped;
  double pos_ = 0;            // position in clip frames
  bool startSet_ = false;     // a position was set before play
  std::recursive_mutex* mutex_ = nullptr;   // the owning system's, shared with the device thread
  friend class AudioSystem;
};

class AudioSystem {
 public:
  static constexpr int kMixRate = 44100;   // the device's rate and the null backend's clock
  virtual ~AudioSystem() = default;
  // Channels live as long as the system; the start-up creates all 78.
  AudioChannel* CreateChannel();
  const std::vector<std::unique_ptr<AudioChannel>>& channels() const { return channels_; }

  // Mixes every channel into `out` (interleaved stereo, `frames` frames) and advances them.
  void Mix(float* out, int frames, int rate);
  // Advances positions by game time when no device consumes audio.
  virtual void AdvanceGameTime(double seconds);
  // The lock the device callback takes; game code holds it implicitly through channel calls.
  std::recursive_mutex& mutex() { return mutex_; }

 protected:
  std::vector<std::unique_ptr<AudioChannel>> channels_;
  std::recursive_mutex mutex_;
  double pendingFrames_ = 0;
};

// The real backend: an SDL2 audio device pulling from Mix. Returns null when no device
// can be opened (the caller then uses the null system).
std::unique_ptr<AudioSystem> CreateDeviceAudio();
std::unique_ptr<AudioSystem> CreateNullAudio();

}  // namespace platform
