#pragma once
// The shipped start-up scene whose managers use a store of their own (in memory),
// stepped one frame by SetUp.

#include "engine/platform/store/prefs.h"
#include "game/core/game_play_manager.h"
#include "game/progress/local_data_manager.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

namespace brakmoor {

class StartupManagersTest : public testing::Test {
protected:
    void SetUp() override {
        store.OpenInMemory();
        data = LocalDataManager::Instance();
        flow = GamePlayManager::Instance();
        ASSERT_NE(data, nullptr);
        ASSERT_NE(flow, nullptr);
        data->UseStore(store);
        BeforeFirstFrame();
        game.Step(1);
    }
    // What a fixture changes in the scene before its first frame runs.
    virtual void BeforeFirstFrame() {}

    PlayerData& record() { return *LocalDataManager::GetPlayerData(); }

    Prefs store;
    GameHarness game{{.scene = "startup"}};
    LocalDataManager* data = nullptr;
    GamePlayManager* flow = nullptr;
};

}  // namespace brakmoor
