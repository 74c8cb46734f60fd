#pragma once
// A synthesized sound or music loop as data (data/audio/*.json, see recipe_parser.h):
// timed tones in seconds ("layers") and note sequences in beats ("parts"), each with an
// oscillator, an envelope, a pitch slide, vibrato and simple filters.

#include <cstdint>
#include <string>
#include <vector>

namespace brakmoor {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;  // level held until the gate ends
    float release = 0.05f;
};

struct Instrument {
    Waveform wave = Waveform::Sine;
    float gain = 0.5f;
    Envelope envelope;
    float duty = 0.5f;           // square waves
    float frequency = 440;       // tones, and "x" notes of parts
    float slideSemitones = 0;    // pitch change over slideTime, exponential
    float slideTime = 0;         // 0: over the whole gate
    float vibratoRate = 0;       // Hz
    float vibratoDepth = 0;      // semitones
    float detuneCents = 0;       // a second oscillator this far up, for width
    float lowpass = 0;           // Hz, 0 = off
    float highpass = 0;          // Hz, 0 = off
};

struct ToneLayer {
    Instrument instrument;
    float start = 0;     // seconds
    float duration = 0;  // gate seconds; the release follows
};

struct NoteEvent {
    float startBeat = 0;
    float lengthBeats = 0;
    float frequency = 0;
    float velocity = 1;
};

struct Part {
    Instrument instrument;
    float gate = 0.9f;  // share of a note's length the key is held
    std::vector<NoteEvent> notes;
};

struct SynthRecipe {
    std::string name;
    int sampleRate = 44100;
    float length = 0;  // seconds
    bool loop = false;  // tails past the end wrap to the start, so the loop is seamless
    float gain = 1;
    float tempo = 120;  // beats per minute, for parts
    uint32_t seed = 1;
    std::vector<ToneLayer> layers;
    std::vector<Part> parts;

    float SecondsPerBeat() const { return 60.0f / tempo; }
};

}  // namespace brakmoor
