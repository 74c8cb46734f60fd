/*
 * Brings up the whole game offscreen, plays it into a busy moment and leaves it there to be
 * measured. The constructor opens the engine, layers, display, renderer and store in that order;
 * Play then loads the world and runs it with scripted touches, TopUp adds segments, opponents,
 * effects, bullets and hit numbers, and Count records what is present. A failure in set-up or Play
 * puts its cause in error_ and ends construction early, so error_ has to be checked before the
 * stage is used.
 */
#include "bench/support/play_stage.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/data/prefab_library.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registry.h"
#include "engine/render/renderer.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_play_manager.h"
#include "game/core/main_director.h"
#include "game/player/bullet.h"
#include "game/player/bullet_hit_win_ui.h"
#include "game/track/pools/typed_pool.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/track/pools/bullet_hit_win_ui_pool.h"
#include "game/track/opponents/obstacle.h"
#include "game/track/particle_manager.h"
#include "game/track/segments/platform.h"
#include "game/track/pools/game_object_pool.h"
#include "game/track/segments/platform_spawner.h"
#include "game/track/pools/pool_manager.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/preloader_screen.h"

#include <algorithm>
#include <vector>

namespace brakmoor::bench {
namespace {

// Game time per stepped frame. Frame counts elsewhere depend on it: the 135 frames of firing in
// Play are three seconds only at 45 frames a second.
constexpr double kFrame = 1.0 / 45.0;
constexpr int kBullets = 40;
constexpr int kParticles = 300;
constexpr int kHitNumbers = 12;
constexpr int kOpponents = 30;

}  // namespace

PlayStage::PlayStage() {
    engine_ = std::make_unique<Engine>(EngineOptions{.assetRoot = BRAKMOOR_ASSET_ROOT, .seed = 1});
    std::string error;
    if (!Layers::Instance().Load(BRAKMOOR_ASSET_ROOT, error)) {
        error_ = error;
        return;
    }
    display_ = Display::Open(DisplayMode::Offscreen, kWidth, kHeight, error);
    if (!display_) {
        error_ = error;
        return;
    }
    render_ = std::make_unique<RenderSystem>(*display_);
    UiSystem::Instance();
    store_.OpenInMemory();
    if (!Play()) return;
    TopUp();
    Count();
    // Drawn again until the still casters sit in the renderer's kept shadow map, where
    // a benchmark's loop of the same frame settles; the floor is captured from there.
    for (int i = 0; i <= Renderer::kStillShadowFrames; ++i) render_->Render();
}

PlayStage::~PlayStage() {
    // The renderer was built on the display, so it goes first; the engine with its scene follows,
    // and the display stays open until both are gone.
    render_.reset();
    engine_.reset();
    display_.reset();
}

void PlayStage::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Frame(kFrame);
}

bool PlayStage::Play() {
    SceneManager& scenes = engine_->scenes();
    if (!scenes.LoadScene(scenes.BuildIndexOf("startup"))) {
        error_ = "the start-up scene does not load";
        return false;
    }
    // The store is handed over before LoadData runs, so that the load finds it in place.
    LocalDataManager::Instance()->UseStore(store_);
    // The preloader would ask for the data after its 1.5 s; the stage asks at once.
    if (PreloaderScreen* preloader = PreloaderScreen::instance()) Destroy(preloader->gameObject());
    Step(1);
    MainDirector::Instance()->LoadData();
    GamePlayManager* flow = GamePlayManager::Instance();
    // Waits at most 200 frames, about 4.4 seconds of game time, for the level and for a screen
    // that takes input. Only the level is required afterwards; a screen that still takes no input
    // does not end the set-up here.
    for (int i = 0; i < 200 && !(flow->IsLevelReady() && GamePlayScreen::Instance() &&
                                   GamePlayScreen::Instance()->isUpdateInput);
         ++i) {
        Step(1);
    }
    if (!flow->IsLevelReady()) {
        error_ = "the saved world never got ready";
        return false;
    }
    // Start is tapped as a player would, then a finger holds the screen ahead so the
    // helicopter fires while the soldier runs for three seconds.
    GameObject* start = FindObject("Gui/Canvas/GamePlay/Content/StartGroup/Start");
    RectTransform* button = start ? start->GetComponent<RectTransform>() : nullptr;
    Vector2 middle;
    UiSystem& ui = UiSystem::Instance();
    // The layout is brought up to date first, because the button's rectangle is read right after
    // it to find the point to tap.
    ui.Layout(false);
    if (!button || !ui.LocalToScreen(*button, {button->rect().x + button->rect().width * 0.5f,
                                                button->rect().y + button->rect().height * 0.5f},
                                      middle)) {
        error_ = "no Start button on the menu";
        return false;
    }
    ScriptedInput input;
    input.Press(0, middle);
    // A frame has to run while the finger is down; press and release within the same frame would
    // leave the game no frame in which to see the touch.
    Step(1);
    input.Release(0);
    Step(10);
    input.Press(0, {kWidth * 0.5f, kHeight * 0.62f});
    Step(135);
    // The finger is lifted and one more frame run while the input object still exists, so the
    // stage is not left with a touch held.
    input.Release(0);
    Step(1);
    return true;
}

