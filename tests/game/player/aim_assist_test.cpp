// The aim assist in the shipped game: off by default, the gun stays quiet without a
// finger; switched on, it aims along the game's aim target (the rule the bot and the
// tutorial's finger use) and fires with no touch at all; a held finger still wins.

#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/autoplay_view/aim_target.h"
#include "game/autoplay_view/play_view.h"
#include "game/autoplay_view/play_view_publisher.h"
#include "game/player/helicopter_controller.h"
#include "game/ui/comfort_settings.h"
#include "tests/game/player/heli_game.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace brakmoor {
namespace {

// What a bullet fired along the screen point would strike, the way the helicopter casts.
const Collider* StruckAlong(const Camera& view, const HelicopterController& heli, Vector2 point) {
    std::array<Vector3, 40> path{};
    const int count = view.ScreenPointToPath(Vector3(point, 0.0f), HelicopterController::kAimDistance, path);
    RaycastHit hit;
    if (!Physics::RaycastAlong(std::span<const Vector3>(path.data(), count), hit, heli.shootLayer)) return nullptr;
    return hit.collider.Get();
}

TEST(AimAssist, IsOffByDefaultSoWithoutAFingerNothingFires) {
    HeliGame g;
    ASSERT_TRUE(g.ready());
    EXPECT_EQ(ComfortSettings::Default(ComfortSettings::Option::AimAssist), 0);
    EXPECT_FALSE(ComfortSettings::AimAssist());
    ASSERT_TRUE(g.StartRun());
    g.game().Step(600);
    EXPECT_EQ(g.heli().currentGun()->shotsFired(), 0);
}

TEST(AimAssist, OnItAimsAtTheGamesAimTargetAndFiresWithoutATouch) {
    HeliGame g;
    ASSERT_TRUE(g.ready());
    ComfortSettings::Instance()->Set(ComfortSettings::Option::AimAssist, 1);
    ASSERT_TRUE(g.StartRun());
    HelicopterGun* gun = g.heli().currentGun();
    ASSERT_TRUE(g.game().StepUntil([&] { return gun->shotsFired() > 0; }, 900)) << "the assist never fired";

    PlayViewPublisher publisher;
    PlayView view;
    int compared = 0, agreed = 0;
    for (int frame = 0; frame < 120; ++frame) {
        g.game().Step(1);
        publisher.Publish(view);
        const std::optional<PlayView::ScreenPoint> target = AimTarget(view);
        if (!target || !g.heli().lastAimHit().collider) continue;
        const Collider* expected = StruckAlong(g.view(), g.heli(), {target->x, target->y});
        if (!expected) continue;
        ++compared;
        agreed += g.heli().lastAimHit().collider.Get() == expected;
    }
    ASSERT_GT(compared, 30) << "targets were in sight";
    // The view is taken after the frame, the aim within it: a target at an edge may differ.
    EXPECT_GE(agreed, compared * 9 / 10);
    EXPECT_EQ(InputSystem::Instance().touches().size(), 0u) << "no touch took part";
}

TEST(AimAssist, AHeldFingerStillAimsWhereItIs) {
    HeliGame g;
    ASSERT_TRUE(g.ready());
    ComfortSettings::Instance()->Set(ComfortSettings::Option::AimAssist, 1);
    ASSERT_TRUE(g.StartRun());
    // The track just in front of the soldier, well below where opponents stand.
    const Vector2 finger = Vector2(g.view().WorldToScreenPoint(g.soldier().position() + Vector3(0, 0, 3)));
    ScriptedInput input;
    input.Press(0, finger);
    int compared = 0, onFinger = 0;
    for (int frame = 0; frame < 90; ++frame) {
        input.MoveTo(0, Vector2(g.view().WorldToScreenPoint(g.soldier().position() + Vector3(0, 0, 3))));
        g.game().Step(1);
        const Collider* under = StruckAlong(g.view(), g.heli(), input.position(0));
        if (!under || !g.heli().lastAimHit().collider) continue;
        ++compared;
        onFinger += g.heli().lastAimHit().collider.Get() == under;
    }
    input.Release(0);
    ASSERT_GT(compared, 30);
    EXPECT_GE(onFinger, compared * 9 / 10);
}

}  // namespace
}  // namespace brakmoor
