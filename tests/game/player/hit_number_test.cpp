// Floating hit numbers: their text across the short-number bands, their rise and
// placement over the main camera's view, their 16-frame life and their pool.

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/data/prefab_library.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/player/bullet_hit_win_ui.h"
#include "game/progress/number_handler.h"
#include "game/track/pools/bullet_hit_win_ui_pool.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brakmoor {
namespace {

// Builds the smallest scene a hit number needs: a camera tagged as the main one, then the number
// pool instantiated from its prefab and stepped one frame. Tests take numbers from that pool
// through Show, advance the game by whole frames, and read back text, offset, visibility and label
// position. The camera stays still, so a projection computed after a step matches the view the
// number was placed with.
class HitNumbers : public testing::Test {
protected:
    void SetUp() override {
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform()->SetPosition({0, 6, -8});
        eye->transform()->LookAt(Vector3(0, 1, 6));
        camera = eye->AddComponent<Camera>();
        std::vector<std::string> errors;
        GameObject* pool = SceneManager::Instance().prefabs().Get("player/hit_numbers", errors);
        // A fatal failure in SetUp makes gtest skip the test body, so a prefab with load errors is
        // neither dereferenced here nor used by a test.
        ASSERT_TRUE(errors.empty()) << errors.front();
        Instantiate(*pool);
        game.Step(1);
        ASSERT_NE(BulletHitWinUIPool::instance(), nullptr);
    }
    BulletHitWinUI* Show(std::string_view text, const Vector3& where) {
        BulletHitWinUI* number = BulletHitWinUIPool::instance()->GetInstance(Vector3(0.0f));
        number->Init(text, where, false);
        return number;
    }
    // Searches inactive children too, because a finished number's object is already switched off
    // when its label is read. Needs at least one label, as back() on an empty list is undefined.
    static Text* Label(BulletHitWinUI& number) {
        std::vector<Text*> labels;
        number.GetComponentsInChildren<Text>(labels, true);
        return labels.back();
    }

    GameHarness game{GameHarness::Options{}};
    Camera* camera = nullptr;
};

class HitNumberText : public HitNumbers, public testing::WithParamInterface<int64_t> {};

// The expected text comes from the same NumberHandler call, so this pins the plus sign and the
// agreement between labels, not the wording of each band.
TEST_P(HitNumberText, IsAPlusAndTheShortDamageOnEveryLabel) {
    const std::string damage = NumberHandler::GetString(GetParam());
    BulletHitWinUI* number = Show(damage, {0, 1, 5});
    EXPECT_EQ(number->shownText(), "+" + damage);
    std::vector<Text*> labels;
    number->GetComponentsInChildren<Text>(labels, true);
    ASSERT_GT(labels.size(), 1u);
    for (const Text* label : labels) {
        EXPECT_EQ(label->text(), "+" + damage);
        EXPECT_TRUE(label->enabled());
    }
    EXPECT_EQ(labels.back()->color(), Color(1, 1, 1, 1));
}

// 999 and 1000 sit on either side of a thousand, and the last value is the largest int64_t.
INSTANTIATE_TEST_SUITE_P(Bands, HitNumberText,
                         testing::Values(int64_t{5}, int64_t{999}, int64_t{1000}, int64_t{1500}, int64_t{12345},
                                         int64_t{999999}, int64_t{1234567}, int64_t{15000000512},
                                         int64_t{1000000000000000000}, int64_t{9223372036854775807}));

TEST_F(HitNumbers, RisesFifteenFramesOverTheHitAndGoesBackOnTheSixteenth) {
    const Vector3 hit{1, 1, 6};
    BulletHitWinUI* number = Show("25", hit);
    auto* canvas = number->GetComponent<RectTransform>();
    Transform* label = number->transform()->GetChild(0);
    for (int frame = 1; frame <= 15; ++frame) {
        // Read before the step, since the frame is drawn with the offset it starts with: the first
        // has y 0.5, lifting the hit from 1 to 1.5.
        const Vector3 lifted = hit + Vector3(0, number->localOffset.y, number->localOffset.z);
        game.Step(1);
        ASSERT_TRUE(number->isVisible) << frame;
        const Vector3 viewport = camera->WorldToViewportPoint(lifted);
        // Viewport coordinates run from 0 to 1 and the label's from the canvas centre, so 0.75 on
        // a canvas 800 wide gives 200.
        EXPECT_NEAR(label->localPosition().x, (viewport.x - 0.5f) * canvas->rect().width, 0.01f) << frame;
        EXPECT_NEAR(label->localPosition().y, (viewport.y - 0.5f) * canvas->rect().height, 0.01f) << frame;
    }
    EXPECT_GT(number->localOffset.y, 2.0f);
    game.Step(1);
    EXPECT_FALSE(number->isVisible);
    EXPECT_FALSE(number->gameObject()->activeSelf());
    EXPECT_FALSE(Label(*number)->enabled());
}

TEST_F(HitNumbers, TwoHitsInOneFrameShowTwoNumbers) {
    BulletHitWinUI* first = Show("5", {0, 1, 5});
    BulletHitWinUI* second = Show("7", {1, 1, 5});
    EXPECT_NE(first, second);
    game.Step(1);
    EXPECT_TRUE(first->isVisible);
    EXPECT_TRUE(second->isVisible);
    EXPECT_EQ(second->shownText(), "+7");
}

TEST_F(HitNumbers, TurningTheMainCameraOffHidesThemAll) {
    BulletHitWinUI* first = Show("5", {0, 1, 5});
    BulletHitWinUI* second = Show("7", {1, 1, 5});
    // Three frames are well within the number's life, so only the camera can explain the hiding on
    // the fourth.
    game.Step(3);
    camera->SetEnabled(false);
    game.Step(1);
    EXPECT_FALSE(first->isVisible);
    EXPECT_FALSE(second->isVisible);
}

TEST_F(HitNumbers, AReturnedNumberIsTheNextOneHandedOut) {
    BulletHitWinUI* number = Show("5", {0, 1, 5});
    game.Step(16);
    ASSERT_FALSE(number->isVisible);
    EXPECT_EQ(Show("9", {0, 1, 5}), number);
    // The reused number starts its rise afresh instead of keeping the height above 2 it had
    // reached.
    EXPECT_FLOAT_EQ(number->localOffset.y, 0.5f);
}

}  // namespace
}  // namespace brakmoor