void PlayStage::TopUp() {
    // Five fresh segments with every opponent spot filled.
    if (PlatformSpawner* track = PlatformSpawner::Instance()) {
        track->obstacleChance = 0;
        for (int i = 0; i < 5; ++i) track->SpawnPlatform();
    }
    Step(1);
    // The segments hold fewer spots than a busy screen: more of the same opponents beside
    // the first ones of each segment, from the same pools.
    int placed = 0;
    PoolManager* pools = PoolManager::Instance();
    if (PlatformSpawner* track = PlatformSpawner::Instance(); track && pools) {
        for (const Ref<Platform>& platform : track->ActivePlatforms()) {
            if (!platform) continue;
            for (const Platform::Placed& spot : platform->obstacles()) {
                placed += spot.object ? 1 : 0;
            }
        }
        // A round puts at most one extra beside each filled spot, and rounds stand 1.6, 3.2 and
        // 4.8 to the side. With 18 spots filled, 12 extras are needed and the first round can
        // place them. The limit of three rounds ends the loop when the pools give nothing, so the
        // total may stay below kOpponents.
        for (int round = 0; placed + extraOpponents_ < kOpponents && round < 3; ++round) {
            for (const Ref<Platform>& platform : track->ActivePlatforms()) {
                if (!platform || placed + extraOpponents_ >= kOpponents) continue;
                for (const Platform::Placed& spot : platform->obstacles()) {
                    if (!spot.object || !spot.pool || placed + extraOpponents_ >= kOpponents) continue;
                    GameObject* more = spot.pool->Take({});
                    if (!more) continue;
                    const Transform* at = spot.object->transform();
                    more->transform()->SetPositionAndRotation(at->position() + Vector3(1.6f * (round + 1), 0, 0.8f),
                                                              at->rotation());
                    more->SendMessage("OnSpawn", platform.Get());
                    // Count goes through the platforms' own spots and adds this number for the
                    // extras.
                    ++extraOpponents_;
                }
            }
        }
    }
    Step(1);
    Player* soldier = GamePlayManager::Instance()->GetPlayer();
    const Vector3 at = soldier ? soldier->transform()->position() : Vector3(0.0f);

    // The game's own effects over the nearest opponents, then more of their particles.
    std::vector<Obstacle*> near;
    FindObjectsOfType(near);
    std::sort(near.begin(), near.end(), [&](const Obstacle* a, const Obstacle* b) {
        return glm::distance(a->GetPos(), at) < glm::distance(b->GetPos(), at);
    });
    ParticleManager* effects = ParticleManager::instance();
    for (int round = 0; effects && round < 8 && !near.empty(); ++round) {
        const Vector3 where = near[static_cast<size_t>(round) % near.size()]->GetPos();
        // The lower bound of 1 keeps the remainder defined when the explosion list is empty; the
        // index is then 0.
        effects->PlayExpParticle(where, round % static_cast<int>(std::max<size_t>(effects->explosion.size(), 1)));
        effects->PlayHitParticle(where + Vector3(0, 1, 0));
        effects->PlayRepairParticle(where + Vector3(0.5f, 0.5f, 0));
        Step(1);
    }
    // Counted here so that particles includes the effects just played; the loop below fills up
    // from that number.
    Count();
    for (ParticleSystem* system : RenderRegistry::Instance().particleSystems) {
        if (particles >= kParticles) break;
        if (!system->isActiveAndEnabled() || system->particleCount() == 0) continue;
        // Bounded by what is still wanted and by the room left in the system. At 220 of 300, a
        // system holding 50 of its 100 gets min(80, 50) = 50, and the other 30 fall to the next
        // one.
        const int more = std::min(kParticles - particles, std::max(0, system->maxParticles - system->particleCount()));
        system->Emit(more);
        particles += more;
    }

    // Helicopter bullets fanned out ahead of the soldier, and hit numbers over the track.
    GameObject* muzzle = GameObject::Create("BenchMuzzle");
    // Eight columns from x -2.1 to 2.1, five rows from height 1 to 3, and depths from 2 to 8
    // ahead. Bullet 9 starts at (-1.5, 1.5, 8) from the soldier.
    for (int i = 0; pools && i < kBullets; ++i) {
        const Vector3 offset(static_cast<float>(i % 8) * 0.6f - 2.1f, 1.0f + static_cast<float>(i / 8) * 0.5f,
                             2.0f + static_cast<float>(i % 5) * 1.5f);
        // One muzzle object serves all the bullets, so it must be moved before each is taken from
        // the pool.
        muzzle->transform()->SetPositionAndRotation(at + offset, Math::Identity());
        if (Bullet* bullet = pools->GetHelicopterBullet(*muzzle->transform())) bullet->Fire(1, "1", false);
    }
    static const char* const kTexts[] = {"12", "340", "5.6K", "78", "1.2M", "9"};
    BulletHitWinUIPool* numbers = BulletHitWinUIPool::instance();
    if (!numbers) {
        // Until the world scenes carry the shipped hit-number pool, the stage places it.
        std::vector<std::string> errors;
        if (GameObject* prefab = engine_->scenes().prefabs().Get("player/hit_numbers", errors)) {
            numbers = Instantiate(*prefab)->GetComponent<BulletHitWinUIPool>();
            Step(1);
        }
    }
    for (int i = 0; numbers && i < kHitNumbers; ++i) {
        // Takes every second opponent from the nearest on and wraps round, with three heights to
        // spread the numbers. With 10 opponents, numbers 0, 5 and 10 share the nearest one, raised
        // by 0, 0.6 and 0.3.
        const Vector3 where = near.empty() ? at : near[static_cast<size_t>(i * 2) % near.size()]->GetPos();
        if (BulletHitWinUI* number = numbers->GetInstance(Vector3(0.0f))) {
            number->Init(kTexts[i % 6], where + Vector3(0, 0.3f * static_cast<float>(i % 3), 0), i % 4 == 0);
            ++hitNumbersShown_;
        }
    }
    Step(1);
}

