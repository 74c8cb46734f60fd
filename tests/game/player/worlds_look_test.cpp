// The four worlds from the riding camera a few seconds into a run, drawn by the real
// renderer: each dresses the track its own way (its props' palette and its own
// track-side dressing) under its own sky. With BRAKMOOR_WORLDS_PNG set, the four frames
// are written side by side to that file (docs/worlds.png).

#include "engine/core/scene_manager.h"
#include "game/ui/game_play_screen.h"
#include "game/core/game_play_manager.h"
#include "game/player/camera_manager.h"
#include "tests/game/player/heli_game.h"
#include "tests/support/input_driver.h"
#include "tests/support/frame_sheet.h"
#include "tests/support/offscreen_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace brakmoor {
namespace {

constexpr int kWorlds = 4;

TEST(WorldsLook, EachWorldRidesOnATrackDressedItsOwnWay) {
    const char* sheetPath = std::getenv("BRAKMOOR_WORLDS_PNG");
    FrameSheet sheet(kWorlds, 540, 960, 2);
    std::array<Vector3, kWorlds> sides{};  // the mean colour of the track's sides, per world
    for (int world = 0; world < kWorlds; ++world) {
        HeliGame g;
        OffscreenFrame frame;
        ASSERT_TRUE(frame.ok()) << frame.error();
        ASSERT_TRUE(g.ready());
        // As the world selection does: the menu loads the chosen world.
        GamePlayManager& flow = *GamePlayManager::Instance();
        if (world > 0) {
            flow.SetWorld(world + 1);
            ASSERT_TRUE(g.game().StepUntil([&] { return !flow.IsLevelReady(); }, 10));
            ASSERT_TRUE(g.game().StepUntil([&] { return flow.IsLevelReady(); }, 300)) << "world " << world + 1;
        }
        EXPECT_EQ(g.game().engine().scenes().activeSceneName(), "world_" + std::to_string(world + 1));
        ASSERT_TRUE(TapObject(g.game(), HeliGame::kStart));
        ASSERT_TRUE(g.game().StepUntil([] { return CameraManager::Instance()->isRiding(); }, 300));
        g.game().Step(90);
        // The tutorial of the run's first seconds is left out of the picture.
        GamePlayScreen::Instance()->tutorialGO->SetActive(false);
        g.game().Step(1);
        // Left and right of the track, between the HUD and the soldier.
        Vector3 sum(0.0f);
        for (int y = 300; y < 700; y += 40) {
            for (const int x : {40, 500}) {
                const Color c = frame.Average(x, y, 6);
                sum += Vector3(c.r, c.g, c.b) * 255.0f;
            }
        }
        sides[static_cast<size_t>(world)] = sum / 20.0f;
        if (sheetPath) sheet.Copy(frame, world);
    }
    for (int a = 0; a < kWorlds; ++a) {
        for (int b = a + 1; b < kWorlds; ++b) {
            EXPECT_GT(glm::length(sides[static_cast<size_t>(a)] - sides[static_cast<size_t>(b)]), 20.0f)
                << "the sides of the track in worlds " << a + 1 << " and " << b + 1 << " look alike";
        }
    }
    if (sheetPath) {
        std::string error;
        EXPECT_TRUE(sheet.Write(sheetPath, error)) << error;
    }
}

}  // namespace
}  // namespace brakmoor
