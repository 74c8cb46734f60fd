// Feedback through the shipped game: a hit on the running soldier shows his loss as a red
// "-" number over him and a short red edge round the screen (the number alone under
// reduced motion); a coin he collects flies from where he is to the coin counter.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_play_manager.h"
#include "game/player/bullet_hit_win_ui.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/number_handler.h"
#include "game/ui/coin_flight.h"
#include "game/ui/comfort_settings.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/hit_feedback.h"
#include "tests/support/menu_start.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace brakmoor {
namespace {

// Drives the shipped game frame by frame and reads back what a hit and a coin pickup put on
// screen. The fixture starts a fresh game for each test and waits until the menu takes input; Run
// then starts the level and waits for the soldier to become active. The first test hurts him
// directly and looks for the number and the edge; the second lets him run until a coin icon flies,
// and follows it. Reduced motion is set before Run, so it holds when the feedback comes. Time is
// counted in frames, 45 to the second.
constexpr int kSecond = 45;
constexpr const char* kStart = "GamePlay/Content/StartGroup/Start";

class Feedback : public testing::Test {
protected:
    void SetUp() override {
        start = std::make_unique<MenuStart>(data.root() + "/prefs.db");
        ASSERT_TRUE(start->ReachLevelReady());
        ASSERT_TRUE(start->WaitForInput(*GamePlayScreen::Instance()));
    }
    Player& soldier() { return *GamePlayManager::Instance()->GetPlayer(); }
    void Run() {
        ASSERT_TRUE(start->TapUi(kStart));
        ASSERT_TRUE(start->game().StepUntil([&] { return soldier().isActive; }, 10 * kSecond));
    }
    // The showing hit numbers with this text.
    std::vector<BulletHitWinUI*> Numbers(const std::string& text) {
        // Filters by visibility as well as by text, since a number that has ended may still be in
        // the scene with its old text.
        std::vector<BulletHitWinUI*> all, shown;
        FindObjectsOfType(all);
        for (BulletHitWinUI* number : all)
            if (number->isVisible && number->shownText() == text) shown.push_back(number);
        return shown;
    }

    // Members are destroyed in reverse order, so the game goes before the temporary folder that
    // holds its prefs.db.
    TempData data;
    std::unique_ptr<MenuStart> start;
};

class HitOnTheSoldier : public Feedback, public testing::WithParamInterface<bool> {};

TEST_P(HitOnTheSoldier, ShowsHisLossInRedAndARedEdgeUnlessMotionIsReduced) {
    const bool reduced = GetParam();
    ComfortSettings::Instance()->Set(ComfortSettings::Option::ReducedMotion, reduced ? 1 : 0);
    Run();
    const int64_t damage = 7;
    // The number is looked for before another frame is stepped, so ApplyDamage itself must bring
    // it up.
    soldier().ApplyDamage(damage);
    const std::string text = "-" + NumberHandler::GetString(damage);
    std::vector<BulletHitWinUI*> shown = Numbers(text);
    ASSERT_EQ(shown.size(), 1u) << "one " << text << " over him";
    const Color red = shown.front()->shownColor();
    EXPECT_GT(red.r, 0.8f);
    EXPECT_LT(red.g, 0.4f);
    EXPECT_LT(red.b, 0.4f);
    EXPECT_LT(std::abs(shown.front()->target().x - soldier().transform()->position().x), 0.01f);
    EXPECT_GT(shown.front()->target().y, soldier().transform()->position().y + 1.0f) << "over his head";
    HitFeedback& feedback = *HitFeedback::Instance();
    start->game().Step(1);
    EXPECT_EQ(feedback.edgeShown(), !reduced);
    // The edge is short; the number goes the way of every hit number.
    ASSERT_TRUE(start->game().StepUntil([&] { return !feedback.edgeShown(); }, kSecond));
    ASSERT_TRUE(start->game().StepUntil([&] { return Numbers(text).empty(); }, kSecond));
    if (!reduced) {
        soldier().ApplyDamage(damage);
        // The wait is rounded up to whole frames with two to spare: an edgeSeconds of 0.3 would
        // give 13.5, so 14 + 2 = 16 frames.
        start->game().Step(static_cast<int>(std::ceil(feedback.edgeSeconds * kSecond)) + 2);
        EXPECT_FALSE(feedback.edgeShown()) << "gone within " << feedback.edgeSeconds << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Motion, HitOnTheSoldier, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& motion) { return motion.param ? "Reduced" : "Full"; });

TEST_F(Feedback, ACollectedCoinFliesFromTheSoldierToTheCoinCounter) {
    ComfortSettings::Instance()->Set(ComfortSettings::Option::ReducedMotion, 0);
    Run();
    CoinFlight& flight = *CoinFlight::Instance();
    const int64_t before = LocalDataManager::PlayerCredit();
    ASSERT_TRUE(start->game().StepUntil([&] { return flight.flying() > 0; }, 60 * kSecond)) << "he picks up a coin";
    // The credit has already risen while the icon is still in the air: the flight shows a gain
    // that is already banked.
    EXPECT_GT(LocalDataManager::PlayerCredit(), before);
    RectTransform* icon = nullptr;
    for (const Ref<RectTransform>& candidate : flight.icons)
        if (candidate && candidate->gameObject()->activeSelf()) icon = candidate.Get();
    ASSERT_NE(icon, nullptr);
    const Rect counter = start->ScreenRect("GamePlay/Content/Hud/CoinsPill");
    const Vector2 goal(counter.x + counter.width / 2, counter.y + counter.height / 2);
    auto distance = [&] {
        const Rect at = start->ScreenRect(*icon);
        return glm::length(Vector2(at.x + at.width / 2, at.y + at.height / 2) - goal);
    };
    // It starts down on the track, where he is, and closes on the counter.
    EXPECT_LT(start->ScreenRect(*icon).y, counter.y - 200) << "it leaves from the track, below the counter";
    float last = distance();
    bool closing = true;
    int frames = 0;
    while (icon->gameObject()->activeSelf() && frames < kSecond) {
        start->game().Step(1);
        ++frames;
        // Leaves before measuring once the icon is hidden, so last keeps the distance from the
        // last frame it was seen.
        if (!icon->gameObject()->activeSelf()) break;
        const float now = distance();
        // Half a unit of drift away is allowed per frame: from 80, a step to 80.4 passes and one
        // to 80.6 fails. One failure stays, as closing is never set back to true.
        closing = closing && now <= last + 0.5f;
        last = now;
    }
    EXPECT_TRUE(closing) << "it only closes on the counter";
    EXPECT_LT(last, counter.width) << "its last place is at the counter";
    EXPECT_LE(frames, static_cast<int>(std::ceil(flight.flightSeconds * kSecond)) + 2);
    EXPECT_FALSE(icon->gameObject()->activeSelf()) << "and it is gone";
}

}  // namespace
}  // namespace brakmoor
