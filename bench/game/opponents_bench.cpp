// A segment's opponents for one frame: 30 live opponents (props, barrels and enemies),
// 10 of them alerted and steering toward the soldier, and 60 coins spinning in their
// groups. Against it, the enemies' own share: 30 alert queries and 10 steering
// decisions, the worst a frame can ask of them.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/data/prefab_library.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/store/prefs.h"
#include "engine/steering/steering_context.h"
#include "game/core/game_play_manager.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/track/coins/coin_group.h"
#include "game/track/opponents/enemy_simple_controller.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "game/track/opponents/obstacle_hit_area.h"
#include "game/ui/preloader_screen.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace brakmoor {
namespace {

// A fixed step of about 22.2 ms, so each iteration advances the game equally whatever it costs in
// real time.
constexpr double kFrame = 1.0 / 45.0;

// Builds the scene and warms it up in the constructor, so a benchmark that makes its stage before
// the loop times only the frames or calls after that.
class OpponentsStage {
public:
    OpponentsStage() : engine_(EngineOptions{.assetRoot = BRAKMOOR_ASSET_ROOT}) {
        std::string error;
        Layers::Instance().Load(BRAKMOOR_ASSET_ROOT, error);
        engine_.scenes().LoadScene(engine_.scenes().BuildIndexOf("startup"));
        store_.OpenInMemory();
        LocalDataManager::Instance()->UseStore(store_);
        // The stage is built by hand: the preloader's hand-over would load a world over it.
        if (PreloaderScreen* preloader = PreloaderScreen::instance()) Destroy(preloader->gameObject());
        engine_.Frame(kFrame);
        GamePlayManager* flow = GamePlayManager::Instance();
        flow->levelValues = GamePlayManager::LevelValuesFor(10);
        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(12);
        floor->transform()->SetPosition({0, -0.5f, 40});
        // One unit high and centred at -0.5, so its top lies at height 0, where the opponents are
        // placed. It runs from z -60 to 140, past the furthest of them.
        floor->AddComponent<BoxCollider>()->SetSize({40, 1, 200});
        flow->playerPrefab = Template("player/soldier");
        flow->OnSceneLoaded("bench", 1);
        engine_.Frame(kFrame);  // the soldier's start sets his health from the upgrades
        Player* soldier = flow->GetPlayerObject()->GetComponent<Player>();
        soldier->isActive = true;
        // About 1.15e18 hit points, so ordinary damage can't end the run midway, and still well
        // inside the range of int64_t.
        soldier->maxHP = soldier->hitPoints = int64_t{1} << 60;

        // Ten enemies in a cluster that wake together; twenty calm opponents further on.
        const char* calm[] = {"opponents/prop_jungle", "opponents/prop_desert", "opponents/prop_dusk", "opponents/barrel",
                              "opponents/enemy_small", "opponents/enemy_big"};
        // Two rows of five, small and big in turn: x goes from -3.6 to 3.6 in steps of 1.8, z is
        // 14 or 16.5. For i = 7 that is a big enemy at x 0, z 16.5. The integer division must
        // happen before the cast, or the rows would smear into a slope.
        for (int i = 0; i < 10; ++i) {
            Place(i % 2 ? "opponents/enemy_big" : "opponents/enemy_small",
                  {static_cast<float>(i % 5) * 1.8f - 3.6f, 0, 14.0f + static_cast<float>(i / 5) * 2.5f});
        }
        // Five rows of four, from z 40 to 64. The six kinds repeat in order, so the first two
        // appear four times and the others three; six of these twenty are therefore enemies too.
        for (int i = 0; i < 20; ++i) {
            Place(calm[i % 6], {static_cast<float>(i % 4) * 3 - 4.5f, 0, 40.0f + static_cast<float>(i / 4) * 6});
        }
        // Groups alternate between x -2 and 2, from z 30 to 66.
        for (int i = 0; i < 10; ++i) {
            GameObject* group = Instantiate(*Template("opponents/coin_group_6"));
            group->transform()->SetPosition({(i % 2) * 4.0f - 2, 0, 30.0f + static_cast<float>(i) * 4});
            group->GetComponent<CoinGroup>()->OnSpawn();
        }
        engine_.Frame(kFrame);
        // The front entry belongs to the near cluster because that was placed first. Only this one
        // is hit, for 1 point, so the others have to be woken by something other than a hit from
        // here.
        enemies_.front()->GetManHitArea()->OnHit(1, true);
        // 90 steps of 1/45 s make two seconds of game time.
        for (int i = 0; i < 90; ++i) engine_.Frame(kFrame);  // awake, walking, pools and lists at size
    }

