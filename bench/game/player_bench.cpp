// One headless frame of the soldier running with his shots in the air: 40 live bullets
// (sphere sweeps with trails, flying the track) and 10 hit numbers placed through
// the main camera. Against it, the same stage with only one of the two, or neither.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/data/prefab_library.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "game/core/game_play_manager.h"
#include "game/player/bullet.h"
#include "game/player/bullet_hit_win_ui.h"
#include "game/player/player.h"
#include "game/progress/upgrade_cost.h"
#include "game/track/pools/bullet_hit_win_ui_pool.h"
#include "game/track/pools/bullet_pool.h"
#include "game/track/pools/pool_manager.h"
#include "game/ui/comfort_settings.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace brakmoor {
namespace {

constexpr double kFrame = 1.0 / 45.0;

class SoldierStage {
public:
    SoldierStage() : engine_(EngineOptions{.assetRoot = BRAKMOOR_ASSET_ROOT}) {
        std::string error;
        Layers::Instance().Load(BRAKMOOR_ASSET_ROOT, error);
        // Long enough for any run of frames a benchmark asks for.
        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(12);
        floor->transform()->SetPosition({0, -0.5f, 2000});
        floor->AddComponent<BoxCollider>()->SetSize({40, 1, 4020});
        // Woken together, so each finds the other.
        GameObject* flow = GameObject::Create("GamePlayManager");
        flow->SetActive(false);
        flow->AddComponent<UpgradeCost>();
        flow->AddComponent<GamePlayManager>();
        flow->SetActive(true);
        bullets_ = Instantiate(*Template("player/bullet_pool"))->GetComponent<BulletPool>();
        auto* pools = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        pools->bulletPoolArray.emplace_back(bullets_);
        numbers_ = Instantiate(*Template("player/hit_numbers"))->GetComponent<BulletHitWinUIPool>();
        // The game's comfort settings, which every hit number asks each frame: without
        // them each one would search the scene for them, which the game never does.
        GameObject::Create("Gui")->AddComponent<ComfortSettings>();
        eye_ = GameObject::Create("Main Camera")->transform();
        eye_->gameObject()->SetTag("MainCamera");
        eye_->gameObject()->AddComponent<Camera>();
        soldier_ = Instantiate(*Template("player/soldier"))->GetComponent<Player>();
        muzzle_ = GameObject::Create("Muzzle")->transform();
        engine_.Frame(kFrame);
        soldier_->InitPlayer();
        for (int i = 0; i < 10; ++i) engine_.Frame(kFrame);
        soldier_->OnStartGame();
        while (!soldier_->isActive) engine_.Frame(kFrame);
    }

    // Keeps `bullets` shots and `numbers` hit numbers out, then runs one frame.
    void Frame(int bullets, int numbers) {
        const Vector3 at = soldier_->transform()->position();
        eye_->SetPosition(at + Vector3(0, 6, -8));
        eye_->LookAt(at + Vector3(0, 1, 6));
        // Shots leave beside him up the track and meet nothing: each lives its 100 frames.
        muzzle_->SetPosition(at + Vector3(1.2f, 1.2f, 0.5f));
        while (bullets_->outCount() < bullets) bullets_->GetInstance(*muzzle_)->Fire(12, "12", true);
        while (numbers_->outCount() < numbers) BulletHitWinUI::ShowHit("12", at + Vector3(0, 1, 6));
        engine_.Frame(kFrame);
    }
    int liveBullets() const { return bullets_->outCount(); }
    int liveNumbers() const { return numbers_->outCount(); }

private:
    GameObject* Template(std::string_view path) {
        std::vector<std::string> errors;
        return engine_.scenes().prefabs().Get(path, errors);
    }

    Engine engine_;
    BulletPool* bullets_ = nullptr;
    BulletHitWinUIPool* numbers_ = nullptr;
    Player* soldier_ = nullptr;
    Transform* eye_ = nullptr;
    Transform* muzzle_ = nullptr;
};

// Arguments: live bullets, live hit numbers. 40 and 10 is the measure; the others split it.
void BM_PlayerFrame(benchmark::State& state) {
    const auto bullets = static_cast<int>(state.range(0));
    const auto numbers = static_cast<int>(state.range(1));
    SoldierStage stage;
    for (int i = 0; i < 120; ++i) stage.Frame(bullets, numbers);  // every one of them once out
    for (auto _ : state) stage.Frame(bullets, numbers);
    state.counters["bullets"] = stage.liveBullets();
    state.counters["hitNumbers"] = stage.liveNumbers();
}
BENCHMARK(BM_PlayerFrame)->Args({40, 10})->Args({40, 0})->Args({0, 10})->Args({0, 0})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brakmoor
