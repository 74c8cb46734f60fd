// The tutorial of a run's first ten seconds, through a tap on Start in the shipped game:
// its hint stands below the soldier, clear of him and the fight, all along; its finger comes from its
// rest onto the game's aim target (where the bot would hold and the aim assist aims) and
// holds there, following it, with its ring pressed.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/autoplay_view/aim_target.h"
#include "game/autoplay_view/play_view.h"
#include "game/autoplay_view/play_view_publisher.h"
#include "game/core/game_play_manager.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/tutorial_finger.h"
#include "tests/support/menu_start.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <optional>

namespace brakmoor {
namespace {

constexpr const char* kStart = "GamePlay/Content/StartGroup/Start";
constexpr const char* kHint = "GamePlay/Content/Tutorial/Hint";

class Tutorial : public testing::Test {
protected:
    void SetUp() override {
        start = std::make_unique<MenuStart>(data.root() + "/prefs.db");
        ASSERT_TRUE(start->ReachLevelReady());
        // The tutorial is hidden until a run starts; look below it.
        Transform* found = GamePlayScreen::Instance()->tutorialGO->transform()->Find("Finger");
        ASSERT_NE(found, nullptr);
        finger = found->gameObject()->GetComponent<TutorialFinger>();
        ASSERT_NE(finger, nullptr);
    }
    // The soldier as the main camera shows him: feet to the top of his head, half a unit each side.
    Rect SoldierOnScreen() const {
        const Camera* camera = Camera::main();
        const Vector3 feet = GamePlayManager::Instance()->GetPlayerObject()->transform()->position();
        Rect box{1e9f, 1e9f, 0, 0};
        float right = -1e9f, top = -1e9f;
        for (const Vector3& corner : {feet + Vector3(-0.5f, 0, 0), feet + Vector3(0.5f, 0, 0),
                                      feet + Vector3(-0.5f, 2.0f, 0), feet + Vector3(0.5f, 2.0f, 0)}) {
            const Vector3 shown = camera->WorldToScreenPoint(corner);
            box.x = std::min(box.x, shown.x);
            box.y = std::min(box.y, shown.y);
            right = std::max(right, shown.x);
            top = std::max(top, shown.y);
        }
        box.width = right - box.x;
        box.height = top - box.y;
        return box;
    }

    TempData data;
    std::unique_ptr<MenuStart> start;
    TutorialFinger* finger = nullptr;
};

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(Tutorial, TheHintStandsBelowTheSoldierClearOfTheFightAllAlong) {
    ASSERT_TRUE(start->TapUi(kStart));
    GamePlayScreen* screen = GamePlayScreen::Instance();
    int looked = 0;
    for (int frame = 0; frame < 440; frame += 10) {
        start->game().Step(10);
        if (!screen->tutorialGO->activeInHierarchy()) break;
        const Rect hint = start->ScreenRect(kHint);
        const Rect soldier = SoldierOnScreen();
        EXPECT_FALSE(Overlap(hint, soldier)) << "frame " << frame << ": hint " << hint.y << ".." << hint.y + hint.height
                                             << ", soldier " << soldier.y << ".." << soldier.y + soldier.height;
        EXPECT_LT(hint.y + hint.height, soldier.y) << "below him, clear of the track ahead, frame " << frame;
        ++looked;
    }
    EXPECT_GT(looked, 30);
}

TEST_F(Tutorial, TheFingerGlidesOntoTheAimTargetAndHoldsThere) {
    const Vector2 rest = finger->TipOnScreen();
    ASSERT_TRUE(start->TapUi(kStart));
    PlayViewPublisher publisher;
    PlayView view;
    ASSERT_TRUE(start->game().StepUntil([&] { return finger->holding(); }, 440)) << "it never reached a target";
    int held = 0, near = 0;
    for (int frame = 0; frame < 90 && GamePlayScreen::Instance()->tutorialGO->activeInHierarchy(); ++frame) {
        start->game().Step();
        publisher.Publish(view);
        const std::optional<PlayView::ScreenPoint> target = AimTarget(view);
        if (!target) continue;
        ++held;
        const Vector2 tip = finger->TipOnScreen();
        near += glm::length(tip - Vector2(target->x, target->y)) < 16.0f;
    }
    ASSERT_GT(held, 30);
    EXPECT_GE(near, held * 9 / 10) << "on the target, following it";
    EXPECT_GT(glm::length(finger->TipOnScreen() - rest), 40.0f) << "it left its rest";
    const Transform* ring = finger->transform()->Find("Ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->gameObject()->activeSelf(), finger->holding());
}

}  // namespace
}  // namespace brakmoor
