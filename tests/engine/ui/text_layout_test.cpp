// Text measurement, line breaking and best fit with the real DejaVu Sans.

#include "engine/platform/app.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "tests/engine/ui/ui_test_tree.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

// Runs the text layout with a real font and checks widths, line breaks, best fit, glyph quads and
// alignment, and also when a text component in a stepped game lays out again. Rather than lean on
// exact font metrics, the tests measure their boxes with the font itself or use ranges and
// comparisons. A test that needs a font loads its own; a failed load reports the error, and the
// caller then stops before using the pointer. Quads are built from a finished layout, so laying
// out comes first.
std::shared_ptr<Font> Regular() {
    std::string error;
    auto font = Font::Load(Font::kRegularPath, error);
    EXPECT_TRUE(font) << error;
    return font;
}

// The layout keeps byte offsets rather than text, so this must get the same string that was laid
// out. The end offset is exclusive.
std::vector<std::string> Lines(const TextLayout& layout, std::string_view text) {
    std::vector<std::string> lines;
    for (const TextLine& line : layout.lines()) lines.emplace_back(text.substr(line.begin, line.end - line.begin));
    return lines;
}

TEST(TextMeasure, WidthGrowsWithTheText) {
    auto font = Regular();
    ASSERT_TRUE(font);
    const std::vector<std::string> texts = {"", "1", "11", "111", "1,111", "11,111 M", "11,111 MW"};
    // Starts below zero so that the empty text, which has no width, still counts as wider.
    float previous = -1;
    for (const std::string& text : texts) {
        const float width = TextLayout::MeasureWidth(*font, text, 40);
        EXPECT_GT(width, previous) << text;
        previous = width;
    }
    EXPECT_GT(TextLayout::MeasureWidth(*font, "W", 40), TextLayout::MeasureWidth(*font, "i", 40));
    EXPECT_FLOAT_EQ(TextLayout::MeasureWidth(*font, "abc", 80), 2 * TextLayout::MeasureWidth(*font, "abc", 40))
        << "widths scale with the size";
}

TEST(TextMeasure, UnknownCharactersTakeTheQuestionMarksPlace) {
    auto font = Regular();
    ASSERT_TRUE(font);
    // Three bytes that form one character the font lacks, so one question mark is expected and not
    // three.
    EXPECT_FLOAT_EQ(TextLayout::MeasureWidth(*font, "\xE4\xB8\xAD", 30), TextLayout::MeasureWidth(*font, "?", 30));
    EXPECT_FLOAT_EQ(TextLayout::MeasureWidth(*font, "\xFF", 30), TextLayout::MeasureWidth(*font, "?", 30))
        << "malformed UTF-8 does not break measuring";
    EXPECT_FLOAT_EQ(TextLayout::MeasureWidth(*font, "\xC3", 30), TextLayout::MeasureWidth(*font, "?", 30))
        << "a sequence cut short";
}

struct WrapCase {
    const char* name;
    const char* text;
    const char* fitsOnALine;  // the box is exactly as wide as this text
    std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class TextWrapping : public testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapping, BreaksLines) {
    auto font = Regular();
    ASSERT_TRUE(font);
    const WrapCase& c = GetParam();
    TextLayout layout;
    TextSettings settings;
    settings.fontSize = 30;
    // Vertical overflow keeps lines that fall below the box, so the height of 100 cannot hide a
    // break from the comparison.
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    // Measured at the same size that is laid out, 30; with another size the box would no longer be
    // exactly as wide as the text.
    const float width = TextLayout::MeasureWidth(*font, c.fitsOnALine, 30);
    layout.Layout(*font, c.text, settings, Rect(0, 0, width, 100), nullptr);
    EXPECT_EQ(Lines(layout, c.text), c.lines);
    for (const TextLine& line : layout.lines()) EXPECT_LE(line.width, width + 0.05f);
}

