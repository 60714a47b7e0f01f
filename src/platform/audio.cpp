/*
 * Plays clips through channels that each hold a state and a position in clip frames. Mix sums the
 * playing channels into one stereo buffer, resampling as it goes, then bends the peaks below full
 * scale. AdvanceGameTime moves the same positions without producing sound. Channels made by a
 * system share its mutex, which must be recursive because Mix and AdvanceGameTime hold it while
 * each channel locks it again.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr int kNullRate = AudioSystem::kMixRate;

// Identity below the knee, then a smooth bend towards full scale that it never passes:
// loud passages keep their shape instead of wrapping or buzzing.
float SoftClip(float x) {
  constexpr float kKnee = 0.8f;
  constexpr float kRoom = 1.0f - kKnee;
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  // The curve leaves the knee with slope 1, so the join has no kink; an input of 1.0 gives about
  // 0.952.
  const float y = kKnee + kRoom * std::tanh((a - kKnee) / kRoom);
  return x < 0 ? -y : y;
}

// Locks the owning system's mutex when the channel belongs to one.
class ChannelLock {
 public:
  explicit ChannelLock(std::recursive_mutex* m) : m_(m) {
    if (m_) m_->lock();
  }
  ~ChannelLock() {
    if (m_) m_->unlock();
  }
  ChannelLock(const ChannelLock&) = delete;
  ChannelLock& operator=(const ChannelLock&) = delete;

 private:
  std::recursive_mutex* m_;
};

}  // namespace

// --- AudioChannel -----------------------------------------------------------------------

void AudioChannel::SetClip(ClipPtr clip) {
  ChannelLock lock(mutex_);
  // Returning before the reset lets a playing channel carry on when it is given its current clip
  // again.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  state_ = State::Stopped;
  pos_ = 0;
  startSet_ = false;
}

void AudioChannel::SetVolume(float v) {
  ChannelLock lock(mutex_);
  if (!(v >= 0)) v = 0;  // NaN included
  volume_ = std::min(v, 1.0f);
}

void AudioChannel::SetLoop(bool on) {
  ChannelLock lock(mutex_);
  loop_ = on;
}

bool AudioChannel::loop() const {
  ChannelLock lock(mutex_);
  return loop_;
}

void AudioChannel::Play() {
  ChannelLock lock(mutex_);
  if (!clip_) return;
  // A position from SetTime serves one Play; with the flag cleared below, the next Play starts
  // from 0.
  if (!startSet_) pos_ = 0;
  startSet_ = false;
  state_ = State::Playing;
  // An empty clip, or a start position at or past the end, finishes at once.
  if (pos_ >= double(clip_->frames())) Finish();
}

void AudioChannel::Stop() {
  ChannelLock lock(mutex_);
  if (!clip_) return;
  state_ = State::Stopped;
  pos_ = 0;
  startSet_ = false;
}

void AudioChannel::Pause() {
  ChannelLock lock(mutex_);
  if (state_ == State::Playing) state_ = State::Paused;
}

void AudioChannel::UnPause() {
  ChannelLock lock(mutex_);
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  startSet_ = false;   // a seek made in the pause is now the playing position
}

double AudioChannel::time() const {
  ChannelLock lock(mutex_);
  if (!clip_ || clip_->sampleRate <= 0) return 0;
  return pos_ / clip_->sampleRate;
}

bool AudioChannel::isPlaying() const {
  ChannelLock lock(mutex_);
  return state_ == State::Playing;
}

bool AudioChannel::isPaused() const {
  ChannelLock lock(mutex_);
  return state_ == State::Paused;
}

void AudioChannel::SetTime(double seconds) {
  ChannelLock lock(mutex_);
  if (!clip_ || clip_->sampleRate <= 0) return;
  if (!(seconds >= 0)) seconds = 0;
  const double frames = double(clip_->frames());
  double p = seconds * clip_->sampleRate;
  // Seeking to 2.5 s in a looping clip of 1 s lands at 0.5 s.
  if (p >= frames && loop_ && frames > 0) p = std::fmod(p, frames);
  pos_ = p;
  if (state_ == State::Playing) {
    if (pos_ >= frames) Finish();
  } else {
    // Remembered for the next Play (and kept by a paused channel for UnPause).
    startSet_ = true;
  }
}

void AudioChannel::Finish() {
  state_ = State::Stopped;
  pos_ = 0;
  startSet_ = false;
}

bool AudioChannel::WrapOrFinish(double frames) {
  if (loop_ && frames > 0) {
    // The remainder keeps the overshoot, so loops do not drift: position 100.5 in a clip of 100
    // frames becomes 0.5, not 0.
    pos_ = std::fmod(pos_, frames);
    return false;
  }
  Finish();
  return true;
}

void AudioChannel::MixInto(float* out, int frames, int rate) {
  ChannelLock lock(mutex_);
  if (state_ != State::Playing || !clip_ || frames <= 0 || rate <= 0) return;
  const AudioClip& c = *clip_;
  const std::size_t n = c.frames();
  if (n == 0 || c.channels <= 0) {
    Finish();
    return;
  }
  const int ch = c.channels;
  // Clip frames per output frame: a 22050 Hz clip mixed at 44100 Hz moves by 0.5.
  const double step = double(c.sampleRate) / rate;
  const float* s = c.samples.data();
  for (int i = 0; i < frames; ++i) {
    // Checked before each read, so i0 stays below n. A one-shot that ends here leaves the rest of
    // the buffer to the other channels.
    if (pos_ >= double(n) && WrapOrFinish(double(n))) return;
    // Linear interpolation between neighbouring frames; a looping clip blends its end
    // into its start, a one-shot into silence.
    const std::size_t i0 = std::size_t(pos_);
    const float frac = float(pos_ - double(i0));
    std::size_t i1 = i0 + 1;
    const bool pastEnd = i1 >= n;
    // Index 0 keeps the read in range in both cases. At position 3.25 of 4 frames, a loop mixes
    // 0.75 of frame 3 with 0.25 of frame 0, and a one-shot takes just the 0.75.
    if (pastEnd) i1 = 0;
    const float w1 = pastEnd && !loop_ ? 0.0f : frac;
    const float l0 = s[i0 * ch], l1 = s[i1 * ch];
    // Mono goes to both sides; channels beyond the second are not read.
    const float r0 = ch > 1 ? s[i0 * ch + 1] : l0;
    const float r1 = ch > 1 ? s[i1 * ch + 1] : l1;
    out[2 * i] += volume_ * (l0 * (1 - frac) + l1 * w1);
    out[2 * i + 1] += volume_ * (r0 * (1 - frac) + r1 * w1);
    pos_ += step;
  }
  // Settles the end now, so isPlaying is already false after the buffer that held the last frame.
  if (pos_ >= double(n)) WrapOrFinish(double(n));
}

void AudioChannel::Advance(int frames, int rate) {
  ChannelLock lock(mutex_);
  if (state_ != State::Playing || !clip_ || frames <= 0 || rate <= 0) return;
  const double n = double(clip_->frames());
  pos_ += double(frames) * clip_->sampleRate / rate;
  if (pos_ >= n) WrapOrFinish(n);
}

// --- AudioSystem ------------------------------------------------------------------------

AudioChannel* AudioSystem::CreateChannel() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // The vector holds pointers, so channels handed out earlier keep their address when it grows.
  channels_.push_back(std::make_unique<AudioChannel>());
  channels_.back()->mutex_ = &mutex_;
  return channels_.back().get();
}

void AudioSystem::Mix(float* out, int frames, int rate) {
  if (frames <= 0) return;
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // MixInto adds to the buffer, so it has to start at zero.
  std::memset(out, 0, sizeof(float) * 2 * std::size_t(frames));
  for (auto& c : channels_) c->MixInto(out, frames, rate);
  // Shaping comes after the sum, since channels below the knee can pass full scale together.
  for (int i = 0; i < 2 * frames; ++i) out[i] = SoftClip(out[i]);
}

void AudioSystem::AdvanceGameTime(double seconds) {
  if (!(seconds > 0)) return;
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  pendingFrames_ += seconds * kNullRate;
  const double whole = std::floor(pendingFrames_);
  // The fraction is carried over: calls of 1 ms are worth 44.1 frames each, so ten of them advance
  // 441 frames rather than 440.
  pendingFrames_ -= whole;
  if (whole <= 0) return;
  // The cap keeps the conversion within int range.
  const int frames = int(std::min(whole, 1e9));
  for (auto& c : channels_) c->Advance(frames, kNullRate);
}

std::unique_ptr<AudioSystem> CreateNullAudio() { return std::make_unique<AudioSystem>(); }

}  // namespace platform
