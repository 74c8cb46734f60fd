// A shot's flight as the player sees it, one row per thing in its way: it is swept along
// its path each frame, deals its damage to the first thing it meets only (a blocker
// shields what stands behind it; a boss's hit area counts only in the boss fight, an
// obstacle's only outside one), shows the hit number at the point it struck, never
// passes through the thinnest wall however fast it flies, and goes back to its pool in
// the 101st frame after the shot whatever it met.

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/data/prefab_library.h"
#include "engine/physics/box_collider.h"
#include "game/core/settings/global_class.h"
#include "game/player/bullet.h"
#include "game/player/bullet_hit_win_ui.h"
#include "game/track/opponents/enemy_boss.h"
#include "game/track/opponents/obstacle.h"
#include "game/track/opponents/obstacle_hit_area.h"
#include "game/track/pools/bullet_pool.h"
#include "game/track/segments/bullet_blocker.h"
#include "tests/game/player/soldier_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brakmoor {
namespace {

enum class InTheWay { Nothing, Prop, BlockerBeforeProp, ThinWallBeforeProp, BossArea };

struct FlightCase {
    const char* name;
    InTheWay way;
    bool bossFight;      // the fight is on when the shot leaves
    float speedFactor;   // times the template's speed
    bool counts;         // the target takes the damage and a number shows
    bool spent;          // the shot met something
};

constexpr int64_t kDamage = 1000000000000;  // far above anything the soldier's own gun deals
constexpr const char* kText = "shot";
// Far to the soldier's side, so nothing of his is in the way.
const Vector3 kMuzzle{8, 1, 0};

class BulletFlight : public testing::TestWithParam<FlightCase> {
protected:
    void TearDown() override { GlobalClass::isBossFight = false; }

    GameObject* Make(std::string_view prefab, const Vector3& position) {
        std::vector<std::string> errors;
        GameObject* source = arena.game().engine().scenes().prefabs().Get(prefab, errors);
        EXPECT_NE(source, nullptr) << (errors.empty() ? std::string(prefab) : errors.front());
        GameObject* object = Instantiate(*source);
        object->transform()->SetPosition(position);
        return object;
    }
    void Wall(float z, float thickness, bool blocker) {
        GameObject* wall = GameObject::Create("Wall");
        wall->SetLayer(12);
        wall->transform()->SetPosition({kMuzzle.x, 1, z});
        wall->AddComponent<BoxCollider>()->SetSize({3, 3, thickness});
        if (blocker) wall->AddComponent<BulletBlocker>();
    }
    // Hit numbers out with the shot's text.
    std::vector<BulletHitWinUI*> Numbers() {
        std::vector<BulletHitWinUI*> all, ours;
        FindObjectsOfType(all);
        for (BulletHitWinUI* number : all) {
            if (number->shownText().find(kText) != std::string::npos) ours.push_back(number);
        }
        return ours;
    }

    SoldierArena arena;
};

TEST_P(BulletFlight, FirstHitOnlyAndBackInThe101stFrame) {
    const FlightCase& c = GetParam();
    Transform* muzzle = GameObject::Create("Muzzle")->transform();
    muzzle->SetPosition(kMuzzle);
    Obstacle* prop = nullptr;
    EnemyBoss* boss = nullptr;
    if (c.way == InTheWay::BossArea) {
        boss = &arena.AddBossArena();
        if (c.bossFight) {
            arena.StartRun();
            arena.player().maxHP = arena.player().hitPoints = 1000000;
            ASSERT_TRUE(arena.game().StepUntil([] { return GlobalClass::isBossFight; }, 400));
        }
        boss->hitPoints = kDamage * 1000;
        const Vector3 aim = boss->playerAimPos->position();
        muzzle->SetPosition(aim - Vector3(0, 0, 5));
        muzzle->LookAt(aim);
    } else if (c.way != InTheWay::Nothing) {
        prop = Make("opponents/prop_jungle", kMuzzle + Vector3(0, -1, 6))->GetComponent<Obstacle>();
        prop->OnSpawn(nullptr);
        prop->hitPoints = kDamage * 10;
        // Just before the prop: a sampled flight would step over so thin a wall.
        if (c.way == InTheWay::BlockerBeforeProp) Wall(3.3f, 0.2f, true);
        if (c.way == InTheWay::ThinWallBeforeProp) Wall(3.31f, 0.001f, false);
        GlobalClass::isBossFight = c.bossFight;
    }
    const int64_t before = boss ? boss->hitPoints : prop ? prop->hitPoints : 0;

    Bullet* bullet = arena.bullets().GetInstance(*muzzle);
    bullet->bulletSpeed *= c.speedFactor;
    bullet->Fire(kDamage, kText, true);
    int back = -1;
    Vector3 numberAt{0.0f};
    for (int frame = 1; frame <= 200 && back < 0; ++frame) {
        arena.game().Step(1);
        for (BulletHitWinUI* number : Numbers()) numberAt = number->target();
        if (!bullet->gameObject()->activeSelf()) back = frame;
    }
    EXPECT_EQ(back, 101);
    EXPECT_FALSE(bullet->isFlying());
    EXPECT_EQ(bullet->isSpent(), c.spent);
    // Only the soldier's own gun may have hurt the fighting boss besides the shot.
    const int64_t taken = before - (boss ? boss->hitPoints : prop ? prop->hitPoints : 0);
    if (c.counts) {
        EXPECT_GE(taken, kDamage / 2);
        EXPECT_LT(taken, kDamage * 100);
        EXPECT_NE(numberAt, Vector3(0.0f));
    } else {
        EXPECT_LT(taken, kDamage / 2);
        EXPECT_EQ(numberAt, Vector3(0.0f));
    }
    if (prop && c.counts) {
        // Where the shot struck: on the front of the prop's hit area, on the line of flight.
        ObstacleHitArea* area = prop->GetComponentInChildren<ObstacleHitArea>();
        ASSERT_NE(area, nullptr);
        EXPECT_NEAR(numberAt.x, kMuzzle.x, 0.1f);
        EXPECT_NEAR(numberAt.y, kMuzzle.y, 0.1f);
        EXPECT_LT(numberAt.z, area->transform()->position().z);
        EXPECT_GT(numberAt.z, kMuzzle.z + 3.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BulletFlight,
    testing::Values(FlightCase{"Nothing", InTheWay::Nothing, false, 1, false, false},
                    FlightCase{"Prop", InTheWay::Prop, false, 1, true, true},
                    FlightCase{"PropInABossFight", InTheWay::Prop, true, 1, false, true},
                    FlightCase{"BlockerShieldsTheProp", InTheWay::BlockerBeforeProp, false, 1, false, true},
                    FlightCase{"ThinnestWallAtTheTemplateSpeed", InTheWay::ThinWallBeforeProp, false, 1, false, true},
                    FlightCase{"ThinnestWallAtTenTimesIt", InTheWay::ThinWallBeforeProp, false, 10, false, true},
                    FlightCase{"BossAreaInTheFight", InTheWay::BossArea, true, 1, true, true},
                    FlightCase{"BossAreaBeforeTheFight", InTheWay::BossArea, false, 1, false, true}),
    [](const testing::TestParamInfo<FlightCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace brakmoor
