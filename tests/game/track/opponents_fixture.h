#pragma once
// The start-up scene's managers with a store of their own, and opponents placed by hand
// from their templates, as a segment would place them.

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/data/prefab_library.h"
#include "engine/platform/store/prefs.h"
#include "engine/physics/box_collider.h"
#include "game/core/game_play_manager.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/track/pools/coin_pool.h"
#include "game/track/pools/pool_manager.h"
#include "tests/game/core/startup_managers_test.h"
#include "tests/support/game_harness.h"
#include "tests/support/preloader_skip.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

class OpponentsTest : public StartupManagersTest {
protected:
    void SetUp() override {
        StartupManagersTest::SetUp();
        if (HasFatalFailure()) return;
        SetLevel(0);
    }
    // Opponents are placed by hand: the preloader's hand-over would load a world over them.
    void BeforeFirstFrame() override {
        SkipPreloader();
    }

    // The saved level and the opponents' values that follow from it.
    void SetLevel(int32_t savedLevel) {
        record().playerLevel = savedLevel;
        flow->levelValues = GamePlayManager::LevelValuesFor(savedLevel + 1);
    }

    GameObject* Template(std::string_view prefab) {
        std::vector<std::string> errors;
        GameObject* source = game.engine().scenes().prefabs().Get(prefab, errors);
        EXPECT_NE(source, nullptr) << (errors.empty() ? std::string(prefab) : errors.front());
        return source;
    }

    GameObject* Make(std::string_view prefab, const Vector3& position) {
        GameObject* source = Template(prefab);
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

    // A floor along the track for whoever walks or falls.
    void AddFloor() {
        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(12);
        floor->transform()->SetPosition({0, -0.5f, 100});
        floor->AddComponent<BoxCollider>()->SetSize({60, 1, 400});
    }

    // The soldier from his template as the game flow's player, standing and in play
    // (hit points to spare unless the test says otherwise).
    Player* AddSoldier(const Vector3& position, int64_t hitPoints = 1000000) {
        flow->playerPrefab = Template("player/soldier");
        flow->OnSceneLoaded("opponents", 1);
        GameObject* object = flow->GetPlayerObject();
        EXPECT_NE(object, nullptr);
        if (!object) return nullptr;
        object->transform()->SetPosition(position);
        Player* player = object->GetComponent<Player>();
        player->isActive = true;
        // Running in name but without forward motion: with no target he has nothing to
        // draw or put away, so he stays where he is put.
        player->state = PlayerState::Running;
        player->maxHP = player->hitPoints = hitPoints;
        return player;
    }

    // The three dropped-coin pools under a registry of their own.
    void AddCoinPools(int initialCount = 10) {
        GameObject* root = GameObject::Create("Pools");
        root->SetActive(false);
        auto pool = [&](const char* prefab) {
            GameObject* object = GameObject::Create(prefab, root->transform());
            auto* coins = object->AddComponent<CoinPool>();
            coins->_prefab = Template(prefab);
            coins->_initialCount = initialCount;
            return coins;
        };
        auto* registry = root->AddComponent<PoolManager>();
        registry->smallCoins = pool("opponents/coin_small");
        registry->medCoins = pool("opponents/coin_medium");
        registry->largeCoins = pool("opponents/coin_large");
        root->SetActive(true);
        pools = registry;
    }

    PoolManager* pools = nullptr;
};

// A floor and the soldier standing at the origin, started.
class OpponentsArenaTest : public OpponentsTest {
protected:
    void SetUp() override {
        OpponentsTest::SetUp();
        AddFloor();
        soldier = AddSoldier({0, 0, 0});
        ASSERT_NE(soldier, nullptr);
        game.Step(1);
    }

    Player* soldier = nullptr;
};

}  // namespace brakmoor
