/*
 * Feeds short texts to ParseJson and checks both outcomes: a value tree, or a JsonError holding a
 * line and a message. The accepting tests walk the tree through Find and items, and read each leaf
 * through an accessor for the kind they expect. The rejecting cases are rows of a table run by one
 * parameterised test. Number limits, UTF-8 checking and the nesting limit are covered from both of
 * these sides.
 */
#include "engine/data/json.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

TEST(Json, KeepsLinesAndAllowsComments) {
    JsonError error;
    auto value = ParseJson("// heading\n{\n  /* a\n block */ \"a\": 1,\n  \"b\": [true, null, \"x\\u00e9\"]\n}", error);
    ASSERT_TRUE(value) << error.message;
    EXPECT_EQ(value->line(), 2);
    EXPECT_EQ(value->Find("a")->line(), 4);
    EXPECT_EQ(value->Find("a")->integer(), 1);
    const JsonValue* b = value->Find("b");
    ASSERT_EQ(b->items().size(), 3u);
    EXPECT_EQ(b->line(), 5);
    EXPECT_TRUE(b->items()[0].boolean());
    EXPECT_TRUE(b->items()[1].isNull());
    EXPECT_EQ(b->items()[2].string(), "x\xc3\xa9");
}

// One rejected text, with the line the error must carry and the start of its message.
struct BadJson {
    const char* text;
    int line;
    const char* message;
};
void PrintTo(const BadJson& c, std::ostream* os) { *os << c.message; }

class JsonErrors : public ::testing::TestWithParam<BadJson> {};

TEST_P(JsonErrors, NameTheLineAndTheFault) {
    JsonError error;
    EXPECT_FALSE(ParseJson(GetParam().text, error));
    EXPECT_EQ(error.line, GetParam().line);
    // rfind with position 0 can match only at the start, so this is a prefix test, and a message
    // may go on after the expected words.
    EXPECT_EQ(error.message.rfind(GetParam().message, 0), 0u) << error.message;
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonErrors,
                         ::testing::Values(BadJson{"", 1, "unexpected end of file"},
                                           BadJson{"{\"a\": 1,\n}", 2, "expected a quoted key"},
                                           BadJson{"[1,\n 2\n 3]", 3, "expected ',' or ']'"},
                                           BadJson{"{\"a\": 1, \"a\": 2}", 1, "duplicate key"},
                                           BadJson{"{\"a\": tru}", 1, "unexpected character 't'"},
                                           BadJson{"\"open", 1, "unterminated string"},
                                           BadJson{"01", 1, "bad number"},
                                           BadJson{"1.", 1, "bad number"},
                                           BadJson{"/* never closed", 1, "unterminated comment"},
                                           BadJson{"{} {}", 1, "unexpected text after the document"},
                                           BadJson{"\"\\ud800\"", 1, "unpaired surrogate"},
                                           BadJson{"[1,\n 1e400]", 2, "number 1e400 is too large"},
                                           BadJson{"-1E+999", 1, "number -1E+999 is too large"},
                                           BadJson{"{\"far\":\n\n 1e-400}", 3, "number 1e-400 is too small"},
                                           BadJson{"\"\xff\"", 1, "invalid UTF-8 inside a string"},
                                           BadJson{"\"caf\xc3\"", 1, "invalid UTF-8 inside a string"},
                                           BadJson{"\"\xc0\xaf\"", 1, "invalid UTF-8 inside a string"},
                                           BadJson{"\"\xed\xa0\x80\"", 1, "invalid UTF-8 inside a string"},
                                           BadJson{"\"\xf4\x90\x80\x80\"", 1, "invalid UTF-8 inside a string"},
                                           BadJson{"{\"k\xe2\x82\": 1}", 1, "invalid UTF-8 inside a string"}),
                         [](const ::testing::TestParamInfo<BadJson>& caseInfo) {
                             return "case" + std::to_string(caseInfo.index);
                         });

TEST(Json, WellFormedUtf8AndTinyZeroesPass) {
    JsonError error;
    auto value = ParseJson("[\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae\", 0e-999, 0.0, 1e-300, 3.4e38]", error);
    ASSERT_TRUE(value) << error.message;
    EXPECT_EQ(value->items()[0].string(), "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae");
    // 0e-999 is exactly zero, so it passes, while 1e-400 in the table above is refused: it is not
    // zero but would round to it.
    EXPECT_EQ(value->items()[1].number(), 0.0);
    EXPECT_EQ(value->items()[3].number(), 1e-300);
    // A double holds these; a float does not.
    EXPECT_FALSE(value->items()[3].single());
    EXPECT_EQ(value->items()[4].single(), 3.4e38f);
    EXPECT_EQ(value->items()[2].single(), 0.0f);
}

TEST(Json, DeepNestingIsRefusedNotOverflowed) {
    std::string deep(100000, '[');
    JsonError error;
    EXPECT_FALSE(ParseJson(deep, error));
    // The text also never closes its brackets, so this message shows that the depth limit stops
    // the parser before it reaches the end.
    EXPECT_EQ(error.message, "nesting is too deep");
}

TEST(Json, IntegersOutsideInt64AreNotIntegers) {
    JsonError error;
    auto value = ParseJson("[9223372036854775807, 9223372036854775808, 1e3, -0]", error);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->items()[0].integer(), INT64_MAX);
    EXPECT_FALSE(value->items()[1].integer());
    // 1e3 is a whole number in value, yet integer() gives nothing for this exponent form. The
    // entry before it is one above INT64_MAX.
    EXPECT_FALSE(value->items()[2].integer());
    EXPECT_EQ(value->items()[3].integer(), 0);
}

}  // namespace
}  // namespace brakmoor
