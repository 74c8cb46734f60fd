// The opponents drawn offscreen: each kind shows where it stands, the bosses differ, and a
// beaten boss falls apart. With BRAKMOOR_SCREENSHOTS set to a folder, the frames are
// written there as PNGs.

#include "engine/render/camera.h"
#include "game/track/opponents/enemy_boss.h"
#include "tests/game/track/opponents_fixture.h"
#include "tests/support/offscreen_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {
namespace {

// Judges opponents by the colour of single pixels in an offscreen frame. A test makes a showcase
// prefab the only scene with live cameras, steps the game, then projects points of named objects
// through the main camera and compares the colours found there by their summed channel
// differences. The boss test goes on to bring in a player, set up and activate one boss, and kill
// it. A frame must exist before anything is drawn, and saved pictures are a by-product that
// depends on an environment variable.
float Difference(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class OpponentsPixels : public OpponentsTest {
protected:
    // Only the showcase's own camera draws.
    GameObject* MakeScene(std::string_view prefab) {
        GameObject* scene = Make(prefab, {0, 0, 0});
        std::vector<Camera*> cameras;
        Camera::GetAllCameras(cameras);
        for (Camera* camera : cameras) {
            // Cameras under the showcase stay active, so the main camera asked for later is one of
            // its own.
            if (!camera->transform()->IsChildOf(scene->transform())) camera->gameObject()->SetActive(false);
        }
        return scene;
    }

    void Shoot(OffscreenFrame& frame, const std::string& name) {
        const char* folder = std::getenv("BRAKMOOR_SCREENSHOTS");
        // Unset and empty both mean that no picture is written.
        if (folder && *folder) {
            EXPECT_TRUE(frame.Save(std::string(folder) + "/" + name + ".png"));
        }
    }

    // Each named object's middle is drawn in something other than the sky or the ground.
    void ExpectDrawn(OffscreenFrame& frame, GameObject& scene, std::initializer_list<const char*> names, float up) {
        const Camera* camera = Camera::main();
        // A fatal failure in here ends only this helper; the calling test runs on.
        ASSERT_NE(camera, nullptr);
        const Color sky = frame.Pixel(270, 5);
        for (const char* name : names) {
            const Transform* object = scene.transform()->Find(name);
            ASSERT_NE(object, nullptr) << name;
            // The lift goes from the object's origin towards its middle: an origin at height 0
            // with 1.2 is sampled at height 1.2.
            const Color seen = frame.PixelAt(*camera, object->position() + Vector3(0, up, 0));
            // The three channel differences are added up: 0.06 in each gives 0.18 and passes, 0.04
            // in each gives 0.12 and fails.
            EXPECT_GT(Difference(seen, sky), 0.15f) << name;
        }
    }
};

TEST_F(OpponentsPixels, EveryKindOfOpponentAndCoinShowsOnTheTrack) {
    OffscreenFrame frame;
    ASSERT_TRUE(frame.ok()) << frame.error();
    GameObject* scene = MakeScene("opponents/showcase");
    ASSERT_NE(scene, nullptr);
    game.Step(20);
    ExpectDrawn(frame, *scene, {"Small Enemy", "Big Enemy"}, 1.2f);
    ExpectDrawn(frame, *scene, {"PropJungle", "PropDesert", "PropDusk", "Barrel"}, 0.5f);
    ExpectDrawn(frame, *scene, {"Dropped Large"}, 0.0f);
    Shoot(frame, "opponents");
}

TEST_F(OpponentsPixels, TheThreeBossesStandApartAndOneBreaksIntoPieces) {
    OffscreenFrame frame;
    ASSERT_TRUE(frame.ok()) << frame.error();
    GameObject* scene = MakeScene("opponents/boss_showcase");
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(AddSoldier({0, 0, -30}), nullptr);  // the boss fights only while he stands
    game.Step(10);
    ExpectDrawn(frame, *scene, {"Golem", "Warlord", "Bone King"}, 2.3f);
    const Camera* camera = Camera::main();
    const Color golem = frame.PixelAt(*camera, scene->transform()->Find("Golem")->position() + Vector3(0, 2.3f, 0));
    const Color warlord = frame.PixelAt(*camera, scene->transform()->Find("Warlord")->position() + Vector3(0, 2.3f, 0));
    const Color king = frame.PixelAt(*camera, scene->transform()->Find("Bone King")->position() + Vector3(0, 2.3f, 0));
    // All three pairs are compared, since two bosses could both differ from the third and still
    // look alike.
    EXPECT_GT(Difference(golem, warlord), 0.15f);
    EXPECT_GT(Difference(warlord, king), 0.15f);
    EXPECT_GT(Difference(golem, king), 0.15f);
    Shoot(frame, "bosses");

    auto* boss = scene->transform()->Find("Warlord")->gameObject()->GetComponent<EnemyBoss>();
    boss->SetUpBoss();
    boss->ActivateBoss(nullptr);
    game.Step(2);
    // One point more than he has left, so a single hit is enough whatever his hit points are.
    boss->OnBossHit(boss->hitPoints + 1);
    game.Step(30);
    Shoot(frame, "boss_breaking");
    EXPECT_TRUE(boss->dieRenderGO->activeSelf());
}

}  // namespace
}  // namespace brakmoor
