// Transforms, the maths helpers and the random source.

#include "engine/core/random.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brakmoor {
namespace {

// Checks transform arithmetic, Euler and quaternion helpers, stepping and smoothing functions and
// the random source against values worked out by hand. The transform tests build a GameHarness
// before creating any game object; the maths and random tests call static functions without one.
// Vectors are compared axis by axis here with non-fatal expectations, so one wrong vector can
// report up to three failures. The random test seeds the shared generator before drawing from it,
// which makes its sequence repeatable.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Transform, WorldAndLocalPointsRoundTrip) {
    GameHarness game;
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child", parent->transform());
    // The parent's scale stretches this offset to 2, its turn sends it along +x, and its position
    // adds 10, giving x = 12.
    child->transform()->SetLocalPosition({0, 0, 1});
    // Turned 90 degrees about y, forward (+z) becomes +x.
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(parent->transform()->forward(), {1, 0, 0});
    ExpectNear(parent->transform()->right(), {0, 0, -1});
    const Vector3 world(3, 4, 5);
    // The two conversions must cancel exactly, scale included: the inverse has to divide by the 2
    // that the forward direction multiplies by.
    ExpectNear(parent->transform()->TransformPoint(parent->transform()->InverseTransformPoint(world)), world);
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalValues) {
    GameHarness game;
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({0, 5, 0});
    GameObject* stays = GameObject::Create("stays");
    stays->transform()->SetPosition({1, 1, 1});
    // With true the world pose is kept, so the local y must absorb the parent's height: 1 - 5 =
    // -4.
    stays->transform()->SetParent(parent->transform(), true);
    ExpectNear(stays->transform()->position(), {1, 1, 1});
    ExpectNear(stays->transform()->localPosition(), {1, -4, 1});
    GameObject* keeps = GameObject::Create("keeps");
    keeps->transform()->SetPosition({1, 1, 1});
    // With false the local values (1, 1, 1) are kept and the object moves in the world: y becomes
    // 1 + 5 = 6.
    keeps->transform()->SetParent(parent->transform(), false);
    ExpectNear(keeps->transform()->position(), {1, 6, 1});
    EXPECT_EQ(parent->transform()->childCount(), 2);
    EXPECT_EQ(parent->transform()->GetChild(1), keeps->transform());
    EXPECT_EQ(parent->transform()->Find("keeps"), keeps->transform());
    // Without a second argument the world pose is kept. Keeping the local values instead would
    // drop y from 6 to 1.
    keeps->transform()->SetParent(nullptr);
    EXPECT_EQ(parent->transform()->childCount(), 1);
    ExpectNear(keeps->transform()->position(), {1, 6, 1});
}

TEST(Transform, LookAtAndRotate) {
    GameHarness game;
    Transform* t = GameObject::Create("looker")->transform();
    t->LookAt(Vector3(0, 0, -10));
    ExpectNear(t->forward(), {0, 0, -1});
    // Starts the next turn from +z again; LookAt has left forward pointing along -z.
    t->SetRotation(Math::Identity());
    t->Rotate(Vector3(0, 1, 0), 90.0f, Transform::Space::World);
    ExpectNear(t->forward(), {1, 0, 0});
    t->Rotate(Vector3(0, 0, 90));  // about its own forward (+x now): up turns to world +z
    ExpectNear(t->up(), {0, 0, 1});
    ExpectNear(t->forward(), {1, 0, 0});
}

struct EulerCase {
    Vector3 degrees;
};
void PrintTo(const EulerCase& c, std::ostream* os) { *os << c.degrees.x << "," << c.degrees.y << "," << c.degrees.z; }

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, EulerAnglesInvertEuler) {
    const Quaternion q = Math::Euler(GetParam().degrees);
    // Rotations are compared, not angle triples, because one rotation has several triples: 200 and
    // -160 degrees about y are the same turn.
    const Quaternion back = Math::Euler(Math::EulerAngles(q));
    EXPECT_LT(Math::Angle(q, back), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}}, EulerCase{{30, 0, 0}}, EulerCase{{0, 45, 0}},
                                           EulerCase{{0, 0, 60}}, EulerCase{{10, 20, 30}}, EulerCase{{89, 10, 0}},
                                           EulerCase{{-30, 200, 15}}, EulerCase{{90, 0, 0}}));

TEST(MathHelpers, MoveTowardsSmoothDampAndAngles) {
    EXPECT_FLOAT_EQ(Math::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // Only 1 is left to go and the step is 3, so the result stops at the target instead of
    // overshooting to 12.
    EXPECT_FLOAT_EQ(Math::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    ExpectNear(Math::MoveTowards(Vector3(0), Vector3(0, 0, 10), 4.0f), {0, 0, 4});
    EXPECT_NEAR(Math::Angle(Vector3(1, 0, 0), Vector3(0, 1, 0)), 90.0f, 1e-4f);
    EXPECT_NEAR(Math::Angle(Math::Identity(), Math::Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(Math::Angle(Math::RotateTowards(Math::Identity(), Math::Euler(0, 90, 0), 30.0f), Math::Identity()),
                30.0f, 1e-3f);
    // The difference takes the short way across zero: +20, not -340.
    EXPECT_NEAR(Math::DeltaAngle(350.0f, 10.0f), 20.0f, 1e-4f);

    float velocity = 0;
    float value = 0;
    // 200 steps of 1/45 s are about 4.4 s, nearly 15 smoothing times, so the value has settled.
    // The velocity is carried from call to call by reference.
    for (int i = 0; i < 200; ++i) value = Math::SmoothDamp(value, 10.0f, velocity, 0.3f, 1000.0f, 1.0f / 45.0f);
    EXPECT_NEAR(value, 10.0f, 1e-2f);
    // Clears the speed left by the run above, so the single step below starts from rest.
    velocity = 0;
    // At most 5 units per second for 0.1 s allows a move of 0.5, however far away the target is.
    value = Math::SmoothDamp(0.0f, 100.0f, velocity, 1.0f, 5.0f, 0.1f);
    EXPECT_LE(value, 0.5f + 1e-4f) << "max speed limits one step";
}

TEST(RandomSource, RangesAndReproducibility) {
    Random::InitState(7);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::value());
    // The same seed restarts the same sequence, so the values must match exactly, without a
    // tolerance.
    Random::InitState(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::value(), first[static_cast<size_t>(i)]);

    bool sawTop = false;
    for (int i = 0; i < 10000; ++i) {
        const int n = Random::Range(2, 5);
        EXPECT_GE(n, 2);
        EXPECT_LT(n, 5) << "the top of an integer range is exclusive";
        const float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        // The bounds above would also pass if 4 never came up; this proves that the highest
        // allowed integer is reached.
        sawTop = sawTop || n == 4;
        const Vector2 p = Random::insideUnitCircle();
        EXPECT_LE(glm::length(p), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawTop);
    // An empty integer range returns its lower bound.
    EXPECT_EQ(Random::Range(3, 3), 3);
}

}  // namespace
}  // namespace brakmoor
