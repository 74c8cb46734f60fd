// Every shipped segment template: its spots get what their types ask for, and a runner on
// the engine's locomotion crosses it without stalling, jumping and sliding where asked.

#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_locomotion.h"
#include "engine/core/scene_manager.h"
#include "engine/data/prefab_library.h"
#include "engine/physics/collider.h"
#include "game/track/segments/boss_platform.h"
#include "game/track/segments/bullet_blocker.h"
#include "game/track/pools/coin_group_pool.h"
#include "game/track/coins/coin_pos.h"
#include "game/track/segments/obstacle_pos.h"
#include "game/track/segments/platform.h"
#include "game/track/pools/platform_pool.h"
#include "tests/game/track/track_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace brakmoor {

// Runs along +z and does what the segment's volumes ask, as the soldier does.
class TrackRunner : public Component {
    BRAKMOOR_REFLECT(TrackRunner)
public:
    // Counts the jumps that locomotion accepted, not the volumes entered, so a refused jump leaves
    // this below the number of marks.
    int jumps = 0;
    int slides = 0;
    int endTriggers = 0;
    // Needs a CharacterLocomotion on the same object. Jump and Slide are asked for only when the
    // tag matches, because the && stops before the call otherwise.
    void OnTriggerEnter(Collider& other) override {
        auto* locomotion = GetComponent<CharacterLocomotion>();
        if (other.gameObject()->CompareTag("JumpObstacle") && locomotion->Jump()) ++jumps;
        if (other.gameObject()->CompareTag("SlideObstacle") && locomotion->Slide()) ++slides;
        if (other.gameObject()->name() == "EndTrigger") ++endTriggers;
    }
};
BRAKMOOR_COMPONENT(TrackRunner);