// The space or newline at a break belongs to neither line. A word that is too long for the box is
// broken between letters, two newlines in a row give an empty line, and an empty text still gives
// one line.
INSTANTIATE_TEST_SUITE_P(
    Ui, TextWrapping,
    testing::Values(WrapCase{"FitsOnOneLine", "alpha beta", "alpha beta", {"alpha beta"}},
                    WrapCase{"BreaksAtTheLastSpaceThatFits", "alpha beta gamma", "alpha beta", {"alpha beta", "gamma"}},
                    WrapCase{"EachWordOnItsLine", "alpha beta gamma", "gamma", {"alpha", "beta", "gamma"}},
                    WrapCase{"LongWordBreaksInside", "abcdefgh", "abcd", {"abcd", "efgh"}},
                    WrapCase{"NewlinesBreakToo", "ab\ncd", "abcdef", {"ab", "cd"}},
                    WrapCase{"EmptyLineKept", "ab\n\ncd", "abcdef", {"ab", "", "cd"}},
                    WrapCase{"EmptyText", "", "x", {""}}),
    [](const testing::TestParamInfo<WrapCase>& param) { return std::string(param.param.name); });

TEST(TextWrapping, OverflowNeverBreaks) {
    auto font = Regular();
    ASSERT_TRUE(font);
    TextLayout layout;
    TextSettings settings;
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    layout.Layout(*font, "alpha beta gamma", settings, Rect(0, 0, 10, 100), nullptr);
    EXPECT_EQ(layout.lines().size(), 1u);
}

TEST(TextWrapping, TruncateDropsLinesBelowTheBoxButKeepsTheFirst) {
    auto font = Regular();
    ASSERT_TRUE(font);
    TextLayout layout;
    TextSettings settings;
    settings.fontSize = 20;
    const float lineHeight = font->LineHeight(20);
    // Height for two and a half lines shows two, as a line has to fit whole. At half a line not
    // even the first fits, yet it stays.
    layout.Layout(*font, "a\nb\nc\nd", settings, Rect(0, 0, 200, lineHeight * 2.5f), nullptr);
    EXPECT_EQ(layout.lines().size(), 2u);
    layout.Layout(*font, "a\nb", settings, Rect(0, 0, 200, lineHeight * 0.5f), nullptr);
    EXPECT_EQ(layout.lines().size(), 1u);
}

// The size is given as a range because the exact one depends on the font. Mind the order: the
// upper bound comes before the lower one.
struct FitCase {
    const char* text;
    float width, height;
    int expectedAtMost;
    int expectedAtLeast;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << '"' << c.text << "\" in " << c.width << "x" << c.height; }

class TextBestFit : public testing::TestWithParam<FitCase> {};

TEST_P(TextBestFit, ShrinksToFit) {
    auto font = Regular();
    ASSERT_TRUE(font);
    const FitCase& c = GetParam();
    TextLayout layout;
    TextSettings settings;
    settings.bestFit = true;
    settings.minSize = 10;
    settings.maxSize = 60;
    const Rect box(0, 0, c.width, c.height);
    layout.Layout(*font, c.text, settings, box, nullptr);
    const float used = layout.usedFontSize();
    EXPECT_LE(used, static_cast<float>(c.expectedAtMost));
    EXPECT_GE(used, static_cast<float>(c.expectedAtLeast));
    // At the smallest size the text may stick out, as there is nothing smaller to try, so the fit
    // is checked only above it.
    if (used > settings.minSize) {
        EXPECT_LE(layout.size().y, c.height + 0.1f) << "the chosen size fits";
    }
    if (used < settings.maxSize) {
        // One size more would not.
        TextLayout bigger;
        // A fixed size one step up, with vertical overflow so that no line is dropped and the full
        // height can be compared with the box. Together with the check above, this pins the chosen
        // size as the largest that fits.
        TextSettings fixed;
        fixed.fontSize = used + 1;
        fixed.verticalOverflow = VerticalWrapMode::Overflow;
        bigger.Layout(*font, c.text, fixed, box, nullptr);
        EXPECT_GT(bigger.size().y, c.height) << "size " << used + 1 << " would not fit";
    }
}

