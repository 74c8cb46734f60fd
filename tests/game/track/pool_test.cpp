// The pool pattern through the real engine: pre-fill, hand-out order, growth and its log
// line, the two message families, and hand-backs that must never duplicate an instance.

#include "game/track/pools/bullet_pool.h"
#include "game/track/pools/game_object_pool.h"
#include "game/track/pools/obstacle_pool.h"
#include "tests/game/track/pool_probe.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brakmoor {
namespace {

// What a probe has heard after pre-fill alone: one create when the instance is made, then one
// release as it goes onto the free list. Tests that take an instance count on from these two
// entries, and since vectors compare element by element, the order is checked too.
const std::vector<std::string> kMadeAndReturned{"OnPoolCreate", "OnPoolRelease"};

// One pool of the given type over a probe template with a probing child.
class PoolScene {
public:
    // The files are written before the harness is built, because the harness is given their folder
    // and the scene name at once. The extra text is spliced in right after the initial count, so
    // it must open with a comma and hold whole JSON fields: a count of 0 and the Sparks extra give
    // "_initialCount": 0, "_poolName": "Sparks".
    PoolScene(std::string_view poolType, int initialCount, std::string_view extra = "") {
        // The child has a probe of its own, so a test can tell a broadcast down the hierarchy from
        // a message sent to the root alone.
        data.Write("prefabs/probe.json", R"({"name": "Probe", "components": [{"type": "PoolProbe"}],
            "children": [{"name": "Child", "components": [{"type": "PoolProbe"}]}]})");
        data.Write("scenes/index.json", R"({"scenes": ["pools"]})");
        data.Write("scenes/pools.json", std::string(R"({"objects": [{"name": "Pool", "components": [{"type": ")") +
                                            std::string(poolType) + R"(", "_prefab": "prefab:probe", "_initialCount": )" +
                                            std::to_string(initialCount) + std::string(extra) + "}]}]}");
        game = std::make_unique<GameHarness>(GameHarness::Options{.scene = "pools", .assetRoot = data.root()});
    }
    // P may be a base class as well as the exact one: the growth test asks for Pool and others for
    // TypedPool. The result is null if the object or the component is absent.
    template <class P>
    P* Get() const {
        GameObject* object = game->Find("Pool");
        return object ? object->GetComponent<P>() : nullptr;
    }

    // Declared before the harness, so it is destroyed after it: the scene is torn down while its
    // data object still exists.
    TempData data;
    std::unique_ptr<GameHarness> game;
};

PoolProbe* Probe(Transform* instance) { return instance ? instance->GetComponent<PoolProbe>() : nullptr; }
// Unlike Probe, this needs a live instance that has its child; the template above gives every
// instance one.
PoolProbe* ChildProbe(Transform* instance) { return instance->Find("Child")->GetComponent<PoolProbe>(); }

TEST(MessagePool, PrefillsInactiveInstancesThatHeardCreateThenRelease) {
    PoolScene scene("GameObjectPool", 3);
    auto* pool = scene.Get<GameObjectPool>();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->instanceCount(), 3);
    EXPECT_EQ(pool->freeCount(), 3);
    for (const Ref<GameObject>& instance : pool->allInstances()) {
        EXPECT_FALSE(instance->activeSelf());
        EXPECT_EQ(instance->name(), "Probe");
        // Free instances wait as children of the pool object itself.
        EXPECT_EQ(instance->transform()->parent(), pool->transform());
        EXPECT_EQ(instance->GetComponent<PoolProbe>()->heard, kMadeAndReturned);
    }
}

TEST(MessagePool, EveryHandOutAndHandBackIsBroadcastWithThePool) {
    PoolScene scene("GameObjectPool", 1);
    auto* pool = scene.Get<GameObjectPool>();
    Transform* instance = pool->GetInstance({1, 2, 3});
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->gameObject()->activeSelf());
    EXPECT_EQ(instance->position(), Vector3(1, 2, 3));
    // The first two entries come from pre-fill and the third from GetInstance. This kind of pool
    // sends create at each hand-out, not just when the instance is made.
    const std::vector<std::string> outAgain{"OnPoolCreate", "OnPoolRelease", "OnPoolCreate"};
    EXPECT_EQ(Probe(instance)->heard, outAgain);
    EXPECT_EQ(ChildProbe(instance)->heard, outAgain);
    // The probe keeps the sender of the latest message, so this shows that the pool passes itself
    // along.
    EXPECT_EQ(Probe(instance)->pool.Get(), pool);
    pool->ReleaseInstance(instance);
    EXPECT_FALSE(instance->gameObject()->activeSelf());
    EXPECT_EQ(ChildProbe(instance)->heard.back(), "OnPoolRelease");
}