void PlayStage::Count() {
    // Reset first because the sums below add up and Count runs more than once. extraOpponents_ and
    // hitNumbersShown_ are running totals of what TopUp placed and must not be cleared here.
    segments = opponents = bullets = particles = hitNumbers = 0;
    if (PlatformSpawner* track = PlatformSpawner::Instance()) {
        for (const Ref<Platform>& platform : track->ActivePlatforms()) {
            if (!platform || !platform->gameObject()->activeInHierarchy()) continue;
            ++segments;
            for (const Platform::Placed& placed : platform->obstacles()) opponents += placed.object ? 1 : 0;
        }
    }
    opponents += extraOpponents_;
    std::vector<Bullet*> flying;
    FindObjectsOfType(flying);
    // Only bullets in flight count; others the search finds are left out.
    for (const Bullet* bullet : flying) bullets += bullet->isFlying() ? 1 : 0;
    for (const ParticleSystem* system : RenderRegistry::Instance().particleSystems) {
        if (system->isActiveAndEnabled()) particles += system->particleCount();
    }
    // This is how many numbers TopUp started, not how many are still showing.
    hitNumbers = hitNumbersShown_;
    physicsObjects = PhysicsWorld::Instance().objectsInWorld();
    liveColliders = PhysicsWorld::Instance().liveColliders();
}

}  // namespace brakmoor::bench