INSTANTIATE_TEST_SUITE_P(Ui, TextBestFit,
                         testing::Values(FitCase{"OK", 400, 200, 60, 60},                  // short: largest size
                                         FitCase{"a longer label that wraps", 400, 200, 59, 20},
                                         FitCase{"a longer label that wraps over more lines than that", 400, 200, 50,
                                                 10},
                                         FitCase{"nothing fits in a sliver", 5, 5, 10, 10}));  // smallest size

// The text gains a word each round in the same box, so the chosen size may stay equal or fall but
// must not rise.
TEST(TextBestFit, LongerTextNeverGetsALargerSize) {
    auto font = Regular();
    ASSERT_TRUE(font);
    TextSettings settings;
    settings.bestFit = true;
    settings.minSize = 8;
    settings.maxSize = 80;
    std::string text;
    float previous = 1e9f;
    for (int words = 1; words <= 12; ++words) {
        text += "word ";
        TextLayout layout;
        layout.Layout(*font, text, settings, Rect(0, 0, 300, 160), nullptr);
        EXPECT_LE(layout.usedFontSize(), previous) << words << " words";
        previous = layout.usedFontSize();
    }
}

struct OddBox {
    const char* name;
    Rect box;
    bool bestFit;
};

void PrintTo(const OddBox& c, std::ostream* out) { *out << c.name; }

class TextOddInput : public testing::TestWithParam<OddBox> {};