    void Frame() { engine_.Frame(kFrame); }
    const std::vector<ObstacleEnemy*>& enemies() const { return enemies_; }
    const std::vector<Obstacle*>& opponents() const { return opponents_; }
    // Each flag adds 0 or 1. The calm enemies are in the list as well, so the result can exceed
    // ten if some of them wake.
    int alerted() const {
        int count = 0;
        for (const ObstacleEnemy* enemy : enemies_) count += enemy->isEnemyAlerted;
        return count;
    }

private:
    // Load errors are dropped here, and Place and the coin loop dereference the result at once, so
    // each path must name a prefab that loads.
    GameObject* Template(std::string_view path) {
        std::vector<std::string> errors;
        return engine_.scenes().prefabs().Get(path, errors);
    }

    // Health is written after OnSpawn, so nothing that call sets can replace it. The prefab needs
    // an Obstacle component.
    void Place(std::string_view prefab, const Vector3& at) {
        GameObject* object = Instantiate(*Template(prefab));
        object->transform()->SetPositionAndRotation(at, Math::Euler(0, 180, 0));
        auto* obstacle = object->GetComponent<Obstacle>();
        obstacle->OnSpawn(nullptr);
        obstacle->maxHP = obstacle->hitPoints = int64_t{1} << 60;
        opponents_.push_back(obstacle);
        // An enemy goes into both lists; props and barrels fail the cast and stay in opponents_
        // alone.
        if (auto* enemy = dynamic_cast<ObstacleEnemy*>(obstacle)) enemies_.push_back(enemy);
    }

    Engine engine_;
    Prefs store_;
    std::vector<Obstacle*> opponents_;
    std::vector<ObstacleEnemy*> enemies_;
};

void BM_OpponentsFrame(benchmark::State& state) {
    OpponentsStage stage;
    for (auto _ : state) stage.Frame();
    // Read after the timed loop, so the alerted count shows whether the enemies were still awake
    // at the end of the measurement.
    state.counters["opponents"] = static_cast<double>(stage.opponents().size());
    state.counters["alerted"] = stage.alerted();
}
BENCHMARK(BM_OpponentsFrame)->Unit(benchmark::kMillisecond);

// One alert query per opponent and one steering decision and move per alerted enemy.
void BM_OpponentsAlertAndSteering(benchmark::State& state) {
    OpponentsStage stage;
    std::vector<RaycastHit> hits;
    // Room is made before timing, to keep the vector's growth out of the loop for up to 64 hits.
    hits.reserve(64);
    std::vector<SteeringContext*> contexts;
    std::vector<EnemySimpleController*> movers;
    // The alerted enemies are picked once, before timing; the loop below runs no engine frames, so
    // its workload stays this fixed list.
    for (ObstacleEnemy* enemy : stage.enemies()) {
        if (!enemy->isEnemyAlerted) continue;
        contexts.push_back(enemy->aimContext.Get());
        movers.push_back(enemy->thisController.Get());
    }
    for (auto _ : state) {
        // Props and barrels are queried as well as enemies, which gives 30 queries an iteration.
        // The mask limits them to the hit areas' layer.
        for (const Obstacle* opponent : stage.opponents()) {
            Physics::SphereCastAll(opponent->GetPos(), ObstacleEnemy::kAlertRadius, Math::Up(), hits, 0.1f,
                                   1u << ObstacleHitArea::kLayer);
            benchmark::DoNotOptimize(hits.data());
        }
        // Every decision is made before the first enemy moves.
        for (SteeringContext* context : contexts) context->Decide();
        for (EnemySimpleController* mover : movers) mover->Update();
    }
    state.counters["queries"] = static_cast<double>(stage.opponents().size());
    // If no enemy was awake this reads 0, and the time covers the queries alone.
    state.counters["steering"] = static_cast<double>(contexts.size());
}
BENCHMARK(BM_OpponentsAlertAndSteering)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brakmoor
