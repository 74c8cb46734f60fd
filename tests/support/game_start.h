#pragma once
// One start of the game process for saved-progress tests: the process-wide settings
// at their launch values, a new preference store object on the given file, and the
// shipped start-up scene with its managers using that store (from the shipped data, or
// from assetRoot when given). Ending the object without Save is a killed process: only
// flushed writes reach the next start.

#include "engine/platform/store/prefs.h"
#include "game/progress/local_data_manager.h"
#include "tests/support/game_harness.h"

#include <memory>
#include <string>

namespace brakmoor {

class GameStart {
public:
    explicit GameStart(const std::string& storePath, const std::string& assetRoot = {});

    // The preloader's call at the end of its wait.
    void LoadData();
    std::string Key(const std::string& suffix) const;

    Prefs& store() { return store_; }
    GameHarness& game() { return *game_; }
    LocalDataManager& data() { return *data_; }
    PlayerData& record() { return *LocalDataManager::GetPlayerData(); }

private:
    Prefs store_;
    std::unique_ptr<GameHarness> game_;
    LocalDataManager* data_ = nullptr;
};

}  // namespace brakmoor
