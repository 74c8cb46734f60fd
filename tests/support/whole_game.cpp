/*
 * Takes the game from start-up into play by stepping frames until a condition holds, with step
 * limits on its own waits so that a stuck game gives false. ReachMenu comes first: flow, screen
 * and soldier dereference instances that must exist by then.
 */
#include "tests/support/whole_game.h"

#include "engine/core/game_object.h"
#include "game/core/game_play_manager.h"
#include "game/player/player.h"
#include "game/ui/game_play_screen.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace brakmoor {

std::string WholeGame::UpgradeButton(int n) {
    const std::string number = std::to_string(n);
    // For n = 2 the path ends in Card2/Upgrade2.
    return "GamePlay/Content/StartGroup/Card" + number + "/Upgrade" + number;
}

std::string WholeGame::DataWithTuning(const TempData& folder, std::string_view tuning) {
    // A relative link target would be resolved from the link's own folder, so the shipped path is
    // made absolute.
    const std::filesystem::path shipped = std::filesystem::absolute(TestAssetRoot());
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        // Linking this one too would put a link to the shipped table where Write makes the
        // folder's own.
        if (entry.path().filename() == "tuning.json") continue;
        std::filesystem::create_symlink(entry.path(), std::filesystem::path(folder.root()) / entry.path().filename());
    }
    folder.Write("tuning.json", tuning);
    return folder.root();
}

WholeGame::WholeGame(const std::string& storePath, const std::string& assetRoot) : MenuStart(storePath, assetRoot) {}

bool WholeGame::ReachMenu() {
    if (!MenuStart::ReachMenu()) return false;
    GamePlayManager* manager = GamePlayManager::Instance();
    if (!manager || !game().StepUntil([&] { return manager->IsLevelReady(); }, 200)) return false;
    return WaitForInput(screen());
}

bool WholeGame::StartWhenHealed() {
    Player* player = soldier();
    // The limit is 9000 steps, and a soldier already at full health passes.
    if (!player || !game().StepUntil([&] { return player->hitPoints >= player->maxHP; }, 200 * 45)) return false;
    return WaitForInput(screen()) && TapUi(kStart);
}

bool WholeGame::Showing(std::string_view path) {
    const GameObject* object = Ui(path);
    return object && object->activeInHierarchy();
}

GamePlayManager& WholeGame::flow() const { return *GamePlayManager::Instance(); }

GamePlayScreen& WholeGame::screen() const { return *GamePlayScreen::Instance(); }

Player* WholeGame::soldier() const { return flow().GetPlayer(); }

}  // namespace brakmoor
