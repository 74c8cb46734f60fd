// Control characters in text shown in one line: escaped, so a line is never cut or split.
#include "engine/core/text_escape.h"

#include "engine/core/log.h"
#include "engine/core/log_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace brakmoor {
namespace {

using namespace std::string_literals;

// One text and what each of the two functions makes of it. The texts are std::string so that they
// can hold a NUL.
struct EscapeCase {
    const char* name;
    std::string text;
    std::string field;  // EscapeField
    std::string line;   // EscapeLineControls
};

// The s suffix keeps what follows the NUL. The tab_and_backslash and other_controls rows show the
// difference: EscapeField escapes tab and backslash but leaves \x01 alone, EscapeLineControls does
// the reverse.
const EscapeCase kCases[] = {
    {"plain", "world_1", "world_1", "world_1"},
    {"nul_inside", "ab\0cd"s, "ab\\0cd", "ab\\0cd"},
    {"cr_lf", "http://a\r\nb", "http://a\\r\\nb", "http://a\\r\\nb"},
    {"tab_and_backslash", "a\tb\\c", "a\\tb\\\\c", "a\tb\\c"},
    {"other_controls", "\x01\x1b[2J\x7f", "\x01\x1b[2J\x7f", "\\x01\\x1b[2J\\x7f"},
    {"utf8_stays", "M\xc3\xbcnze", "M\xc3\xbcnze", "M\xc3\xbcnze"},
};

class TextEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(TextEscape, WritesControlsAsEscapes) {
    EXPECT_EQ(EscapeField(GetParam().text), GetParam().field);
    // EscapeLineControls changes its argument in place, so it works on a copy; EscapeField returns
    // its result.
    std::string line = GetParam().text;
    EscapeLineControls(line);
    EXPECT_EQ(line, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextEscape, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LogLines, ANulOrNewlineInAMessageStaysInItsOneLine) {
    LogCapture log;
    // The control characters arrive through a format argument, while the quotes and parentheses of
    // the message itself must stay as written.
    const std::string name = "scene\0after\nforged: line"s;
    Log::Warning("cannot load \"{}\" (really)", name);
    // Asserted first, because the next check indexes the list.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "warning: cannot load \"scene\\0after\\nforged: line\" (really)");
}

}  // namespace
}  // namespace brakmoor
