/*
 * Renders effects, voices and music as buffers of float samples at kRate, from oscillators and
 * seeded noise alone. Tone and NoiseBurst add into a shared output buffer and lengthen it when a
 * sound runs past its end, so sounds can overlap in any order. Sums may exceed 1.0 while mixing,
 * so Normalize has to run after the last layer. All randomness is seeded from the arguments and
 * there is no global state, so the same arguments give the same samples again.
 */
#include "audio/synth.h"

#include <algorithm>
#include <cmath>

namespace ztool {

std::vector<float> SynthEffectBase(int type, int id);

namespace {
constexpr double kPi = 3.14159265358979323846;

// Equal temperament around note 69 = 440 Hz, where 12 steps double the frequency, so 81 gives 880
// Hz. Fractional notes work too, and SynthVoice relies on that.
double MidiHz(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }

struct Noise {
  std::uint32_t s;
  explicit Noise(std::uint32_t seed) : s(seed * 2654435761u + 12345u) {}
  float Next() {
    s = s * 1664525u + 1013904223u;
    // Takes bits 8 to 23, since the low bits of such a generator repeat quickly. The result runs
    // from -1 to just under 1.
    return float((s >> 8) & 0xffff) / 32768.0f - 1.0f;
  }
};

float Wave(int kind, double phase) {
  // Only the fractional part counts, so callers can let the phase grow without wrapping it.
  const double p = phase - std::floor(phase);
  switch (kind) {
    case 0: return float(std::sin(2 * kPi * p));
    case 1: return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);  // triangle
    case 2: return p < 0.5 ? 0.7f : -0.7f;                     // square
    case 3: return float(2 * p - 1) * 0.8f;                    // saw
    default: return float(std::sin(2 * kPi * p) + 0.5 * std::sin(6 * kPi * p)) * 0.66f;
  }
}

// Adds a tone with a pitch glide from f0 to f1 and an attack/decay envelope.
void Tone(std::vector<float>& out, double start, double len, double f0, double f1, int wave, float gain,
          double attack = 0.005, double release = 0.05, double decay = 0.0) {
  // start and len must not be negative, because a is used directly as an index into out.
  const int a = int(start * kRate), n = int(len * kRate);
  if (out.size() < std::size_t(a + n)) out.resize(std::size_t(a + n), 0.0f);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / kRate, u = double(i) / std::max(1, n);
    const double f = f0 + (f1 - f0) * u;
    // Summing the phase step by step keeps the wave continuous while f glides; computing it as f *
    // t would bend the pitch wrongly.
    phase += f / kRate;
    double env = 1.0;
    if (t < attack) env = t / attack;
    // Taking the minimum lets attack and release overlap in a very short tone without a jump. With
    // a release of 0 this never applies, and the tone ends at full level.
    if (len - t < release) env = std::min(env, (len - t) / release);
    if (decay > 0) env *= std::exp(-t / decay);  // percussive fall-off
    out[std::size_t(a + i)] += gain * float(env) * Wave(wave, phase);
  }
}

void NoiseBurst(std::vector<float>& out, double start, double len, float gain, std::uint32_t seed, double smooth) {
  const int a = int(start * kRate), n = int(len * kRate);
  if (out.size() < std::size_t(a + n)) out.resize(std::size_t(a + n), 0.0f);
  Noise rng(seed);
  float lp = 0;  // one-pole low pass
  for (int i = 0; i < n; ++i) {
    const double u = double(i) / std::max(1, n);
    // A smooth of 0.7 slides from 0.7 towards 0.14. The lower clamp keeps the filter moving when
    // the caller's value reaches zero, as the explosion formula does at id 10.
    const double k = std::clamp(smooth * (1.0 - 0.8 * u), 0.02, 1.0);  // darker as it decays
    lp += float(k) * (rng.Next() - lp);
    out[std::size_t(a + i)] += gain * float(std::pow(1.0 - u, 2.0)) * lp;
  }
}

void Normalize(std::vector<float>& v, float peak) {
  float m = 0;
  for (float s : v) m = std::max(m, std::fabs(s));
  // A silent or empty buffer is left alone, which avoids dividing by zero.
  if (m > 0)
    for (float& s : v) s *= peak / m;
}

// 32-bit FNV-1a. The unsigned char loop variable gives bytes above 127 the same hash whether or
// not plain char is signed.
std::uint32_t Hash(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}
}  // namespace

std::vector<float> SynthEffect(int type, int id) {
  std::vector<float> out = SynthEffectBase(type, id);
  // A small detune per id on top of the family's shape keeps every id its own sound.
  const double k = 1.0 + 0.011 * id + 0.003 * type;
  // Reading k samples ahead per output sample raises the pitch and shortens the clip by the same
  // factor: type 2, id 10 gives k = 1.116, so about 90% of the length remains.
  std::vector<float> tuned(std::size_t(double(out.size()) / k));
  for (std::size_t i = 0; i < tuned.size(); ++i) tuned[i] = out[std::min(out.size() - 1, std::size_t(double(i) * k))];
  return tuned;
}

