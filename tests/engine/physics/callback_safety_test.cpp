// Callbacks may deactivate, destroy or move anything, themselves included; no callback
// reaches an object that a callback before it in the same step destroyed or
// deactivated, and nothing dangles afterwards.

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

using namespace physics_test;

// Puts objects into trigger and collision callbacks that destroy, switch off or move things while
// the physics step is still handing out events, then checks who was told what. In the table-driven
// test an Actor on a sensor performs one of these actions on the first visitor, while Listeners
// write every enter and exit they hear into a shared log. The log is then searched from the
// Actor's own line onwards for calls that must or must not follow. The later tests cover pooling,
// switching colliders off and on, layer changes and body changes at run time.
enum class Action {
    DestroyOtherNow,
    DeactivateOther,
    DestroySelfNow,
    DeactivateSelf,
    DestroyOtherDeferred,
    DestroySelfDeferred,
    MoveOther
};

// Names the calls it hears into a shared log, which outlives the object.
class Listener : public Component {
    BRAKMOOR_REFLECT(Listener)
public:
    // Not owned and not checked for null, so it has to be set before the first step that can bring
    // a trigger event.
    std::vector<std::string>* log = nullptr;
    std::string self;
    void OnTriggerEnter(Collider& other) override { log->push_back(self + " enter " + other.gameObject()->name()); }
    void OnTriggerExit(Collider& other) override { log->push_back(self + " exit " + other.gameObject()->name()); }
};
BRAKMOOR_COMPONENT(Listener)

class Actor : public Component {
    // Acts on the first entry only and ignores later ones, so each run has exactly one point from
    // which the log is judged.
    BRAKMOOR_REFLECT(Actor)
public:
    Action action = Action::DestroyOtherNow;
    bool done = false;
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override {
        if (done) return;
        // Set before the action, since the action may destroy this component or lead to further
        // callbacks.
        done = true;
        GameObject* target = other.gameObject();
        // Written before the action because the target may be gone after it. The test looks for
        // this line to find where the forbidden and expected calls begin to count.
        log->push_back("act on " + target->name());
        switch (action) {
            case Action::DestroyOtherNow:
                Engine::Instance().world().DestroyNow(*target);
                break;
            case Action::DeactivateOther:
                target->SetActive(false);
                break;
            case Action::DestroySelfNow:
                Engine::Instance().world().DestroyNow(*gameObject());
                // This component goes with its object, so nothing after this call may touch a
                // member.
                break;
            case Action::DeactivateSelf:
                gameObject()->SetActive(false);
                break;
            case Action::DestroySelfDeferred:
                Destroy(gameObject());
                break;
            case Action::DestroyOtherDeferred:
                Destroy(target);
                break;
            case Action::MoveOther:
                // The sensor's box is 4 wide and reaches only 2 from the origin, so at x = 50 the
                // target is well outside. It is still alive and active, so both sides must hear an
                // exit.
                target->transform()->SetPosition({50, 0, 0});
                break;
        }
    }
};
BRAKMOOR_COMPONENT(Actor)

struct SafetyCase {
    const char* name;
    Action action;
    // Log lines that must not appear after "act on X1".
    std::vector<std::string> forbiddenAfter;
    // Log lines expected somewhere after the action (next steps included).
    std::vector<std::string> expected;
};

class CallbackSafety : public ::testing::TestWithParam<SafetyCase> {};

