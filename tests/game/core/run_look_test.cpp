// One whole level of the shipped game drawn offscreen, from scene 0 and through taps:
// the menu, the soldier running, the boss fight, the death fade, the menu again, and
// the level-over popup of the second try. With BRAKMOOR_SHOTS set to a folder the frames
// are written there as level_1_menu.png ...; with BRAKMOOR_LEVEL_PNG set, the six side
// by side at half size (docs/level.png, which the README shows).

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/screen_fade.h"
#include "tests/support/whole_game.h"
#include "tests/support/frame_sheet.h"
#include "tests/support/offscreen_frame.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace brakmoor {
namespace {

constexpr int kSecond = 45;
constexpr int kShots = 6;

class RunLook : public testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<WholeGame>(store.root() + "/prefs.db", WholeGame::DataWithTuning(data, WholeGame::kQuickLevel));
    }
    void TearDown() override {
        std::string error;
        if (const char* path = std::getenv("BRAKMOOR_LEVEL_PNG"); path && *path) {
            EXPECT_TRUE(sheet.Write(path, error)) << error;
        }
    }

    // Draws the scene as it stands, checks it shows what is there, and keeps it. The
    // renderer is there only for the shot: drawing every frame of minutes of play takes
    // minutes. Unless a cover is up, the soldier is drawn where the camera sees him, and
    // the level pill of the HUD is dark against the sky.
    void Shot(const std::string& name, bool covered = false) {
        auto frame = std::make_unique<OffscreenFrame>();
        ASSERT_TRUE(frame->ok()) << frame->error();
        frame->Render();
        const Color centre = frame->Average(270, 600, 40);
        EXPECT_GT(centre.r + centre.g + centre.b, 0.05f) << name << " is black";
        if (!covered) {
            const Camera& camera = *Camera::main();
            const Vector3 at = game->soldier()->transform()->position();
            EXPECT_GT(frame->Shows(camera, *game->soldier()->gameObject(),
                                   {at + Vector3(0, 0.6f, 0), at + Vector3(0, 1.0f, 0), at + Vector3(0, 1.4f, 0)}),
                      0.25f)
                << name << ": the soldier";
            const Rect pill = game->ScreenRect("GamePlay/Content/Hud/LevelPill");
            const int x = static_cast<int>(pill.x + pill.width * 0.08f);
            const Color hud = frame->Pixel(x, frame->height() - static_cast<int>(pill.y + pill.height * 0.5f));
            const Color sky = frame->Pixel(x, frame->height() - static_cast<int>(pill.y + pill.height * 1.25f));
            EXPECT_LT(hud.r + hud.g + hud.b, 1.5f) << name << ": the level pill";
            EXPECT_GT(OffscreenFrame::Difference(hud, sky), 0.5f) << name << ": the level pill against the sky";
        }
        if (const char* folder = std::getenv("BRAKMOOR_SHOTS"); folder && *folder) {
            EXPECT_TRUE(frame->Save(std::string(folder) + "/" + name + ".png")) << name;
        }
        sheet.Copy(*frame, shots++);
    }

    TempData data;
    TempData store;
    std::unique_ptr<WholeGame> game;
    FrameSheet sheet{kShots, 540, 960, 2};
    int shots = 0;
};

TEST_F(RunLook, OneLevelFromTheMenuToItsPopup) {
    ASSERT_TRUE(game->ReachMenu());
    game->game().Step(kSecond);
    Shot("level_1_menu");

    ASSERT_TRUE(game->StartWhenHealed());
    Player* soldier = game->soldier();
    ASSERT_TRUE(game->game().StepUntil([&] { return soldier->state == PlayerState::Running; }, 10 * kSecond));
    game->game().Step(4 * kSecond);
    Shot("level_2_running");

    ASSERT_TRUE(game->game().StepUntil([] { return GlobalClass::isBossFight; }, 240 * kSecond));
    game->game().Step(2 * kSecond);
    Shot("level_3_boss");

    ASSERT_TRUE(game->game().StepUntil([&] { return soldier->hitPoints == 0; }, 120 * kSecond));
    game->game().Step(2 * kSecond + 30);
    EXPECT_GT(ScreenFade::screenFade->alpha(), 0.2f);
    Shot("level_4_death_fade", true);

    ASSERT_TRUE(game->game().StepUntil([] { return !GlobalClass::isBossFight; }, 3 * kSecond));
    game->game().Step(5 * kSecond);
    EXPECT_EQ(soldier->state, PlayerState::MenuIdle);
    Shot("level_5_menu_again");

    ASSERT_TRUE(game->StartWhenHealed());
    ASSERT_TRUE(game->game().StepUntil([&] { return game->Showing(WholeGame::kPopup); }, 360 * kSecond));
    game->game().Step(kSecond / 2);
    Shot("level_6_popup", true);
    EXPECT_EQ(LocalDataManager::PlayerLevel(), 1);
}

}  // namespace
}  // namespace brakmoor