namespace {

// The segment templates of one track type, in a fixed order, then the boss segment.
std::vector<PlatformPool*> TemplatesOf(PoolManager& pools, int trackType) {
    // Both tables are indexed by track type and must keep the same order: 0 jungle, 1 desert, 2
    // second desert. There is no range check, so callers pass 0 to 2.
    const Ref<PlatformPool>* start[] = {&pools.jungleStartPool, &pools.desertStartPool, &pools.desert2StartPool};
    const std::vector<Ref<PlatformPool>>* ordinary[] = {&pools.junglePoolArray, &pools.desertPoolArray,
                                                        &pools.desert2PoolArray};
    std::vector<PlatformPool*> out{start[trackType]->Get()};
    for (const auto& pool : *ordinary[trackType]) out.push_back(pool.Get());
    // The boss segment is shared by the three track types and so is tested with each of them.
    out.push_back(pools.bossPlatformPool.Get());
    return out;
}

// Counts the tagged trigger volumes at or below the segment. Solid colliders are left out because
// they do not raise OnTriggerEnter, and the result is later compared with what the runner counted
// there.
int Marks(const Platform& platform, std::string_view tag) {
    std::vector<Collider*> colliders;
    platform.GetComponentsInChildren(colliders);
    return static_cast<int>(std::count_if(colliders.begin(), colliders.end(), [&](Collider* c) {
        return c->isTrigger() && c->gameObject()->CompareTag(tag);
    }));
}

bool Contains(const std::vector<Ref<ObstaclePool>>& pools, const TypedPool* pool) {
    return std::any_of(pools.begin(), pools.end(), [&](const Ref<ObstaclePool>& p) { return p.Get() == pool; });
}

// Whether the pool is one the registry may pick for a spot of this type on this kind.
bool ServesType(const PoolManager& pools, ObstacleType type, int kind, const TypedPool* pool) {
    // Enemy pools are kept per kind of platform, so the kind picks the entry in platformsObsArray.
    // TNT has one pool for all kinds, and the remaining types share the static pools.
    switch (type) {
        case ObstacleType::TNTObstacle: return pools.tntObsPool.Get() == pool;
        case ObstacleType::SmallEnemyObs: return Contains(pools.platformsObsArray[static_cast<size_t>(kind)].smallEnemyPoolArray, pool);
        case ObstacleType::BigEnemyObs: return Contains(pools.platformsObsArray[static_cast<size_t>(kind)].bigEnemyPoolArray, pool);
        default: return Contains(pools.staticObsPoolArray, pool);
    }
}

class TrackTypeTemplates : public testing::TestWithParam<int> {};

TEST_P(TrackTypeTemplates, EverySpotGetsWhatItsTypeAsksFor) {
    TrackWorld world;
    PoolManager& pools = *world.pools();
    GameObject* anchor = GameObject::Create("Anchor");
    // Each template is laid here in turn, far from the world's own start pad.
    anchor->transform()->SetPosition({0, 0, 5000});
    std::set<ObstacleType> kinds;
    for (PlatformPool* pool : TemplatesOf(pools, GetParam())) {
        Platform* segment = pool->GetInstance({});
        ASSERT_NE(segment, nullptr);
        const std::string name = segment->gameObject()->name();
        // The second argument stands in for the random roll: spots with a chance of at least 0.5
        // are filled and those below stay empty. With a spot of 0.4 and one of 0.5, just the
        // latter gets an obstacle.
        segment->InitPlatform(anchor->transform(), 0.5f);
        size_t filled = 0;
        for (const Ref<ObstaclePos>& spot : segment->obstacleSpots()) {
            const auto& placed = segment->obstacles();
            // Empty spots leave no entry in the list of obstacles, so indexes do not line up and
            // each obstacle is matched to its spot by position.
            auto at = std::find_if(placed.begin(), placed.end(), [&](const Platform::Placed& p) {
                return Math::Distance(p.object->transform()->position(), spot->transform()->position()) < 1e-3f;
            });
            if (spot->spawnChance < 0.5f) {
                EXPECT_EQ(at, placed.end()) << name << ": a spot of chance " << spot->spawnChance << " was filled";
                continue;
            }
            ++filled;
            kinds.insert(spot->thisType);
            ASSERT_NE(at, placed.end()) << name << ": a spot of chance " << spot->spawnChance << " stayed empty";
            EXPECT_EQ(at->type, spot->thisType);
            EXPECT_TRUE(ServesType(pools, spot->thisType, segment->platformType, at->pool.Get()))
                << name << ": a " << static_cast<int>(spot->thisType) << " spot got " << at->pool->gameObject()->name();
            // Its rotation is the spot's until the obstacle turns itself on spawn (props may).
        }
        // The loop looks only at spots; comparing the totals also catches an obstacle that stands
        // at none of them.
        EXPECT_EQ(segment->obstacles().size(), filled) << name;
        // Coin groups, unlike obstacles, run parallel to their spots. The loop below indexes both
        // lists with i, so a difference in size has to end the test here.
        ASSERT_EQ(segment->coinGroups().size(), segment->coinSpots().size()) << name;
        for (size_t i = 0; i < segment->coinSpots().size(); ++i) {
            // The smallest group has 2 coins, so a spot that allows fewer still gets one of 2.
            const int most = std::max(segment->coinSpots()[i]->maxCoins, 2);
            const std::string groupPool = segment->coinGroups()[i].pool->gameObject()->name();
            // The size is found backwards, by asking which of the sizes 2 to 7 maps to the group's
            // pool. If none does it stays 0, which fails the check below.
            int coins = 0;
            for (int n = 2; n <= 7; ++n)
                if (pools.CoinGroupPoolOf(n) == segment->coinGroups()[i].pool.Get()) coins = n;
            EXPECT_TRUE(coins >= 2 && coins <= most) << name << ": " << groupPool << " on a spot of " << most;
            const Transform& group = *segment->coinGroups()[i].object->transform();
            EXPECT_LT(Math::Distance(group.position(), segment->coinSpots()[i]->transform()->position()), 1e-3f);
            EXPECT_LT(Math::Angle(group.rotation(), segment->coinSpots()[i]->transform()->rotation()), 0.01f);
        }
        for (const auto& blocker : segment->bulletBlockers()) EXPECT_TRUE(blocker->gameObject()->activeSelf()) << name;
        // Handed back before the next template is laid at the same anchor, and so that AllBackOnce
        // can hold after the loop.
        segment->ReleasePlatform();
    }
    EXPECT_TRUE(world.AllBackOnce());
    if (GetParam() == 0) {
        // Across a track type, the spots ask for every kind of obstacle.
        EXPECT_EQ(kinds.size(), 5u);
    }
}

TEST_P(TrackTypeTemplates, ARunnerCrossesEveryTemplateJumpingAndSlidingWhereAsked) {
    TrackWorld world;
    PoolManager& pools = *world.pools();
    PlatformSpawner* spawner = world.spawner();
    // The templates laid in a row after the start pad, instead of at random.
    std::vector<Platform*> row;
    // The row starts at the end of the world's own start pad, and each segment is then joined to
    // the end pivot of the one before.
    Transform* end = spawner->startPlatform->EndPivotPos();
    int jumpMarks = 0;
    int slideMarks = 0;
    for (PlatformPool* pool : TemplatesOf(pools, GetParam())) {
        Platform* segment = pool->GetInstance({});
        segment->InitPlatform(end, 0.5f);
        end = segment->EndPivotPos();
        // Counted after InitPlatform, so volumes on anything it placed below the segment are
        // included.
        jumpMarks += Marks(*segment, "JumpObstacle");
        slideMarks += Marks(*segment, "SlideObstacle");
        row.push_back(segment);
    }
    // Without any marks the comparisons at the end would pass as 0 equals 0 and prove nothing.
    EXPECT_GT(jumpMarks, 0);
    EXPECT_GT(slideMarks, 0);

    // The soldier's own capsule and locomotion, as his template (tuning included) sets them.
    std::vector<std::string> errors;
    // This is the shared template itself, not an instance, so it is only read from.
    const GameObject* soldier = world.game().engine().scenes().prefabs().Get("player/soldier", errors);
    ASSERT_NE(soldier, nullptr);
    const auto* soldierCapsule = soldier->GetComponent<CapsuleCollider>();
    const auto* soldierLegs = soldier->GetComponent<CharacterLocomotion>();
    ASSERT_TRUE(soldierCapsule && soldierLegs);
    GameObject* runner = GameObject::Create("Runner");
    // Layers decide what collides with what, so the runner takes the soldier's.
    runner->SetLayer(soldier->layer());
    auto* capsule = runner->AddComponent<CapsuleCollider>();
    capsule->SetRadius(soldierCapsule->radius());
    capsule->SetHeight(soldierCapsule->height());
    capsule->SetCenter(soldierCapsule->center());
    auto* locomotion = runner->AddComponent<CharacterLocomotion>();
    locomotion->speed = soldierLegs->speed;
    locomotion->jumpHeight = soldierLegs->jumpHeight;
    locomotion->gravity = soldierLegs->gravity;
    locomotion->stepOffset = soldierLegs->stepOffset;
    locomotion->slopeLimit = soldierLegs->slopeLimit;
    locomotion->skinWidth = soldierLegs->skinWidth;
    locomotion->slideDuration = soldierLegs->slideDuration;
    locomotion->slideHeight = soldierLegs->slideHeight;
    locomotion->slideCenter = soldierLegs->slideCenter;
    locomotion->slideSpeedMultiplier = soldierLegs->slideSpeedMultiplier;
    auto* volumes = runner->AddComponent<TrackRunner>();
    runner->transform()->SetPosition({0, 0.05f, 2});
    locomotion->SetForwardMotion(true);

    // Stops 2 units short of the last end pivot, so the runner does not run off the row. The last
    // segment's end trigger must still be met by then.
    const float goal = end->position().z - 2;
    float lastZ = runner->transform()->position().z;
    int stalledChecks = 0;
    // A second at a time; less than 0.4 of his speed in one check is a stall.
    for (int second = 0; second < 60 && runner->transform()->position().z < goal; ++second) {
        // Runs at most 45 steps and ends early once the goal is reached.
        world.game().StepUntil([&] { return runner->transform()->position().z >= goal; }, 45);
        const Vector3 at = runner->transform()->position();
        ASSERT_GT(at.y, -0.5f) << "fell through the track at z " << at.z;
        // The check that reaches the goal may have been cut short, so it is never a stall. At a
        // speed of 10, for example, a full check must gain at least 4 units.
        if (at.z - lastZ < 0.4f * locomotion->speed && at.z < goal) ++stalledChecks;
        EXPECT_LT(std::abs(at.x), 0.2f) << "pushed off the lane at z " << at.z;
        lastZ = at.z;
    }
    EXPECT_EQ(stalledChecks, 0) << "stood still at z " << lastZ;
    EXPECT_GE(runner->transform()->position().z, goal);
    // Equality works both ways: a refused jump gives too few, and a volume entered twice gives too
    // many.
    EXPECT_EQ(volumes->jumps, jumpMarks);
    EXPECT_EQ(volumes->slides, slideMarks);
    EXPECT_EQ(volumes->endTriggers, static_cast<int>(row.size()));
    for (Platform* segment : row) segment->ReleasePlatform();
}

INSTANTIATE_TEST_SUITE_P(TrackTypes, TrackTypeTemplates, testing::Values(0, 1, 2));

}  // namespace
}  // namespace brakmoor
