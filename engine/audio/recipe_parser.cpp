/*
 * Turns recipe text into a SynthRecipe, gathering error messages as it goes instead of stopping at
 * the first bad field. ParseSynthRecipe settles the root fields first, because layers are checked
 * against the length and parts against the number of beats. It then hands each item to a
 * RecipeReader, which stores a layer or part only when its own checks passed. Success is judged by
 * comparing the error count with the count on entry, so the caller's list may already hold
 * messages from elsewhere.
 */
#include "engine/audio/recipe_parser.h"

#include "engine/data/json_fields.h"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace brakmoor {
namespace {

constexpr float kMaxSeconds = 600.0f;

struct WaveName {
    const char* name;
    Waveform wave;
};
// Names are matched exactly, including case. The error text in ReadInstrument repeats this list,
// so a new waveform has to be added in both places.
constexpr WaveName kWaves[] = {{"sine", Waveform::Sine},
                               {"square", Waveform::Square},
                               {"saw", Waveform::Saw},
                               {"triangle", Waveform::Triangle},
                               {"noise", Waveform::Noise}};

std::optional<float> ParseNumber(std::string_view text) {
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number, so "0.5x" and an empty text both fail. from_chars also
    // accepts "inf" and "nan", which is why the value is tested for being finite.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

class RecipeReader {
public:
    explicit RecipeReader(JsonFields& fields) : fields_(fields) {}

    // Fills out field by field, so after a failure it is half written and the callers drop it.
    // Each check stands before "&& ok": the other way round, one failure would skip the later
    // checks and hide their messages.
    bool ReadInstrument(const JsonValue& item, Instrument& out) {
        bool ok = true;
        // The preset is itself in the table, so a wave left unchanged passes the lookup below.
        std::string wave = "sine";
        if (fields_.String(item, "wave", wave, false)) {
            bool known = false;
            for (const auto& entry : kWaves) {
                if (wave == entry.name) {
                    out.wave = entry.wave;
                    known = true;
                }
            }
            if (!known) {
                fields_.Error(item.Find("wave")->line(), "\"wave\" must be sine, square, saw, triangle or noise");
                ok = false;
            }
        } else {
            ok = false;
        }
        ok = fields_.Number(item, "gain", out.gain, false, 0.0f, 4.0f) && ok;
        ok = fields_.Number(item, "duty", out.duty, false, 0.01f, 0.99f) && ok;
        ok = fields_.Number(item, "frequency", out.frequency, false, 1.0f, 20000.0f) && ok;
        std::string note;
        if (fields_.String(item, "note", note, false) && !note.empty()) {
            if (item.Find("frequency")) {
                fields_.Error(item.Find("note")->line(), "give \"note\" or \"frequency\", not both");
                ok = false;
            } else if (auto frequency = NoteFrequency(note)) {
                // A note ends up as plain Hz in the same field as "frequency", so the renderer
                // needs no notion of note names.
                out.frequency = *frequency;
            } else {
                fields_.Error(item.Find("note")->line(), "\"" + note + "\" is not a note name like A4 or C#3");
                ok = false;
            }
        }
        ok = fields_.Number(item, "detune", out.detuneCents, false, -1200.0f, 1200.0f) && ok;
        ok = fields_.Number(item, "lowpass", out.lowpass, false, 0.0f, 20000.0f) && ok;
        ok = fields_.Number(item, "highpass", out.highpass, false, 0.0f, 20000.0f) && ok;
        if (const JsonValue* envelope = fields_.Member(item, "envelope", JsonValue::Kind::Object, false)) {
            fields_.CheckKeys(*envelope, {"attack", "decay", "sustain", "release"});
            ok = fields_.Number(*envelope, "attack", out.envelope.attack, false, 0.0f, kMaxSeconds) && ok;
            ok = fields_.Number(*envelope, "decay", out.envelope.decay, false, 0.0f, kMaxSeconds) && ok;
            ok = fields_.Number(*envelope, "sustain", out.envelope.sustain, false, 0.0f, 1.0f) && ok;
            ok = fields_.Number(*envelope, "release", out.envelope.release, false, 0.0f, kMaxSeconds) && ok;
        }
        if (const JsonValue* slide = fields_.Member(item, "slide", JsonValue::Kind::Object, false)) {
            fields_.CheckKeys(*slide, {"semitones", "time"});
            ok = fields_.Number(*slide, "semitones", out.slideSemitones, true, -96.0f, 96.0f) && ok;
            // Zero is allowed here: RenderTone then stretches the slide over the tone's gate.
            ok = fields_.Number(*slide, "time", out.slideTime, false, 0.0f, kMaxSeconds) && ok;
        }
        if (const JsonValue* vibrato = fields_.Member(item, "vibrato", JsonValue::Kind::Object, false)) {
            fields_.CheckKeys(*vibrato, {"rate", "depth"});
            ok = fields_.Number(*vibrato, "rate", out.vibratoRate, true, 0.0f, 100.0f) && ok;
            ok = fields_.Number(*vibrato, "depth", out.vibratoDepth, true, 0.0f, 24.0f) && ok;
        }
        return ok;
    }

    void ReadLayer(const JsonValue& item, SynthRecipe& recipe) {
        if (!item.isObject()) {
            fields_.Error(item.line(), "a layer must be an object");
            return;
        }
        // The instrument keys appear here and again in ReadPart. A key newly read by
        // ReadInstrument must join both lists.
        fields_.CheckKeys(item, {"wave", "gain", "duty", "frequency", "note", "detune", "lowpass", "highpass",
                                 "envelope", "slide", "vibrato", "start", "duration"});
        ToneLayer layer;
        bool ok = ReadInstrument(item, layer.instrument);
        ok = fields_.Number(item, "start", layer.start, false, 0.0f, kMaxSeconds) && ok;
        ok = fields_.Number(item, "duration", layer.duration, true, 0.0f, kMaxSeconds) && ok;
        // Only the start is limited: in a sound of 0.25 seconds a start of 0.25 is refused, while
        // a layer starting at 0.2 may run past the end, where RenderTone cuts or wraps it.
        if (ok && layer.start >= recipe.length) {
            fields_.Error(item.line(), "the layer starts after the sound ends");
            ok = false;
        }
        if (ok) recipe.layers.push_back(layer);
    }

    void ReadPart(const JsonValue& item, SynthRecipe& recipe, float totalBeats) {
        if (!item.isObject()) {
            fields_.Error(item.line(), "a part must be an object");
            return;
        }
        fields_.CheckKeys(item, {"wave", "gain", "duty", "frequency", "note", "detune", "lowpass", "highpass",
                                 "envelope", "slide", "vibrato", "gate", "notes"});
        Part part;
        bool ok = ReadInstrument(item, part.instrument);
        ok = fields_.Number(item, "gate", part.gate, false, 0.01f, 1.0f) && ok;
        const JsonValue* notes = item.Find("notes");
        if (!notes) {
            fields_.Error(item.line(), "missing \"notes\"");
            return;
        }
        // One running position serves all the lines, so a list plays as one continuous text: after
        // "C4:2" the next line's "E4:1" starts at beat 2 and leaves beat at 3.
        float beat = 0;
        if (notes->isString()) {
            ok = ReadNotes(*notes, part, beat) && ok;
        } else if (notes->isArray()) {
            for (const JsonValue& line : notes->items()) {
                if (!line.isString()) {
                    fields_.Error(line.line(), "\"notes\" lines must be text");
                    ok = false;
                    continue;
                }
                ok = ReadNotes(line, part, beat) && ok;
            }
        } else {
            fields_.Error(notes->line(), "\"notes\" must be text or a list of texts");
            ok = false;
        }
        // The margin absorbs float rounding from summing many lengths: with 4 beats in the recipe,
        // 4.0005 passes and 4.01 does not. A part may be shorter than the recipe.
        if (ok && beat > totalBeats + 1e-3f) {
            fields_.Error(notes->line(), "the part runs " + Text(beat) + " beats, longer than the " + Text(totalBeats) +
                                             " of the recipe");
            ok = false;
        }
        if (ok) recipe.parts.push_back(std::move(part));
    }

private:
    static std::string Text(float value) {
        char buffer[32];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return error == std::errc() ? std::string(buffer, end) : std::string("?");
    }

    bool ReadNotes(const JsonValue& value, Part& part, float& beat) {
        const std::string& text = value.string();
        size_t at = 0;
        bool ok = true;
        while (at < text.size()) {
            while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '|' || text[at] == '\n')) ++at;
            if (at >= text.size()) break;
            size_t end = at;
            while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '|' && text[end] != '\n') ++end;
            // Reading goes on after a bad token so that each one gets its message. A failed token
            // does not advance beat, so the sum means something only while ok holds.
            ok = ReadToken(value.line(), std::string_view(text).substr(at, end - at), part, beat) && ok;
            at = end;
        }
        return ok;
    }

    bool ReadToken(int line, std::string_view token, Part& part, float& beat) {
        const size_t colon = token.find(':');
        if (colon == std::string_view::npos) {
            fields_.Error(line, "note \"" + std::string(token) + "\" needs a length: PITCH:BEATS");
            return false;
        }
        std::string_view pitches = token.substr(0, colon);
        std::string_view rest = token.substr(colon + 1);
        float velocity = 1;
        if (const size_t atSign = rest.find('@'); atSign != std::string_view::npos) {
            auto parsed = ParseNumber(rest.substr(atSign + 1));
            if (!parsed || *parsed < 0 || *parsed > 4) {
                fields_.Error(line, "note \"" + std::string(token) + "\": velocity must be a number from 0 to 4");
                return false;
            }
            velocity = *parsed;
            // The velocity must be cut off before the length is parsed, since ParseNumber rejects
            // trailing text.
            rest = rest.substr(0, atSign);
        }
        auto length = ParseNumber(rest);
        if (!length || *length <= 0 || *length > 1000) {
            fields_.Error(line, "note \"" + std::string(token) + "\": length must be a positive number of beats");
            return false;
        }
        // A rest stores no event but still advances beat below. It must stand alone: "r+C4" enters
        // the loop and fails on "r".
        if (pitches != "r") {
            size_t from = 0;
            // The "<=" lets a trailing plus, as in "C4+", yield one last empty name, which is then
            // reported instead of being ignored.
            while (from <= pitches.size()) {
                const size_t plus = pitches.find('+', from);
                const std::string_view name = pitches.substr(from, plus == std::string_view::npos ? plus : plus - from);
                // "x" takes the instrument's frequency, so ReadInstrument has to run before the
                // notes are read.
                std::optional<float> frequency = name == "x" ? std::optional<float>(part.instrument.frequency)
                                                             : NoteFrequency(name);
                if (!frequency) {
                    fields_.Error(line, "note \"" + std::string(token) + "\": \"" + std::string(name) +
                                            "\" is not a pitch like C4, F#3, Bb2, x or r");
                    return false;
                }
                part.notes.push_back(NoteEvent{beat, *length, *frequency, velocity});
                if (plus == std::string_view::npos) break;
                from = plus + 1;
            }
        }
        beat += *length;
        return true;
    }

    JsonFields& fields_;
};

}  // namespace