std::vector<float> SynthEffectBase(int type, int id) {
  std::vector<float> out;
  // 7 and 30 share no factor, so 30 consecutive ids get 30 different notes.
  const double base = MidiHz(48 + (id * 7) % 30);
  switch (type) {
    case 0: {  // explosions: noise with a falling thump, longer for the big ones
      const double len = 0.35 + 0.08 * id + (id == 5 ? 0.6 : 0.0);
      NoiseBurst(out, 0, len, 0.9f, 17u + id, 0.6 - 0.06 * id);
      Tone(out, 0, len * 0.7, 90 + 25 * id, 35, 0, 0.8f, 0.002, 0.1);
      break;
    }
    case 1: {  // pick-ups: rising arpeggios
      const int steps[4][4] = {{0, 7, 12, 19}, {0, 5, 9, 12}, {0, 4, 7, 11}, {0, 3, 7, 15}};
      for (int k = 0; k < 4; ++k)
        Tone(out, 0.045 * k, 0.09, MidiHz(76 + steps[id % 4][k]), MidiHz(76 + steps[id % 4][k]), id % 2 ? 2 : 1, 0.5f);
      break;
    }
    case 2: {
      if (id == 0 || id == 1 || id >= 16) {  // hits: a click and a short noise, pitched by id
        NoiseBurst(out, 0, 0.05 + 0.015 * (id % 4), 0.7f, 91u + id, 0.9);
        Tone(out, 0, 0.06, base * 4, base * 2, id == 18 ? 0 : 2, 0.4f, 0.001, 0.02);
      } else {  // weapon fire: a zap that drops in pitch, two per weapon letter
        // For id 5 this is note 76, about 659 Hz; the zap then falls from about 1319 Hz to 461 Hz
        // in 0.08 s.
        const double f = MidiHz(70 + (id - 2) * 2);
        Tone(out, 0, 0.07 + 0.01 * ((id - 2) / 2), f * 2, f * (id % 2 ? 0.7 : 0.5), (id / 2) % 2 ? 2 : 3, 0.6f, 0.001, 0.03);
      }
      break;
    }
    default: {  // system sounds: chimes; jingles and the hold tone get their own shapes
      if (id == 14 || id == 15 || id == 19) {  // clear, game over and title jingles
        const int up[6] = {0, 4, 7, 12, 16, 19}, down[6] = {12, 11, 7, 4, 2, 0};
        for (int k = 0; k < 6; ++k)
          Tone(out, 0.16 * k, 0.3, MidiHz(60 + (id == 15 ? down[k] : up[k]) + id % 3),
               MidiHz(60 + (id == 15 ? down[k] : up[k]) + id % 3), id == 19 ? 4 : 1, 0.5f);
        // Starts at 0.96 s, one 0.16 s step after the sixth note, as a low closing note.
        Tone(out, 0.96, 0.8, MidiHz(48 + id % 3), MidiHz(48 + id % 3), 0, 0.5f, 0.01, 0.5);
      } else if (id == 35) {  // the long-note hold sound loops: whole periods, no fade
        Tone(out, 0, 1.0, 440, 440, 1, 0.25f, 0.0, 0.0);
        Tone(out, 0, 1.0, 660, 660, 0, 0.15f, 0.0, 0.0);
      } else {
        const double f = MidiHz(67 + (id * 5) % 24);
        Tone(out, 0, 0.11, f, f, id % 3 == 0 ? 0 : (id % 3 == 1 ? 1 : 4), 0.55f);
        // Enters while the first note still sounds, a fifth above it for odd ids and a major third
        // for even ones.
        Tone(out, 0.07, 0.14, f * (id % 2 ? 1.5 : 1.25), f * (id % 2 ? 1.5 : 1.25), 0, 0.45f);
      }
      break;
    }
  }
  Normalize(out, 0.8f);
  return out;
}

