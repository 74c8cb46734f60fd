#pragma once
// The start-up scene's managers with a store of their own, and opponents placed by hand
// from their templates, as a segment would place them.

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/data/prefab_library.h"
#include "engine/platform/prefs.h"
#include "game/core/game_play_manager.h"
#include "game/progress/local_data_manager.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

class OpponentsTest : public testing::Test {
protected:
    void SetUp() override {
        store.OpenInMemory();
        data = LocalDataManager::Instance();
        flow = GamePlayManager::Instance();
        ASSERT_NE(data, nullptr);
        ASSERT_NE(flow, nullptr);
        data->UseStore(store);
        game.Step(1);
        SetLevel(0);
    }

    PlayerData& record() { return *LocalDataManager::GetPlayerData(); }

    // The saved level and the opponents' values that follow from it.
    void SetLevel(int32_t savedLevel) {
        record().playerLevel = savedLevel;
        flow->levelValues = GamePlayManager::LevelValuesFor(savedLevel + 1);
    }

    GameObject* Make(std::string_view prefab, const Vector3& position) {
        std::vector<std::string> errors;
        GameObject* source = game.engine().scenes().prefabs().Get(prefab, errors);
        EXPECT_NE(source, nullptr) << (errors.empty() ? std::string(prefab) : errors.front());
        if (!source) return nullptr;
        GameObject* object = Instantiate(*source);
        object->transform()->SetPosition(position);
        return object;
    }

    // An obstacle laid on no segment.
    template <class T>
    T* Place(std::string_view prefab, const Vector3& position) {
        GameObject* object = Make(prefab, position);
        T* obstacle = object ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(obstacle, nullptr) << prefab;
        if (obstacle) obstacle->OnSpawn(nullptr);
        return obstacle;
    }

    Prefs store;
    GameHarness game{{.scene = "startup"}};
    LocalDataManager* data = nullptr;
    GamePlayManager* flow = nullptr;
};

}  // namespace brakmoor
