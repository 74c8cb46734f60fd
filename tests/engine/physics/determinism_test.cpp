// The same inputs give the same poses: one hash of every pose after 1,000 fixed steps,
// equal across fresh engines in the same process.

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/character_locomotion.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace brakmoor {
namespace {

using namespace physics_test;

// Plays one busy scene twice from scratch and compares a single hash of all object poses.
// RunScene() starts a fresh GameHarness, lets Build() fill it with tumbling pieces, circling
// movers, a bullet and a runner, steps it, and returns HashPoses(). Orbiter and Shooter drive
// their motion from their own per-step counters, not from a clock or random numbers, so equal step
// counts mean equal inputs. The hash must be taken while the harness is alive, since it reads the
// current engine's world.
class Orbiter : public Component {
    BRAKMOOR_REFLECT(Orbiter)
public:
    float phase = 0;
    void FixedUpdate() override {
        phase += 0.05f;
        // A circle of radius 3 around (0, 0.6, 6). At 0.05 radians a step one lap takes about 126
        // steps, so 1,000 steps make nearly 8 laps.
        transform()->SetPosition({std::cos(phase) * 3.0f, 0.6f, 6.0f + std::sin(phase) * 3.0f});
        transform()->SetRotation(Math::Euler(0, phase * 40.0f, 0));
    }
};
BRAKMOOR_COMPONENT(Orbiter)

class Shooter : public Component {
    BRAKMOOR_REFLECT(Shooter)
public:
    Ref<GameObject> bullet;
    int steps = 0;
    void FixedUpdate() override {
        // Fires on every 25th step, 40 times in 1,000. The counter goes up before the bullet is
        // checked, so it advances even without one.
        if (++steps % 25 != 0 || !bullet) return;
        // The same bullet is used for each shot: it is put back at the start and its velocity
        // replaced, with a sideways part that varies by step.
        bullet->transform()->SetPosition({0, 1, -5});
        bullet->GetComponent<Rigidbody>()->SetVelocity({std::sin(steps * 0.1f) * 20.0f, 0, 120});
    }
};
BRAKMOOR_COMPONENT(Shooter)

void Build() {
    GameObject* ground = MakeObject("Ground", {0, -0.5f, 10}, BodyKind::None);
    AddBox(ground, {30, 1, 40});
    GameObject* wall = MakeObject("Wall", {0, 2, 25}, BodyKind::None);
    AddBox(wall, {30, 4, 0.3f});
    // Six columns, four rows and three heights. Piece 23 has column 5, row 3 and height 2, which
    // puts it at (2.75, 4, 7.9).
    for (int i = 0; i < 24; ++i) {
        const float x = static_cast<float>(i % 6) - 2.5f;
        const float z = 4.0f + static_cast<float>(i / 6) * 1.3f;
        GameObject* piece = MakeObject("Piece" + std::to_string(i), {x * 1.1f, 2.0f + static_cast<float>(i % 3), z},
                                       BodyKind::Dynamic, true);
        piece->transform()->SetRotation(Math::Euler(static_cast<float>(i * 17), static_cast<float>(i * 31), 0));
        if (i % 2) {
            AddBox(piece, {0.8f, 0.5f, 0.6f});
        } else {
            AddSphere(piece, 0.35f);
        }
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* mover = MakeObject("Mover" + std::to_string(i), {0, 0.6f, 6}, BodyKind::Kinematic);
        AddBox(mover, {1, 1, 1});
        // All movers are created at one spot. Phases 2.1 apart, about a third of a circle, spread
        // them out on the first fixed step.
        mover->AddComponent<Orbiter>()->phase = static_cast<float>(i) * 2.1f;
    }
    GameObject* bullet = MakeObject("Bullet", {0, 1, -5}, BodyKind::Dynamic);
    AddSphere(bullet, 0.05f);
    // At 120 units a second even a 1/60 s step covers 2 units, far more than the wall's 0.3
    // thickness, so checking only end positions could miss the wall.
    bullet->GetComponent<Rigidbody>()->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    GameObject* gun = GameObject::Create("Gun");
    gun->AddComponent<Shooter>()->bullet = bullet;
    GameObject* runner = GameObject::Create("Runner");
    runner->transform()->SetPosition({-10, 0.05f, -5});
    AddCapsule(runner, 0.4f, 1.8f)->SetCenter({0, 0.9f, 0});
    runner->AddComponent<CharacterLocomotion>()->SetMoveDirection({0.3f, 0, 1});
}

uint64_t HashPoses() {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](float value) {
        // Hashes the float's bits, so a difference in the last bit shows. Shifting the bytes out
        // low to high keeps the result independent of the machine's byte order.
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    // Each byte is mixed into the running value, so the order of objects counts as well as their
    // poses.
    for (const auto& object : Engine::Instance().world().objects()) {
        if (!object) continue;
        const Vector3 p = object->transform()->position();
        const Quaternion q = object->transform()->rotation();
        for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(v);
    }
    return hash;
}

uint64_t RunScene(int steps, int64_t* stepsDone = nullptr) {
    GameHarness game;
    Build();
    while (Engine::Instance().time().fixedStepCount < steps) game.Step();
    // One Step() may run several fixed steps and end past the target, so the caller gets the real
    // count.
    if (stepsDone) *stepsDone = Engine::Instance().time().fixedStepCount;
    return HashPoses();
}

TEST(Determinism, SamePosesAfterAThousandStepsInFreshEngines) {
    int64_t firstSteps = 0, secondSteps = 0;
    const uint64_t first = RunScene(1000, &firstSteps);
    const uint64_t second = RunScene(1000, &secondSteps);
    // The hashes can be compared only if both runs made the same number of fixed steps.
    ASSERT_EQ(firstSteps, secondSteps);
    EXPECT_EQ(first, second);
    // With 0 steps the loop doesn't run and the starting poses are hashed. This rules out two
    // equal hashes of a scene that stood still.
    EXPECT_NE(first, RunScene(0)) << "the scene moved";
}

}  // namespace
}  // namespace brakmoor