// Texts come from data, the network (promotion names) and code: arbitrary bytes in any
// box give lines inside the text, in order, and at most one quad per character.
TEST_P(TextOddInput, LaysOutWithinTheText) {
    auto font = Regular();
    ASSERT_TRUE(font);
    TextSettings settings;
    settings.bestFit = GetParam().bestFit;
    settings.minSize = 30;
    settings.maxSize = 4;  // the wrong way round
    const FontAtlas& atlas = font->AtlasFor(30);
    // A fixed start value gives the same bytes in each run, so a failure can be repeated. The
    // unsigned arithmetic wraps around, which is well defined.
    uint32_t seed = 12345;
    for (int round = 0; round < 200; ++round) {
        std::string text;
        // Lengths run from 0 to 36, so the empty text comes round too.
        const int length = round % 37;
        for (int i = 0; i < length; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The top byte is taken because the low bits of such a generator repeat after a few
            // steps.
            text.push_back(static_cast<char>(seed >> 24));
        }
        TextLayout layout;
        layout.Layout(*font, text, settings, GetParam().box, nullptr);
        layout.BuildQuads(*font, text, settings, GetParam().box, atlas);
        uint32_t previous = 0;
        for (const TextLine& line : layout.lines()) {
            EXPECT_LE(line.begin, line.end);
            EXPECT_LE(line.end, text.size());
            // A line may start where the last one ended but not before it, so lines cannot
            // overlap.
            EXPECT_GE(line.begin, previous);
            previous = line.end;
        }
        // The size counts bytes, which is an upper bound for characters: a valid multi-byte
        // sequence gives at most one quad.
        EXPECT_LE(layout.quads().size(), text.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Ui, TextOddInput,
                         testing::Values(OddBox{"Ordinary", Rect(0, 0, 200, 100), false},
                                         OddBox{"ZeroWidth", Rect(0, 0, 0, 100), false},
                                         OddBox{"NegativeSize", Rect(0, 0, -50, -50), true},
                                         OddBox{"BestFitInATinyBox", Rect(0, 0, 3, 3), true}),
                         [](const testing::TestParamInfo<OddBox>& param) { return std::string(param.param.name); });

TEST(FontAtlas, IsBuiltOncePerSizeBucket) {
    auto font = Regular();
    ASSERT_TRUE(font);
    const FontAtlas& first = font->AtlasFor(30);
    const FontAtlas& again = font->AtlasFor(31);  // same bucket
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(font->atlasCount(), 1);
    // Another bucket adds a second atlas. The first reference is used again below, so an atlas
    // must keep its address when more are added.
    font->AtlasFor(14);
    EXPECT_EQ(font->atlasCount(), 2);
    ASSERT_TRUE(first.texture());
    EXPECT_GE(first.texture()->width(), 128);
    const Glyph& a = first.Find(U'A');
    EXPECT_GT(a.x1, a.x0);
    EXPECT_GT(a.y1, 0.0f) << "capitals stand on the baseline";
}

TEST(TextComponent, LaysOutAgainOnlyWhenSomethingChanged) {
    GameHarness game;
    App::Global().SetScreenSize(540, 960);
    Canvas* canvas = ui_test::MakeCanvas("Canvas");
    RectTransform* box = ui_test::MakeElement("Coins", canvas->transform(), {.size = {300, 80}});
    Text* text = box->gameObject()->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("1,234");
    game.Step();
    const int first = text->layoutCount();
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(canvas->drawList().commands.empty());
    EXPECT_EQ(canvas->drawList().commands.back().texture, text->mainTexture()) << "drawn from the glyph atlas";
    ASSERT_NE(text->mainTexture(), nullptr);
    EXPECT_TRUE(text->mainTexture()->name().ends_with("@20"))
        << "40 units at half a pixel each bake at 20 pixels, not " << text->mainTexture()->name();

    // Ten idle frames, the same text again and a new colour must not cause a layout, as none of
    // them changes where a glyph goes.
    game.Step(10);
    text->SetText("1,234");  // same text
    text->SetColor({1, 0, 0, 1});  // colour is applied when copying
    game.Step();
    EXPECT_EQ(text->layoutCount(), first);

    text->SetText("1,235");
    game.Step();
    EXPECT_EQ(text->layoutCount(), first + 1);

    box->SetSizeDelta({310, 80});
    game.Step();
    EXPECT_EQ(text->layoutCount(), first + 2) << "a new rectangle size lays out again";

    box->SetAnchoredPosition({40, 0});
    game.Step();
    EXPECT_EQ(text->layoutCount(), first + 2) << "moving does not";
}

TEST(TextComponent, AlignmentPlacesTheGlyphs) {
    auto font = Regular();
    ASSERT_TRUE(font);
    // Centred on the origin, so centred text must have its middle at x 0.
    const Rect box(-150, -40, 300, 80);
    auto glyphSpan = [&](TextAnchor alignment) {
        TextLayout layout;
        TextSettings settings;
        settings.fontSize = 30;
        settings.alignment = alignment;
        layout.Layout(*font, "Hi", settings, box, nullptr);
        layout.BuildQuads(*font, "Hi", settings, box, font->AtlasFor(30));
        // Starts with the limits the wrong way round, so the first quad sets all four.
        float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
        for (const GlyphQuad& quad : layout.quads()) {
            left = std::min(left, quad.x0);
            right = std::max(right, quad.x1);
            top = std::max(top, quad.y1);
            bottom = std::min(bottom, quad.y0);
        }
        return Rect(left, bottom, right - left, top - bottom);
    };
    const Rect upperLeft = glyphSpan(TextAnchor::UpperLeft);
    const Rect middleCenter = glyphSpan(TextAnchor::MiddleCenter);
    const Rect lowerRight = glyphSpan(TextAnchor::LowerRight);
    // A few units of slack, as a glyph's ink starts a little to the side of its pen position.
    EXPECT_NEAR(upperLeft.x, box.x, 4.0f);
    EXPECT_LE(upperLeft.yMax(), box.yMax());
    EXPECT_NEAR(middleCenter.x + middleCenter.width * 0.5f, 0.0f, 2.0f);
    EXPECT_NEAR(lowerRight.xMax(), box.xMax(), 4.0f);
    EXPECT_GE(lowerRight.y, box.y - 0.01f);
    EXPECT_LT(lowerRight.y, upperLeft.y);
}

}  // namespace
}  // namespace brakmoor
