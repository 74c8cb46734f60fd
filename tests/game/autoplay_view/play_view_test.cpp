// What the play view shows of the shipped game: the buttons a tap would press, where
// the opponents show in the bent world, and the popup, fade and soldier-down flags.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "game/autoplay_view/play_view.h"
#include "game/autoplay_view/play_view_publisher.h"
#include "game/core/game_play_manager.h"
#include "game/player/player.h"
#include "game/track/opponents/obstacle.h"
#include "game/track/opponents/obstacle_hit_area.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/screen_fade.h"
#include "tests/support/menu_start.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brakmoor {
namespace {

// Brings the whole game to a menu that takes input before each test; the test then changes the
// game, steps it and publishes again to see the effect.
class PlayViewTest : public testing::Test {
protected:
    // The steps build on each other: preloader, then menu, then a screen that accepts taps. A
    // failed assertion here keeps the test body from running against a half-started game.
    void SetUp() override {
        ASSERT_TRUE(start.RunPreloader());
        ASSERT_TRUE(start.ReachMenu());
        ASSERT_TRUE(start.WaitForInput(*GamePlayScreen::Instance()));
    }
    // Refills the one shared view and returns a reference to it. A reference kept from an earlier
    // call therefore shows the newest state, and tests may read the view member directly after
    // publishing.
    const PlayView& Publish() {
        publisher.Publish(view);
        return view;
    }
    // The edges count as inside.
    static bool Inside(const PlayView::Button& button, Vector2 point) {
        return point.x >= button.min.x && point.x <= button.max.x && point.y >= button.min.y &&
               point.y <= button.max.y;
    }