// Counts semitones from C and goes through the MIDI number, where A4 is 69 and 440 Hz. "Bb2" gives
// 11 - 1 = 10, then 12 * 3 + 10 = 46, which is 23 semitones below A4, or about 116.5 Hz.
std::optional<float> NoteFrequency(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kSemitones[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#') {
        // The semitone may leave the range 0 to 11, and the sum below carries it into the next
        // octave: "B#3" becomes 60, the same as "C4", and "Cb4" becomes 59, the same as "B3".
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        --semitone;
        ++at;
    }
    // Exactly one octave digit must remain. The length test comes first, so "C#" is turned down
    // before a character past its end is read.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return std::nullopt;
    const int octave = name[at] - '0';
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

std::optional<SynthRecipe> ParseSynthRecipe(const std::string& text, const std::string& file,
                                            std::vector<std::string>& errors) {
    JsonFields fields(file, errors);
    const size_t before = errors.size();
    auto root = fields.ParseObject(text, "sound recipe");
    if (!root) return std::nullopt;
    fields.CheckKeys(*root, {"name", "sampleRate", "length", "tempo", "beats", "loop", "gain", "seed", "layers", "parts"});
    SynthRecipe recipe;
    recipe.name = std::filesystem::path(file).stem().string();
    fields.String(*root, "name", recipe.name, false);
    float sampleRate = 44100;
    fields.Number(*root, "sampleRate", sampleRate, false, 8000.0f, 48000.0f);
    recipe.sampleRate = static_cast<int>(sampleRate);
    fields.Number(*root, "tempo", recipe.tempo, false, 20.0f, 400.0f);
    float beats = 0;
    const bool byBeats = root->Find("beats") != nullptr;
    if (byBeats) {
        if (root->Find("length")) fields.Error(root->Find("length")->line(), "give \"length\" or \"beats\", not both");
        if (!root->Find("tempo")) fields.Error(root->Find("beats")->line(), "\"beats\" needs a \"tempo\"");
        // The tempo has to be read by now, as it sets the seconds per beat: at half a second each,
        // 16 beats make 8 seconds.
        if (fields.Number(*root, "beats", beats, true, 0.25f, 4096.0f)) recipe.length = beats * recipe.SecondsPerBeat();
    } else if (fields.Number(*root, "length", recipe.length, true, 0.001f, kMaxSeconds)) {
        // The beats are derived here too, because ReadPart measures its notes against them.
        beats = recipe.length / recipe.SecondsPerBeat();
    }
    // The range check on "length" cannot catch this case: 4096 beats of half a second each would
    // run for 2048 seconds.
    if (recipe.length > kMaxSeconds) fields.Error(root->line(), "the sound is longer than ten minutes");
    fields.Bool(*root, "loop", recipe.loop, false);
    fields.Number(*root, "gain", recipe.gain, false, 0.0f, 8.0f);
    float seed = 1;
    if (fields.Number(*root, "seed", seed, false, 0.0f, 4294967295.0f)) recipe.seed = static_cast<uint32_t>(seed);
    // Stops before the layers and parts, whose checks would otherwise compare against an
    // unreliable length or beat count.
    if (errors.size() != before) return std::nullopt;
    RecipeReader reader(fields);
    if (const JsonValue* layers = fields.Member(*root, "layers", JsonValue::Kind::Array, false)) {
        for (const JsonValue& item : layers->items()) reader.ReadLayer(item, recipe);
    }
    if (const JsonValue* parts = fields.Member(*root, "parts", JsonValue::Kind::Array, false)) {
        for (const JsonValue& item : parts->items()) reader.ReadPart(item, recipe, beats);
    }
    // Asked only when nothing else went wrong, since a rejected layer also leaves the lists empty
    // and would bring a second, misleading message.
    if (errors.size() == before && recipe.layers.empty() && recipe.parts.empty()) {
        fields.Error(root->line(), "a recipe needs \"layers\" or \"parts\"");
    }
    if (errors.size() != before) return std::nullopt;
    return recipe;
}

}  // namespace brakmoor
