// The one aim rule, over a table of views: the nearest opponent a press can reach that
// the soldier has not passed; in a boss fight the boss's area that counts most.

#include "game/autoplay_view/aim_target.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>
#include <string>
#include <optional>

namespace brakmoor {
namespace {

// The height is fixed at 100, so a case tells its targets apart by x alone. The defaults describe
// a target that can be aimed at: ahead, on screen, clear of the HUD and of weight 1. A case spells
// out only what it changes.
PlayView::Target At(float x, float distance, float ahead = 1, bool onScreen = true, bool underUi = false,
                    float weight = 1) {
    PlayView::Target target;
    target.point = {x, 100};
    target.distance = distance;
    target.ahead = ahead;
    target.onScreen = onScreen;
    target.underUi = underUi;
    target.weight = weight;
    return target;
}

struct Case {
    const char* name;
    bool bossFight;
    std::vector<PlayView::Target> opponents;
    std::vector<PlayView::Target> bossAreas;
    std::optional<float> aimedX;  // nothing: no target
};

class AimTargetTable : public testing::TestWithParam<Case> {};

TEST_P(AimTargetTable, Picks) {
    const Case& c = GetParam();
    PlayView view;
    view.bossFight = c.bossFight;
    // The count is both the next free index and the final size, so entries and count stay in step.
    // Nothing here checks the capacity, so a case's lists must fit the view's arrays.
    for (const PlayView::Target& target : c.opponents) view.opponents[static_cast<size_t>(view.opponentCount++)] = target;
    for (const PlayView::Target& target : c.bossAreas) view.bossAreas[static_cast<size_t>(view.bossAreaCount++)] = target;
    const std::optional<PlayView::ScreenPoint> aimed = AimTarget(view);
    // A case that wants no target ends well here when there is none; a mismatch stops the test
    // before either optional is read.
    ASSERT_EQ(aimed.has_value(), c.aimedX.has_value());
    if (aimed) {
        EXPECT_EQ(aimed->x, *c.aimedX);
    }
}

// In the weightiest-area case all three areas lie at distance 9, so weight alone decides: 3 beats
// 1 and 0.5, giving x 6. In the next one the area of weight 3 is off screen and that of weight 2
// is under the HUD, which leaves weight 1 at x 5.
INSTANTIATE_TEST_SUITE_P(
    Views, AimTargetTable,
    testing::Values(
        Case{"nothing", false, {}, {}, std::nullopt},
        Case{"nearest", false, {At(1, 9), At(2, 4), At(3, 6)}, {}, 2.0f},
        Case{"passed is skipped", false, {At(1, 9), At(2, 4, -0.5f)}, {}, 1.0f},
        Case{"just level counts as ahead", false, {At(1, 9), At(2, 4, 0.0f)}, {}, 2.0f},
        Case{"off screen is skipped", false, {At(1, 9), At(2, 4, 1, false)}, {}, 1.0f},
        Case{"under the HUD is skipped", false, {At(1, 9), At(2, 4, 1, true, true)}, {}, 1.0f},
        Case{"none reachable", false, {At(1, 9, -1), At(2, 4, 1, false)}, {}, std::nullopt},
        Case{"boss fight: the weightiest area", true, {At(1, 2)},
             {At(5, 9, 1, true, false, 1), At(6, 9, 1, true, false, 3), At(7, 9, 1, true, false, 0.5f)}, 6.0f},
        Case{"boss fight: unreachable head, next best", true, {},
             {At(5, 9, 1, true, false, 1), At(6, 9, 1, false, false, 3), At(7, 9, 1, true, true, 2)}, 5.0f},
        Case{"boss fight: opponents are not aimed at", true, {At(1, 2)}, {}, std::nullopt},
        Case{"boss areas outside a fight are not aimed at", false, {}, {At(5, 9, 1, true, false, 3)},
             std::nullopt}),
    [](const testing::TestParamInfo<Case>& param) {
        // GoogleTest takes only letters, digits and underscores in a parameter name, and the names
        // must differ within the suite. "boss fight: opponents are not aimed at" turns into
        // "boss_fight__opponents_are_not_aimed_at".
        std::string name = param.param.name;
        for (char& c : name) {
            // The cast is needed because isalnum is undefined for a negative char.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

}  // namespace
}  // namespace brakmoor
