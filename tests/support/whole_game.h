#pragma once
// The whole game for end-to-end tests: scene 0 on a store file of the test's own, the
// preloader and the data load, the saved world, the menu, and play through taps on the
// real buttons.
//   TempData folder;
//   WholeGame game(folder.root() + "/prefs.db");
//   ASSERT_TRUE(game.ReachMenu());
//   ASSERT_TRUE(game.TapUi(WholeGame::kStart));
// A test that wants a quick level gives a data folder of its own: the shipped data with
// a balance table of the test's (WholeGame::DataWithTuning).

#include "tests/support/menu_start.h"
#include "tests/support/temp_data.h"

#include <string>
#include <string_view>

namespace brakmoor {

class GamePlayManager;
class GamePlayScreen;
class Player;

class WholeGame : public MenuStart {
public:
    static constexpr const char* kStart = "GamePlay/Content/StartGroup/Start";
    static constexpr const char* kClose = "GamePlay/Content/LevelOver/Box/Close";
    static constexpr const char* kPopup = "GamePlay/Content/LevelOver";
    static constexpr const char* kStartGroup = "GamePlay/Content/StartGroup";
    // A balance table with a quicker gun and slower enemies than shipped: from a fresh
    // store the first boss fight is lost and the second won, in about five minutes of play.
    static constexpr const char* kQuickLevel = R"({"prefabs": {
        "player/soldier": [{"type": "Player", "gunFireInterval": 0.05}],
        "opponents/enemy_small": [{"type": "ObstacleEnemy", "attackRate": 5}, {"type": "EnemySimpleController", "speed": 1}],
        "opponents/enemy_big": [{"type": "ObstacleEnemy", "attackRate": 5}, {"type": "EnemySimpleController", "speed": 1}]
    }})";
    // Upgrade button n (1..4).
    static std::string UpgradeButton(int n);

    // Links everything shipped into folder but the balance table, and writes tuning as
    // the folder's own; returns the folder.
    static std::string DataWithTuning(const TempData& folder, std::string_view tuning);

    explicit WholeGame(const std::string& storePath, const std::string& assetRoot = {});

    // Through the preloader and the world load to a menu that takes taps.
    bool ReachMenu();
    // Waits until the soldier has healed to his maximum at the menu (up to 200 s of game
    // time), then taps Start; false when any step did not come.
    bool StartWhenHealed();
    // Shown in the hierarchy under "Gui/Canvas/".
    bool Showing(std::string_view path);

    GamePlayManager& flow() const;
    GamePlayScreen& screen() const;
    Player* soldier() const;
};

}  // namespace brakmoor
