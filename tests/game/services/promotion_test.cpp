// The promotion answer's reader and the rule for links "PlayNow" may open.

#include "game/services/promotion.h"

#include <gtest/gtest.h>

#include <string>

namespace brakmoor {
namespace {

// With() searches this text literally, so each key must keep exactly one space between its colon
// and the opening quote of its value.
const std::string kGood = R"({"gameName": "Tower Rush", "gameDesc": "Stack it.", "gameLink": "https://example.org/app",
                              "packageID": "org.example.tower", "imageFile": "tower_1.png"})";

TEST(Promotion, ReadsACompleteAnswer) {
    std::string error;
    const auto promotion = ParsePromotion(kGood, error);
    ASSERT_TRUE(promotion) << error;
    EXPECT_EQ(promotion->gameName, "Tower Rush");
    EXPECT_EQ(promotion->gameDesc, "Stack it.");
    EXPECT_EQ(promotion->gameLink, "https://example.org/app");
    EXPECT_EQ(promotion->packageID, "org.example.tower");
    EXPECT_EQ(promotion->imageFile, "tower_1.png");
}

// One refused body. errorPart is matched as a substring, so the rest of the message may be
// reworded freely.
struct BadAnswer {
    const char* name;
    std::string body;
    const char* errorPart;
};

// GoogleTest finds this by argument lookup and prints the short name in place of the struct's raw
// bytes.
void PrintTo(const BadAnswer& c, std::ostream* out) { *out << c.name; }

// Swaps one string value in kGood. The 5 counts the key's two quotes, the colon, the space and the
// value's opening quote: for gameName the match is at 1, so the value starts at 1 + 8 + 5 = 14 and
// runs to the next quote. The key must exist, and the value goes in unescaped.
std::string With(const std::string& key, const std::string& value) {
    std::string body = kGood;
    const std::size_t at = body.find("\"" + key + "\": \"");
    const std::size_t start = at + key.size() + 5;
    return body.replace(start, body.find('"', start) - start, value);
}

class PromotionRefuses : public testing::TestWithParam<BadAnswer> {};

TEST_P(PromotionRefuses, NamesTheProblem) {
    std::string error;
    EXPECT_FALSE(ParsePromotion(GetParam().body, error));
    EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PromotionRefuses,
    testing::Values(BadAnswer{"empty", "", "not JSON"}, BadAnswer{"html", "<html></html>", "not JSON"},
                    BadAnswer{"array", "[1, 2]", "not a JSON object"},
                    BadAnswer{"no_image", R"({"gameName": "a", "gameDesc": "b", "gameLink": "https://x.org", "packageID": "c"})",
                              "no imageFile"},
                    BadAnswer{"number_name", R"({"gameName": 5, "gameDesc": "b", "gameLink": "https://x.org", "packageID": "c", "imageFile": "d.png"})",
                              "gameName is not a string"},
                    BadAnswer{"empty_name", With("gameName", ""), "gameName is empty"},
                    BadAnswer{"long_description", With("gameDesc", std::string(601, 'd')), "gameDesc is empty or longer"},
                    BadAnswer{"control_character", With("gameName", "Tower\\u0007"), "control characters"},
                    BadAnswer{"image_path", With("imageFile", "../../etc/passwd"), "plain file name"},
                    BadAnswer{"image_query", With("imageFile", "a.png?x=1"), "plain file name"},
                    BadAnswer{"image_hidden", With("imageFile", ".png"), "plain file name"},
                    BadAnswer{"deep_nesting", std::string(500, '[') + std::string(500, ']'), "not JSON"}),
    [](const testing::TestParamInfo<BadAnswer>& answer) { return std::string(answer.param.name); });

TEST(Promotion, OnlyAbsoluteHttpsAddressesAreStoreLinks) {
    // The scheme may be in capitals, and a port is allowed.
    for (const char* good : {"https://play.example.org/store/apps/details?id=x", "HTTPS://example.org", "https://example.org:8443/a"}) {
        EXPECT_TRUE(IsStoreLink(good)) << good;
    }
    // Besides other schemes, these cover https with no host, a user part before the host, a space
    // or a newline inside the address, and addresses with no scheme at all.
    for (const char* bad : {"http://example.org", "javascript:alert(1)", "intent://x#Intent;end", "file:///etc/passwd",
                            "market://details?id=x", "https://", "https:///path", "https://user@evil.example/x",
                            "https://exa mple.org", "https://example.org/\n", "//example.org", "example.org"}) {
        EXPECT_FALSE(IsStoreLink(bad)) << bad;
    }
}

}  // namespace
}  // namespace brakmoor