TEST(MessagePool, HandsOutTheInstanceReturnedLast) {
    PoolScene scene("GameObjectPool", 3);
    auto* pool = scene.Get<GameObjectPool>();
    Transform* a = pool->GetInstance({});
    Transform* b = pool->GetInstance({});
    // The third instance was never taken and stays at the bottom. The free list goes from [x] to
    // [x, a] to [x, a, b], so the next two takes give b and then a; a first-in, first-out list
    // would give x.
    pool->ReleaseInstance(a);
    pool->ReleaseInstance(b);
    EXPECT_EQ(pool->GetInstance({}), b);
    EXPECT_EQ(pool->GetInstance({}), a);
}

// One pool class with its scene fields and the log line it must write. The text travels with the
// case because the classes word it differently: "Sparks pool ran out" against "Rifle bullet pool
// ran out".
struct GrowthCase {
    const char* poolType;
    const char* extra;
    const char* line;
};

class PoolGrowth : public testing::TestWithParam<GrowthCase> {};

TEST_P(PoolGrowth, AnEmptyPoolLogsItsLineOnceAndGrowsByOne) {
    // With an initial count of 0 there is nothing to hand out, so the very first take already has
    // to grow the pool.
    PoolScene scene(GetParam().poolType, 0, GetParam().extra);
    auto* pool = scene.Get<Pool>();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->instanceCount(), 0);
    // The pool classes share no common hand-out call, so the cast picks the one that fits.
    // Whatever is neither a GameObjectPool nor a BulletPool must be a TypedPool, as the last cast
    // is used without a check.
    auto take = [&]() -> GameObject* {
        if (auto* objects = dynamic_cast<GameObjectPool*>(pool)) return objects->GetInstance({})->gameObject();
        // TakeAt copies a pose from a transform; the pool's own stands in for a muzzle.
        if (auto* bullets = dynamic_cast<BulletPool*>(pool)) return bullets->TakeAt(*pool->transform());
        return dynamic_cast<TypedPool*>(pool)->Take({});
    };
    GameObject* first = take();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(scene.game->log().Count(GetParam().line), 1);
    EXPECT_EQ(pool->instanceCount(), 1);

    // Still empty while the first is out: one more line and one more instance.
    GameObject* second = take();
    EXPECT_NE(second, first);
    EXPECT_EQ(scene.game->log().Count(GetParam().line), 2);

    auto release = [&](GameObject* instance) {
        if (auto* objects = dynamic_cast<GameObjectPool*>(pool)) return objects->ReleaseInstance(instance->transform());
        // The lambda's return type is deduced, so each return must agree on void. Release yields a
        // value here, hence the cast.
        if (auto* bullets = dynamic_cast<BulletPool*>(pool)) return (void)bullets->Release(instance);
        (void)dynamic_cast<TypedPool*>(pool)->Release(instance);
    };
    // With one instance free again the next take must reuse it: the line count stays at 2 and so
    // does the instance count.
    release(first);
    EXPECT_EQ(take(), first);
    EXPECT_EQ(scene.game->log().Count(GetParam().line), 2);
    EXPECT_EQ(pool->instanceCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, PoolGrowth,
    testing::Values(GrowthCase{"GameObjectPool", R"(, "_poolName": "Sparks")", "Sparks pool ran out of instances!"},
                    GrowthCase{"BulletPool", R"(, "_poolName": "Rifle")", "Rifle bullet pool ran out of instances!"},
                    GrowthCase{"ObstaclePool", "", " pool ran out of instances!"},
                    GrowthCase{"PlatformPool", "", " pool ran out of instances!"},
                    GrowthCase{"BossPool", "", " pool ran out of instances!"},
                    GrowthCase{"CoinPool", "", " pool ran out of instances!"},
                    GrowthCase{"CoinGroupPool", "", " pool ran out of instances!"}));

