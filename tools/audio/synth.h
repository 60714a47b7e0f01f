#pragma once
// Small deterministic synthesizer for the stand-in sounds: effects, voice stand-ins, menu
// tunes and the stage music.
#include <cstdint>
#include <string>
#include <vector>

namespace ztool {

constexpr int kRate = 22050;

// Effect of an SE type (0 bomb, 1 item, 2 shot, 3 system) and id: each pair its own sound.
std::vector<float> SynthEffect(int type, int id);

// A voice stand-in: a few "syllables" whose timbre comes from the speaker (a stem such as
// "tirra/damage" or "synth") and whose melody comes from the index.
std::vector<float> SynthVoice(const std::string& speaker, int index);

// Music: `bars` bars of 4 beats at `bpm` on the root note `rootMidi`, with a kick on every
// beat, a hat between beats, a bass and an arpeggiated chord progression. `seconds` > 0
// extends (or cuts) the length to exactly that many seconds.
std::vector<float> SynthMusic(double bpm, int rootMidi, int style, int bars, double seconds);

}  // namespace ztool
