#pragma once
// Reads a synth recipe file:
//   { "length": 0.25,                       // seconds, or "tempo" + "beats" for music
//     "sampleRate": 44100, "gain": 0.9, "loop": false, "seed": 3,
//     "layers": [ { "wave": "noise", "start": 0, "duration": 0.1, "frequency": 3000,
//                   "envelope": { "attack": 0.001, "decay": 0.1, "sustain": 0, "release": 0.05 },
//                   "slide": { "semitones": -24, "time": 0.1 }, "lowpass": 4000 } ],
//     "parts": [ { "wave": "triangle", "gain": 0.2, "gate": 0.9,
//                  "notes": "C4+E4+G4:2 r:1 A3:0.5@0.8 | x:1" } ] }
// Waves: sine, square, saw, triangle, noise (sample-and-hold at "frequency"). A layer's
// pitch is "frequency" (Hz) or "note" ("A4"). Notes are PITCH[+PITCH...]:BEATS[@VELOCITY];
// "r" rests, "x" plays the part's own "frequency", "|" only helps the eye; "notes" may
// also be a list of such strings. Other instrument keys: "duty", "vibrato" { "rate",
// "depth" semitones }, "detune" (cents), "highpass".

#include "engine/audio/synth_recipe.h"

#include <optional>
#include <string>
#include <vector>

namespace brakmoor {

// Nothing when the text has errors; each is added as "file:line: message".
std::optional<SynthRecipe> ParseSynthRecipe(const std::string& text, const std::string& file,
                                            std::vector<std::string>& errors);

// Frequency of a note name such as "C4", "F#3" or "Bb2"; nothing when it is not one.
std::optional<float> NoteFrequency(std::string_view name);

}  // namespace brakmoor