// Both lists are searched only after the "act on X1" line, and the order or number of the expected
// lines is not checked. No case names "Sensor enter X1", so whether the sensor's own Listener
// hears the entry being acted on is left open.
TEST_P(CallbackSafety, NoCrashAndNoCallbackToWhatIsGone) {
    const SafetyCase& c = GetParam();
    // Declared outside the inner block so that it outlives the harness and its objects: they hold
    // pointers to it, and the checks run after they are gone.
    std::vector<std::string> log;
    {
        GameHarness game;
        GameObject* sensor = MakeObject("Sensor", {0, 0, 0}, BodyKind::None);
        AddBox(sensor, Vector3(4.0f), true);
        auto* actor = sensor->AddComponent<Actor>();
        actor->action = c.action;
        actor->log = &log;
        auto* sensorListener = sensor->AddComponent<Listener>();
        sensorListener->log = &log;
        sensorListener->self = "Sensor";
        std::vector<GameObject*> visitors;
        // The visitors start at x = 20, 40 and 60, clear of the sensor, so the first two steps
        // bring no entries.
        for (int i = 1; i <= 3; ++i) {
            GameObject* visitor = MakeObject("X" + std::to_string(i), {20.0f * static_cast<float>(i), 0, 0},
                                             BodyKind::Kinematic);
            AddBox(visitor, Vector3(0.5f));
            auto* listener = visitor->AddComponent<Listener>();
            listener->log = &log;
            listener->self = visitor->name();
            visitors.push_back(visitor);
        }
        game.Step(2);
        // All three move in before the next step, so X2 and X3 enter along with X1 and their
        // events are still due when the Actor changes things.
        for (GameObject* visitor : visitors) visitor->transform()->SetPosition({0, 0, 0});
        game.Step(4);
        // Take the survivors out again: exits for what is still there.
        for (int i = 1; i <= 3; ++i) {
            // Looked up by name because the pointers in visitors may dangle after a destroying
            // action. Survivors go to x = 80, outside the sensor, to bring out the remaining
            // exits.
            if (GameObject* visitor = FindObject("X" + std::to_string(i))) visitor->transform()->SetPosition({80, 0, 0});
        }
        game.Step(4);
    }
    // Also requires X1 to be the visitor acted on. The Actor acts once, so if another came first
    // this line would be missing and the test would stop here.
    auto act = std::find(log.begin(), log.end(), "act on X1");
    ASSERT_NE(act, log.end());
    for (const std::string& line : c.forbiddenAfter) {
        EXPECT_EQ(std::find(act + 1, log.end(), line), log.end()) << line;
    }
    for (const std::string& line : c.expected) {
        EXPECT_NE(std::find(act + 1, log.end(), line), log.end()) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, CallbackSafety,
    ::testing::Values(
        SafetyCase{"DestroyOtherNow", Action::DestroyOtherNow, {"X1 enter Sensor", "Sensor exit X1"},
                   {"Sensor enter X2", "X2 enter Sensor", "Sensor exit X2", "X3 exit Sensor"}},
        SafetyCase{"DeactivateOther", Action::DeactivateOther, {"X1 enter Sensor", "Sensor exit X1", "X1 exit Sensor"},
                   {"Sensor enter X3", "X3 enter Sensor", "Sensor exit X3"}},
        SafetyCase{"DestroySelfNow", Action::DestroySelfNow,
                   {"X1 enter Sensor", "Sensor enter X2", "X2 enter Sensor", "X2 exit Sensor"}, {}},
        SafetyCase{"DeactivateSelf", Action::DeactivateSelf,
                   {"X1 enter Sensor", "Sensor enter X2", "X2 enter Sensor", "X2 exit Sensor"}, {}},
        // A deferred Destroy leaves the object until the end of the frame, but it hears nothing more.
        SafetyCase{"DestroyOtherDeferred", Action::DestroyOtherDeferred,
                   {"X1 enter Sensor", "Sensor exit X1", "X1 exit Sensor"}, {"Sensor enter X2", "Sensor exit X2"}},
        SafetyCase{"DestroySelfDeferred", Action::DestroySelfDeferred,
                   {"X1 enter Sensor", "Sensor enter X2", "X2 enter Sensor", "X2 exit Sensor"}, {}},
        SafetyCase{"MoveOther", Action::MoveOther, {}, {"Sensor exit X1", "X1 exit Sensor", "Sensor enter X3"}}),
    [](const ::testing::TestParamInfo<SafetyCase>& param) { return std::string(param.param.name); });

// A bullet that hands itself back to its pool from its own collision callback, and is
// fired again from there.
class PooledShot : public Component {
    BRAKMOOR_REFLECT(PooledShot)
public:
    int hits = 0;
    // Switches its own object off while the contact is still being reported. The test expects one
    // hit for each flight, so the same impact must not be reported again.
    void OnCollisionEnter(const Collision&) override {
        ++hits;
        gameObject()->SetActive(false);
    }
};
BRAKMOOR_COMPONENT(PooledShot)

TEST(CallbackSafety, ABulletReturnsItselfToItsPoolFromItsCallbackAndFliesAgain) {
    GameHarness game;
    GameObject* wall = MakeObject("Wall", {0, 0, 5}, BodyKind::None);
    AddBox(wall, {10, 10, 0.5f});
    GameObject* shot = MakeObject("Shot", {0, 0, 0}, BodyKind::Dynamic);
    AddSphere(shot, 0.1f);
    auto* body = shot->GetComponent<Rigidbody>();
    body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    auto* pooled = shot->AddComponent<PooledShot>();
    for (int round = 1; round <= 5; ++round) {
        // Moved back before it is switched on, so it returns at the start and not against the
        // wall. The velocity is set last, on the active body.
        shot->transform()->SetPosition({0, 0, 0});
        shot->SetActive(true);
        body->SetVelocity({0, 0, 40});
        ASSERT_TRUE(game.StepUntil([&] { return !shot->activeSelf(); }, 60)) << "round " << round;
        EXPECT_EQ(pooled->hits, round);
        EXPECT_LT(shot->transform()->position().z, 5.0f);
    }
}

// An exit is not promised for each enter: switching off the object or only its collider ends the
// overlap silently, and coming back counts as a new enter. The counts go 1, 2, 3 while exits stay
// at 0, so code that tracks who is inside a zone can't rely on exits alone.
TEST(CallbackSafety, DeactivatedObjectsGetNoExitAndEnterAgainWhenBack) {
    GameHarness game;
    GameObject* zone = MakeObject("Zone", {0, 0, 0}, BodyKind::None);
    AddBox(zone, Vector3(4.0f), true);
    auto* zoneLog = zone->AddComponent<EventRecorder>();
    GameObject* runner = MakeObject("Runner", {0, 0, 0}, BodyKind::Kinematic);
    AddCapsule(runner, 0.5f, 2.0f);
    game.Step(3);
    EXPECT_EQ(zoneLog->enters, 1);
    runner->SetActive(false);
    game.Step(3);
    EXPECT_EQ(zoneLog->exits, 0) << "a collider that leaves by deactivating hears no exit";
    runner->SetActive(true);
    game.Step(3);
    EXPECT_EQ(zoneLog->enters, 2);
    runner->GetComponent<CapsuleCollider>()->SetEnabled(false);
    game.Step(3);
    EXPECT_EQ(zoneLog->exits, 0);
    runner->GetComponent<CapsuleCollider>()->SetEnabled(true);
    game.Step(3);
    EXPECT_EQ(zoneLog->enters, 3);
}

// The two objects overlap throughout and only the runner's layer changes. Leaving the ignored pair
// of layers brings an enter, and returning to it brings an exit, unlike a collider that is
// switched off.
TEST(CallbackSafety, ALayerChangeTakesEffectAtTheNextStep) {
    GameHarness game;
    Physics::IgnoreLayerCollision(20, 21);
    GameObject* zone = MakeObject("Zone", {0, 0, 0}, BodyKind::None);
    zone->SetLayer(20);
    AddBox(zone, Vector3(4.0f), true);
    auto* zoneLog = zone->AddComponent<EventRecorder>();
    GameObject* runner = MakeObject("Runner", {0, 0, 0}, BodyKind::Kinematic);
    runner->SetLayer(21);
    AddSphere(runner, 0.5f);
    game.Step(3);
    EXPECT_EQ(zoneLog->enters, 0);
    runner->SetLayer(0);
    game.Step(2);
    EXPECT_EQ(zoneLog->enters, 1);
    runner->SetLayer(21);
    game.Step(2);
    EXPECT_EQ(zoneLog->exits, 1) << "a pair the matrix now excludes ends";
}

TEST(CallbackSafety, KinematicSwitchAndTriggerSwitchAtRunTime) {
    GameHarness game;
    GameObject* ground = MakeObject("Ground", {0, 0, 0}, BodyKind::None);
    AddBox(ground, {20, 1, 20});
    GameObject* coin = MakeObject("Coin", {0, 3, 0}, BodyKind::Kinematic, true);
    AddSphere(coin, 0.25f);
    game.Step(30);
    EXPECT_NEAR(coin->transform()->position().y, 3.0f, 1e-5f) << "kinematic: no gravity";
    coin->GetComponent<Rigidbody>()->SetIsKinematic(false);
    // The velocity is read before any step, so the switch to dynamic must take effect at once for
    // the impulse to count.
    coin->GetComponent<Rigidbody>()->AddForce({0, 2, 0}, ForceMode::Impulse);
    EXPECT_GT(coin->GetComponent<Rigidbody>()->velocity().y, 1.9f) << "the impulse lands on the fresh dynamic body";
    game.Step(120);
    // The ground is 1 thick and centred on 0, so its top is at 0.5; adding the coin's radius of
    // 0.25 gives a resting height of 0.75.
    EXPECT_NEAR(coin->transform()->position().y, 0.75f, 0.05f) << "fell and rests on the ground";
    // The coin is at rest on the ground when its only collider becomes a trigger. It must lose
    // that support and start to fall, although nothing else touches the body.
    coin->GetComponent<SphereCollider>()->SetIsTrigger(true);
    game.Step(60);
    EXPECT_LT(coin->transform()->position().y, 0.0f) << "a trigger body falls through";
}

}  // namespace
}  // namespace brakmoor
