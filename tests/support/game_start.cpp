/*
 * Builds one start of the game in a fixed order: settings reset, store opened, scene booted, store
 * handed to its data manager, and only then the first frame. Saved progress is not read by the
 * constructor's own calls; LoadData asks the director for that.
 */
#include "tests/support/game_start.h"

#include "engine/platform/app.h"
#include "game/core/settings/global_class.h"
#include "game/core/main_director.h"

#include <gtest/gtest.h>

namespace brakmoor {

GameStart::GameStart(const std::string& storePath, const std::string& assetRoot) {
    GlobalClass::ResetToLaunchValues();
    EXPECT_TRUE(store_.Open(storePath)) << storePath;
    game_ = std::make_unique<GameHarness>(GameHarness::Options{.scene = "startup", .assetRoot = assetRoot});
    data_ = LocalDataManager::Instance();
    // Stops before any frame runs; data() dereferences this pointer, so it must not be called
    // after this failure.
    if (!data_) {
        ADD_FAILURE() << "no LocalDataManager in the start-up scene";
        return;
    }
    data_->UseStore(store_);
    game_->Step(1);
}

void GameStart::LoadData() {
    MainDirector* director = MainDirector::Instance();
    ASSERT_NE(director, nullptr);
    director->LoadData();
}

std::string GameStart::Key(const std::string& suffix) const { return App::Global().identifier() + suffix; }

}  // namespace brakmoor