std::vector<float> SynthVoice(const std::string& speaker, int index) {
  // The speaker sets register and timbre; the index sets the syllable count and melody.
  const std::uint32_t h = Hash(speaker);
  int wave = int(h % 4), baseMidi = 52 + int((h >> 4) % 20);
  // rfind with position 0 tests for a prefix. These known speakers override the hashed timbre and
  // register.
  if (speaker.rfind("tirra", 0) == 0 || speaker.rfind("clear", 0) == 0) wave = 1, baseMidi = 69 + int((h >> 4) % 5);
  else if (speaker.rfind("nadria", 0) == 0) wave = 4, baseMidi = 64 + int((h >> 4) % 4);
  else if (speaker.rfind("qiv", 0) == 0) wave = 2, baseMidi = 72 + int((h >> 4) % 4);
  else if (speaker.rfind("zako", 0) == 0) wave = 3, baseMidi = 45 + index % 12;
  else if (speaker.rfind("gameover", 0) == 0) wave = 1, baseMidi = 62;
  std::vector<float> out;
  // Contour and rhythm come from a hash of speaker and index, so no two lines match.
  Noise pick(Hash(speaker + "#" + std::to_string(index)));
  // The draw scales to 0, 1 or 2, giving two to four syllables. Each draw advances pick, so
  // reordering the draws changes every voice.
  const int syllables = 2 + int((pick.Next() + 1.0f) * 1.5f) % 3;
  const double register_ = (index % 13) * 0.25;
  double t = 0;
  for (int s = 0; s < syllables; ++s) {
    // A whole step from -4 to 4, raised by up to 3 semitones depending on index.
    const double step = std::floor((pick.Next() + 1.0) * 4.5) - 4 + register_;
    const double f0 = MidiHz(baseMidi + step), f1 = MidiHz(baseMidi + step + (s == syllables - 1 ? -3 : 1));
    const double len = 0.08 + 0.05 * (pick.Next() + 1.0) / 2.0;
    Tone(out, t, len, f0, f1, wave, 0.6f, 0.01, 0.03);
    Tone(out, t, len, f0 * 2.01, f1 * 2.01, 0, 0.15f, 0.01, 0.03);  // a bright "formant"
    t += len + 0.025;
  }
  Normalize(out, 0.75f);
  return out;
}

std::vector<float> SynthMusic(double bpm, int rootMidi, int style, int bars, double seconds) {
  const double beat = 60.0 / std::max(30.0, bpm);
  const int beats = bars * 4;
  // A positive seconds wins over bars. Otherwise 8 bars at 120 bpm give 32 beats of 0.5 s, 16 s in
  // all.
  const double total = seconds > 0 ? seconds : beats * beat;
  std::vector<float> out(std::size_t(total * kRate) + 1, 0.0f);
  // I-V-vi-IV, or i-VI-III-VII for the minor styles.
  const int major[4][3] = {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}};
  const int minor[4][3] = {{0, 3, 7}, {8, 12, 15}, {3, 7, 10}, {10, 14, 17}};
  const auto& prog = (style % 2) ? minor : major;
  const int arpWave = 1 + style % 3;
  const int totalBeats = int(total / beat) + 1;
  // Every beat's kick is the same clip.
  std::vector<float> kick;
  Tone(kick, 0, std::min(0.16, beat * 0.9), 140, 42, 0, 1.0f, 0.001, 0.04, 0.04);
  for (int b = 0; b < totalBeats; ++b) {
    const double t = b * beat;
    if (t >= total) break;
    const int bar = b / 4, chord = bar % 4;
    for (std::size_t i = 0; i < kick.size() && std::size_t(t * kRate) + i < out.size(); ++i)
      out[std::size_t(t * kRate) + i] += kick[i];
    if (b % 4 == 1 || b % 4 == 3) NoiseBurst(out, t, std::min(0.12, beat * 0.5), 0.35f, 7u + b, 0.7);
    NoiseBurst(out, t + beat / 2, std::min(0.04, beat * 0.2), 0.18f, 99u + b, 1.0);
    Tone(out, t, beat * 0.9, MidiHz(rootMidi - 24 + prog[chord][0]), MidiHz(rootMidi - 24 + prog[chord][0]), 3, 0.28f);
    for (int e = 0; e < 2; ++e) {
      // Six eighth notes climb the chord and repeat it an octave up. Beat 2 of the first major bar
      // is step 4: second chord note, 4 + 12 = 16. As a bar holds eight eighths, the figure shifts
      // against the bar line.
      const int note = prog[chord][(b * 2 + e) % 3] + ((b * 2 + e) % 6 >= 3 ? 12 : 0);
      Tone(out, t + e * beat / 2, beat * 0.45, MidiHz(rootMidi + note), MidiHz(rootMidi + note), arpWave, 0.22f);
    }
    if (b % 4 == 0)
      for (int k = 0; k < 3; ++k)
        Tone(out, t, beat * 3.9, MidiHz(rootMidi + prog[chord][k]), MidiHz(rootMidi + prog[chord][k]), 0, 0.08f, 0.05, 0.3);
  }
  // Late notes may have lengthened the buffer. Cutting it back keeps the exact length a loop
  // needs, and doing so before Normalize keeps the removed tail from affecting the level.
  out.resize(std::size_t(total * kRate));
  Normalize(out, 0.85f);
  return out;
}

}  // namespace ztool
