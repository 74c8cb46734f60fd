// Synth recipes: every shipped recipe renders to the length it gives and is heard;
// broken recipes are refused with their line.

#include "engine/audio/recipe_parser.h"
#include "engine/audio/synth.h"
#include "engine/data/read_text_file.h"
#include "tests/engine/audio/audio_test_clips.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace brakmoor {
namespace {

// Runs recipes through the parser and the renderer and checks the resulting clips by number:
// length, loudness, peak and loop wrap. The valid recipes are the JSON files in the audio asset
// directory, so a new file gets its own test without a change here; the names are sorted because
// directory iteration has no fixed order. Malformed recipes come from a table of short texts, each
// paired with a piece of the message that its first error must contain.
std::vector<std::string> ShippedRecipes() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(TestAssetRoot() + "/audio")) {
        if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class ShippedRecipeTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedRecipeTest, RendersItsLengthAndIsHeard) {
    std::string text;
    ASSERT_TRUE(ReadTextFile(TestAssetRoot() + "/audio/" + GetParam(), text));
    std::vector<std::string> errors;
    auto recipe = ParseSynthRecipe(text, "audio/" + GetParam(), errors);
    ASSERT_TRUE(recipe) << errors.front();
    const AudioClip clip = RenderRecipe(*recipe);
    // A clip holds whole samples, so its length may miss the recipe's by up to one sample period;
    // at 22050 Hz that is about 0.000045 s.
    EXPECT_NEAR(clip.length(), recipe->length, 1.0 / recipe->sampleRate);
    double sum = 0, peak = 0;
    for (float sample : clip.samples) {
        sum += static_cast<double>(sample) * sample;
        peak = std::max(peak, static_cast<double>(std::fabs(sample)));
    }
    // Root mean square over the whole clip. Silence gives 0 and fails; an empty clip gives 0/0, a
    // NaN, which fails the comparison too.
    EXPECT_GT(std::sqrt(sum / static_cast<double>(clip.samples.size())), 0.01);
    EXPECT_LE(peak, 0.951);
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedRecipeTest, ::testing::ValuesIn(ShippedRecipes()), [](const auto& param) {
    std::string name = std::filesystem::path(param.param).stem().string();
    // GoogleTest accepts no hyphen in a test name. Names must also stay unique, so two files that
    // differ just in '-' against '_' would clash.
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

TEST(SynthRecipe, LengthComesFromBeatsAndTempo) {
    const Asset<AudioClip> clip = RecipeClip(R"({ "tempo": 120, "beats": 8, "sampleRate": 22050, "loop": true,
        "parts": [ { "wave": "triangle", "notes": "C4:2 E4+G4:2 r:2 A3:2" } ] })");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency, 22050);
    // At 120 beats a minute a beat lasts 0.5 s, so 8 beats give 4 s. The notes fill them exactly,
    // 2+2+2+2, with the rest counted like a note.
    EXPECT_NEAR(clip->length(), 4.0, 1e-4);
}

TEST(SynthRecipe, NoteNamesGiveEqualTemperedPitches) {
    EXPECT_NEAR(*NoteFrequency("A4"), 440.0, 1e-3);
    EXPECT_NEAR(*NoteFrequency("A3"), 220.0, 1e-3);
    // C4 lies nine semitones below A4: 440 * 2^(-9/12) = 261.626.
    EXPECT_NEAR(*NoteFrequency("C4"), 261.626, 1e-2);
    EXPECT_NEAR(*NoteFrequency("F#3"), *NoteFrequency("Gb3"), 1e-3);
    EXPECT_FALSE(NoteFrequency("H2"));
    EXPECT_FALSE(NoteFrequency("C"));
    EXPECT_FALSE(NoteFrequency("C10"));
}

TEST(SynthRecipe, LoopTailsWrapToTheStart) {
    // A note that starts just before the end rings on at the start of the next cycle.
    const Asset<AudioClip> clip = RecipeClip(R"({ "length": 1, "loop": true, "layers": [ { "wave": "sine",
        "frequency": 440, "start": 0.9, "duration": 0.3, "envelope": { "attack": 0, "decay": 0, "sustain": 1, "release": 0 } } ] })");
    ASSERT_TRUE(clip);
    double early = 0;
    // The sine runs from 0.9 s to 1.2 s in a 1 s clip, so its last 0.2 s must land at the start.
    // No other layer plays there, so without the wrap these samples would be zero.
    for (int i = 0; i < 4410; ++i) early = std::max(early, static_cast<double>(std::fabs(clip->samples[i])));
    EXPECT_GT(early, 0.1);
}

struct BadRecipe {
    const char* name;
    const char* text;
    const char* expected;  // "file:line: ..." prefix part
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadRecipe.
void PrintTo(const BadRecipe& value, std::ostream* out) { *out << value.name; }

class BadRecipeTest : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipeTest, IsRefusedWithItsLine) {
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseSynthRecipe(GetParam().text, "audio/bad.json", errors));
    ASSERT_FALSE(errors.empty());
    // Looks at the first error alone and accepts the text anywhere in it, so a case may leave out
    // the file and line, as "Nothing" does.
    EXPECT_NE(errors.front().find(GetParam().expected), std::string::npos) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadRecipeTest,
    ::testing::Values(
        BadRecipe{"NoLength", "{\n \"layers\": [] }", "audio/bad.json:1: missing \"length\""},
        BadRecipe{"UnknownWave", "{ \"length\": 1,\n \"layers\": [ {\n \"wave\": \"organ\", \"duration\": 1 } ] }",
                  "audio/bad.json:3: \"wave\" must be"},
        BadRecipe{"UnknownKey", "{ \"length\": 1,\n \"lenght\": 2, \"layers\": [ { \"duration\": 1 } ] }",
                  "audio/bad.json:2: unknown key \"lenght\""},
        BadRecipe{"BadNote", "{ \"tempo\": 100, \"beats\": 4,\n \"parts\": [ {\n \"notes\": \"C4:1 Q4:1\" } ] }",
                  "audio/bad.json:3: note \"Q4:1\""},
        BadRecipe{"NoteWithoutLength", "{ \"tempo\": 100, \"beats\": 4, \"parts\": [ {\n \"notes\": \"C4\" } ] }",
                  "audio/bad.json:2: note \"C4\" needs a length"},
        BadRecipe{"PartLongerThanRecipe",
                  "{ \"tempo\": 100, \"beats\": 4, \"parts\": [ {\n \"notes\": \"C4:3 D4:2\" } ] }",
                  "audio/bad.json:2: the part runs 5 beats"},
        BadRecipe{"BeatsWithoutTempo", "{\n \"beats\": 4, \"parts\": [] }", "audio/bad.json:2: \"beats\" needs"},
        BadRecipe{"NegativeGain", "{ \"length\": 1, \"layers\": [ {\n \"gain\": -1, \"duration\": 1 } ] }",
                  "audio/bad.json:2: \"gain\" must be between"},
        BadRecipe{"Nothing", "{ \"length\": 1 }", "needs \"layers\" or \"parts\""},
        BadRecipe{"NotJson", "{ \"length\": 1,\n }", "audio/bad.json:2:"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace brakmoor