TEST(PoolGuard, AnInstanceHandedBackTwiceIsFreeOnce) {
    PoolScene scene("ObstaclePool", 2);
    auto* pool = scene.Get<ObstaclePool>();
    GameObject* boss = pool->Take({});
    EXPECT_TRUE(pool->Release(boss));   // the level-over window closes
    EXPECT_FALSE(pool->Release(boss));  // and its segment is released
    // Two made, one taken, one given back: 2 free. Had the second hand-back been accepted the
    // count would be 3, with the same object listed twice.
    EXPECT_EQ(pool->freeCount(), 2);
    GameObject* a = pool->Take({});
    GameObject* b = pool->Take({});
    // A doubled entry would show here as one object handed to two takers.
    EXPECT_NE(a, b);
    EXPECT_EQ(pool->freeCount(), 0);
}

TEST(PoolGuard, ACollectedItemThatHidItselfIsStillTakenBackOnce) {
    PoolScene scene("CoinPool", 1);
    auto* pool = scene.Get<TypedPool>();
    GameObject* coin = pool->Take({});
    coin->SetActive(false);  // collected: it hid itself but is still out
    // Being free is the pool's own record, not the active flag. An item that switched itself off
    // still counts as out until it is released, and so its first Release succeeds.
    EXPECT_FALSE(pool->IsFree(coin));
    EXPECT_TRUE(pool->Release(coin));
    EXPECT_FALSE(pool->Release(coin));
    EXPECT_EQ(pool->freeCount(), 1);
}

TEST(PoolGuard, AnInstanceFromAnotherPoolIsRefused) {
    PoolScene scene("GameObjectPool", 1);
    auto* pool = scene.Get<GameObjectPool>();
    GameObject* stranger = GameObject::Create("Stranger");
    pool->ReleaseInstance(stranger->transform());
    // A refusal leaves both sides as they were: the free count does not rise and the foreign
    // object is not switched off.
    EXPECT_EQ(pool->freeCount(), 1);
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_TRUE(scene.game->log().Contains("was not made by this pool"));
}

TEST(PoolRelease, ReleaseAllHandsBackEveryInstanceThatIsOutOnce) {
    PoolScene scene("GameObjectPool", 2);
    auto* pool = scene.Get<GameObjectPool>();
    std::vector<Transform*> out;
    for (int i = 0; i < 4; ++i) out.push_back(pool->GetInstance({}));  // two of them grown
    // Three are now out and one is free, so ReleaseAllInstances meets both states in one pass.
    pool->ReleaseInstance(out[1]);
    pool->ReleaseAllInstances();
    EXPECT_EQ(pool->instanceCount(), 4);
    EXPECT_EQ(pool->freeCount(), 4);
    for (Transform* instance : out) EXPECT_FALSE(instance->gameObject()->activeSelf());
    EXPECT_EQ(Probe(out[1])->heard.back(), "OnPoolRelease");
    // The second take came from the two pre-filled instances, so its record starts with the
    // pre-fill pair.
    const auto released = std::count(Probe(out[1])->heard.begin(), Probe(out[1])->heard.end(), "OnPoolRelease");
    EXPECT_EQ(released, 2);  // pre-fill and the one hand-back, not a third from ReleaseAll
}

TEST(PoolRelease, ReleaseAllOnAnAllFreePoolChangesNothing) {
    PoolScene scene("GameObjectPool", 3);
    auto* pool = scene.Get<GameObjectPool>();
    Transform* last = pool->GetInstance({});
    pool->ReleaseInstance(last);
    pool->ReleaseAllInstances();
    EXPECT_EQ(pool->freeCount(), 3);
    // Create and release from pre-fill, then create and release from the one round trip. A fifth
    // entry would mean that a free instance was messaged again.
    EXPECT_EQ(Probe(last)->heard.size(), 4u);
    // The order of the free list must survive as well: the instance returned last is still the
    // next one out.
    EXPECT_EQ(pool->GetInstance({}), last);
}