    // The folder must be declared before the start, whose path is built from it; members are
    // destroyed in reverse, so the game goes before the folder that holds its store.
    TempData folder;
    MenuStart start{folder.root() + "/prefs.db"};
    PlayViewPublisher publisher;
    PlayView view;
};

TEST_F(PlayViewTest, TheMenuShowsStartAndTheAffordableUpgradesWhereTheyAre) {
    const PlayView& shown = Publish();
    EXPECT_TRUE(shown.levelReady);
    EXPECT_TRUE(shown.menuUp);
    EXPECT_FALSE(shown.runOn);
    EXPECT_EQ(shown.level, 1);
    EXPECT_EQ(shown.balance, 200);
    const PlayView::Button* button = shown.FindButton("Start");
    ASSERT_NE(button, nullptr);
    // The tap point comes from the scene object's path and the rectangle from the published view,
    // so this ties the two together.
    EXPECT_TRUE(Inside(*button, start.PointIn("GamePlay/Content/StartGroup/Start")));
    GamePlayScreen* screen = GamePlayScreen::Instance();
    const Button* upgrades[] = {screen->incUpgrade1.Get(), screen->incUpgrade2.Get(), screen->incUpgrade3.Get(),
                                screen->incUpgrade4.Get()};
    int usable = 0;
    for (const Button* upgrade : upgrades) {
        ASSERT_NE(upgrade, nullptr);
        // A button is looked up by the name of its game object. Being listed must match being
        // interactable in both directions: a button that cannot be used must be absent.
        const bool listed = shown.FindButton(upgrade->gameObject()->name()) != nullptr;
        EXPECT_EQ(listed, upgrade->IsInteractable()) << upgrade->gameObject()->name();
        usable += listed;
    }
    // Without this the loop would also pass if no upgrade were usable and none were listed.
    EXPECT_GT(usable, 0) << "200 coins buy something";
    EXPECT_EQ(shown.FindButton("Close"), nullptr) << "no popup";
}

TEST_F(PlayViewTest, ThePopupCoversTheMenuAndOffersClose) {
    // The popup is raised directly with made-up results, so no level has to be played; the steps
    // after it let the screen change before the view is published.
    GamePlayScreen::Instance()->OnLevelOver(2, "+100");
    start.game().Step(2);
    const PlayView& shown = Publish();
    EXPECT_TRUE(shown.popupUp);
    EXPECT_NE(shown.FindButton("Close"), nullptr);
    EXPECT_EQ(shown.FindButton("Start"), nullptr) << "under the popup's cover";
    // Close alone remains, so the upgrade buttons are gone along with Start.
    EXPECT_EQ(shown.buttonCount, 1);
}

// The cover is decoration: taps go through it, so its buttons stay listed; the flag
// tells the bot that the screen is not to be trusted meanwhile.
TEST_F(PlayViewTest, TheFadeIsShownAndTapsStillGoThrough) {
    // The condition publishes on each check, so when the wait ends the view holds the state
    // without a fade. The button count on the next line is read from that same publish.
    ASSERT_TRUE(start.game().StepUntil([&] { return !Publish().fadeUp; }, 200)) << "the start-up cover clears";
    const int before = view.buttonCount;
    ScreenFade::screenFade->ShowFadeInEffect();
    start.game().Step(3);
    EXPECT_TRUE(Publish().fadeUp);
    EXPECT_EQ(view.buttonCount, before);
}

// Each published point is where the bent world shows a live obstacle's hit area.
TEST_F(PlayViewTest, OpponentsShowWhereTheCurvedWorldDrawsThem) {
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // With a flat camera both projections would agree and the comparison below would prove
    // nothing.
    ASSERT_GT(std::abs(camera->curve.x) + std::abs(camera->curve.y), 0.0f) << "the shipped world is bent";
    std::vector<Obstacle*> obstacles;
    FindObjectsOfType(obstacles);
    std::vector<Vector3> curved, flat;
    for (const Obstacle* obstacle : obstacles) {
        // The expected set leaves out obstacles that are inactive, killed or without hit points.
        // The count check below holds only while the publisher leaves out the same ones.
        if (!obstacle->isActive || obstacle->isKilled || obstacle->hitPoints <= 0) continue;
        const ObstacleHitArea* area = obstacle->mainHitArea.Get();
        ASSERT_NE(area, nullptr);
        const Collider* collider = area->GetComponent<Collider>();
        // A collider's centre is in local space and has to be carried into the world; an area
        // without a collider is represented by its transform's position.
        const Vector3 world = collider ? area->transform()->TransformPoint(collider->center()) : area->transform()->position();
        curved.push_back(camera->WorldToScreenPoint(world));
        // The same point without the bend is kept at the same index, so the two can be compared
        // once a match is found.
        flat.push_back(camera->WorldToScreenPoint(world, Camera::Bending::Flat));
    }
    const PlayView& shown = Publish();
    ASSERT_GT(shown.opponentCount, 0);
    EXPECT_EQ(shown.opponentCount, static_cast<int>(curved.size()));
    bool bendMatters = false;
    // The publisher's order is not assumed: each target is searched for among all expected points,
    // with a tolerance of 0.01 on each axis.
    for (int i = 0; i < shown.opponentCount; ++i) {
        const PlayView::Target& target = shown.opponents[static_cast<size_t>(i)];
        bool found = false;
        for (size_t k = 0; k < curved.size(); ++k) {
            if (std::abs(curved[k].x - target.point.x) < 0.01f && std::abs(curved[k].y - target.point.y) < 0.01f) {
                found = true;
                // One matched point whose height differs by more than 1 between bent and flat is
                // enough to show that the bend was applied.
                bendMatters = bendMatters || std::abs(flat[k].y - curved[k].y) > 1.0f;
            }
        }
        EXPECT_TRUE(found) << "opponent " << i << " at " << target.point.x << ", " << target.point.y;
        EXPECT_GT(target.distance, 0.0f);
    }
    EXPECT_TRUE(bendMatters) << "no point moved by the bend: the test would not tell curved from flat";
}

TEST_F(PlayViewTest, ARunShowsTheSoldierDownWhenHisHitPointsRunOut) {
    GamePlayManager* flow = GamePlayManager::Instance();
    Player* soldier = flow->GetPlayer();
    ASSERT_NE(soldier, nullptr);
    ASSERT_TRUE(start.TapUi("GamePlay/Content/StartGroup/Start"));
    // The tap does not have to change the soldier's state at once, so the test waits for him to
    // leave the menu pose before it looks at the run.
    ASSERT_TRUE(start.game().StepUntil([&] { return soldier->state != PlayerState::MenuIdle; }, 200));
    // This publish also fills the view that the next two checks read.
    EXPECT_TRUE(Publish().runOn);
    EXPECT_FALSE(view.menuUp);
    EXPECT_EQ(view.FindButton("Start"), nullptr);
    // Ten times his maximum empties the hit points in a single call.
    soldier->ApplyDamage(soldier->maxHP * 10);
    start.game().Step(1);
    EXPECT_TRUE(Publish().soldierDown);
    // After the fade the menu is back and the run is over.
    ASSERT_TRUE(start.game().StepUntil([&] { return Publish().menuUp && !view.runOn; }, 400));
    // Read from the last publish made by the wait above, so it belongs to the same moment as the
    // menu's return.
    EXPECT_FALSE(view.soldierDown);
}

}  // namespace
}  // namespace brakmoor