TEST(TypedPool, TellsEachNewItemItsPoolOnceAndSendsNoMessages) {
    PoolScene scene("ObstaclePool", 2, R"(, "thisType": "BigEnemyObs")");
    auto* pool = scene.Get<ObstaclePool>();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->thisType, ObstacleType::BigEnemyObs);
    GameObject* instance = pool->Take({0, 0, 5});
    auto* probe = instance->GetComponent<PoolProbe>();
    // Pre-fill and a hand-out have both happened, yet there is a single entry: a typed pool
    // neither sends release nor repeats create, unlike GameObjectPool.
    EXPECT_EQ(probe->heard, std::vector<std::string>{"OnPoolCreate"});
    EXPECT_EQ(probe->pool.Get(), pool);
    // Only the item on the root is told.
    EXPECT_TRUE(instance->transform()->Find("Child")->GetComponent<PoolProbe>()->heard.empty());
    pool->Release(instance);
    pool->Take({});
    // A full round trip later the record has not grown.
    EXPECT_EQ(probe->heard.size(), 1u);
}

TEST(TypedPool, TakesAnInstanceBackUnderThePoolKeepingItsPose) {
    PoolScene scene("PlatformPool", 1);
    auto* pool = scene.Get<TypedPool>();
    GameObject* instance = pool->Take({});
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    // While out, the instance hangs under a foreign parent, as it would on a segment. Release has
    // to bring it back below the pool.
    instance->transform()->SetParent(elsewhere->transform());
    instance->transform()->SetPosition({4, 0, 9});
    pool->Release(instance);
    GameObject* again = pool->Take({4, 0, 9});
    // The pool made just one instance, so getting the same one back shows that it was reused and
    // not replaced by a new one.
    EXPECT_EQ(again, instance);
    EXPECT_EQ(again->transform()->parent(), pool->transform());
    EXPECT_EQ(again->transform()->position(), Vector3(4, 0, 9));
}

TEST(GameObjectPoolRegistry, FindsPoolsByNameAndTheLaterOfTwoNamesWins) {
    TempData data;
    // No probe is needed here, since only the lookup by name is tested.
    data.Write("prefabs/probe.json", R"({"name": "Probe"})");
    data.Write("scenes/index.json", R"({"scenes": ["pools"]})");
    data.Write("scenes/pools.json", R"({"objects": [
        {"name": "A", "components": [{"type": "GameObjectPool", "_prefab": "prefab:probe", "_poolName": "fx", "_initialCount": 1}]},
        {"name": "B", "components": [{"type": "GameObjectPool", "_prefab": "prefab:probe", "_poolName": "fx", "_initialCount": 1}]},
        {"name": "C", "components": [{"type": "GameObjectPool", "_prefab": "prefab:probe", "_poolName": "smoke", "_initialCount": 1}]}
    ]})");
    // GetPool is static and takes no scene, so the lookups below depend on this harness having
    // loaded the pools first.
    GameHarness game({.scene = "pools", .assetRoot = data.root()});
    // A and B both claim "fx". B comes later in the scene and replaces A in the registry.
    EXPECT_EQ(GameObjectPool::GetPool("fx"), game.Find("B")->GetComponent<GameObjectPool>());
    EXPECT_EQ(GameObjectPool::GetPool("smoke"), game.Find("C")->GetComponent<GameObjectPool>());
    EXPECT_EQ(GameObjectPool::GetPool("nothing"), nullptr);
    EXPECT_TRUE(game.log().Contains("no pool is registered under \"nothing\""));
}

TEST(BulletPoolHandOut, CopiesTheMuzzlePositionAndRotation) {
    PoolScene scene("BulletPool", 1, R"(, "bulletPoolID": 3)");
    auto* pool = scene.Get<BulletPool>();
    EXPECT_EQ(pool->bulletPoolID, 3);
    GameObject* muzzle = GameObject::Create("Muzzle");
    muzzle->transform()->SetPositionAndRotation({1, 2, 3}, Math::Euler(0, 90, 0));
    GameObject* bullet = pool->TakeAt(*muzzle->transform());
    // Position and rotation are compared within a small tolerance, as rounding may leave them
    // slightly off.
    EXPECT_LT(Math::Distance(bullet->transform()->position(), {1, 2, 3}), 1e-5f);
    EXPECT_LT(Math::Angle(bullet->transform()->rotation(), Math::Euler(0, 90, 0)), 0.01f);
}

}  // namespace
}  // namespace brakmoor
