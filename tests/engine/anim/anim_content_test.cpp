// The shipped controllers, clips and rigs: they load, every state reports the hash of its
// name, they know the triggers the game fires, and the events the game waits for come
// exactly when and as often as it needs them.

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/data/prefab_library.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace brakmoor {
namespace {

// Checks the shipped animation data by running it in the real engine. The file suites load every
// controller and clip found on disk and look up the triggers the game relies on; the rig tests
// instantiate prefabs, fire triggers, step frames and then compare states and event counts. This
// component does the counting: it is added to the same object as the Animator, and each of its
// methods bumps one counter when the animation event of that name arrives. A test sets its
// triggers first, then steps, then reads, since triggers take effect as frames are stepped.
class GameEvents : public Component {
    BRAKMOOR_REFLECT(GameEvents)
public:
    int swordStrikes = 0;
    int putAways = 0;
    int blows = 0;
    void OnSwordAttack() { ++swordStrikes; }
    void HideGunSwordComplete() { ++putAways; }
    void AttackTrigger() { ++blows; }
};
BRAKMOOR_COMPONENT(GameEvents, BRAKMOOR_METHOD(OnSwordAttack), BRAKMOOR_METHOD(HideGunSwordComplete), BRAKMOOR_METHOD(AttackTrigger));

// Returns paths relative to the asset root with forward slashes, the form that AssetLibrary::Load
// is given here. A missing folder makes the directory iterator throw.
std::vector<std::string> DataFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TestAssetRoot() + "/" + folder)) {
        if (entry.path().extension() == ".json") {
            files.push_back(std::filesystem::relative(entry.path(), TestAssetRoot()).generic_string());
        }
    }
    // Directory iteration has no specified order; sorting keeps the order of the test cases the
    // same on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so
// "animators/boss.json" becomes "animators_boss_json". Names must also be unique within a suite:
// two paths that differ only in punctuation would collide.
std::string TestName(const std::string& path) {
    std::string name = path;
    for (char& c : name) {
        // The cast matters: std::isalnum is undefined for negative values, which a plain char can
        // hold for non-ASCII bytes.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

class ControllerFileTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ControllerFileTest, EveryStateReportsTheHashOfItsName) {
    GameHarness game;
    std::string error;
    auto controller = AssetLibrary::Load<AnimatorController>(GetParam(), error);
    ASSERT_TRUE(controller) << error;
    GameObject* object = GameObject::Create("Rig");
    auto* animator = object->AddComponent<Animator>();
    animator->SetRuntimeController(Asset<AnimatorController>(controller, GetParam()));
    for (size_t layer = 0; layer < controller->layers.size(); ++layer) {
        for (const AnimatorStateDef& state : controller->layers[layer].states) {
            // One animator runs through all the states of all the layers, so each Play has to
            // displace whatever the state before it left running. The single frame lets the new
            // state become the current one before it is read.
            animator->Play(state.name, static_cast<int>(layer));
            game.Step(1);
            const AnimatorStateInfo info = animator->GetCurrentStateInfo(static_cast<int>(layer));
            // The short hash covers the bare state name, while IsName must accept both the bare
            // name and the form "Layer.State".
            EXPECT_EQ(info.shortNameHash, Animator::StringToHash(state.name)) << state.name;
            EXPECT_TRUE(info.IsName(state.name)) << state.name;
            EXPECT_TRUE(info.IsName(controller->layers[layer].name + "." + state.name)) << state.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Data, ControllerFileTest, ::testing::ValuesIn(DataFiles("animators")),
                         [](const auto& param) { return TestName(param.param); });

class ClipFileTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ClipFileTest, Loads) {
    GameHarness game;
    std::string error;
    EXPECT_TRUE(AssetLibrary::Load<AnimationClip>(GetParam(), error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Data, ClipFileTest, ::testing::ValuesIn(DataFiles("animations")),
                         [](const auto& param) { return TestName(param.param); });

struct TriggerList {
    const char* controller;
    std::vector<const char*> triggers;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the controller path for a
// failing case instead of the raw bytes of the struct.
void PrintTo(const TriggerList& value, std::ostream* out) { *out << value.controller; }

class GameTriggerTest : public ::testing::TestWithParam<TriggerList> {};

TEST_P(GameTriggerTest, ControllerKnowsTheTriggersTheGameFires) {
    GameHarness game;
    std::string error;
    auto controller = AssetLibrary::Load<AnimatorController>(GetParam().controller, error);
    ASSERT_TRUE(controller) << error;
    for (const char* trigger : GetParam().triggers) {
        const int index = controller->FindParameter(Animator::StringToHash(trigger));
        // A negative index means that the name is unknown. The assertion has to stop the test
        // here, because the index is used on the parameter array next.
        ASSERT_GE(index, 0) << trigger;
        EXPECT_EQ(controller->parameters[static_cast<size_t>(index)].type, AnimatorParameterType::Trigger) << trigger;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Game, GameTriggerTest,
    ::testing::Values(TriggerList{"animators/soldier.json",
                                  {"ShowSword", "ShowGun", "SwordAttack", "GunAttack", "AKAttack", "MiniGunAttack",
                                   "HideSword", "HideGun", "Death", "Sliding"}},
                      TriggerList{"animators/soldier_menu.json",
                                  {"KneelStart", "KneelEnd", "EnergyIdle", "TiredAction1", "TiredAction2",
                                   "EnergyAction1", "EnergyAction2"}},
                      TriggerList{"animators/enemy.json", {"Idle", "Walk", "Attack", "Die"}},
                      TriggerList{"animators/boss.json", {"Attack"}}),
    [](const auto& param) { return TestName(param.param.controller); });

// The parameter is the frame time in seconds. Each test runs at a normal frame rate and at very
// long frames, where one step can pass over whole states and the events in them must still come
// exactly as often.
class RigTest : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override {
        game_ = std::make_unique<GameHarness>(GameHarness::Options{.frameTime = GetParam()});
        // Raised above the longest frame time in use, 1 s, so that the cap on the delta does not
        // shorten the long frames these tests are about.
        game_->engine().time().maximumDeltaTime = 2.0f;
    }

    // Instantiates the prefab and attaches a fresh event counter to the copy, leaving the prefab
    // as it was. Returns null after a recorded failure if the prefab is missing, so callers assert
    // on the result. A second call in one test would point events_ at the newer rig.
    Animator* Spawn(const char* prefab) {
        std::vector<std::string> errors;
        GameObject* rig = SceneManager::Instance().prefabs().Get(prefab, errors);
        EXPECT_TRUE(rig) << (errors.empty() ? "" : errors.front());
        if (!rig) return nullptr;
        GameObject* object = Instantiate(*rig);
        events_ = object->AddComponent<GameEvents>();
        return object->GetComponent<Animator>();
    }

    // Steps until the layer-0 state is name, for at most seconds of game time.
    bool StepUntilState(Animator* animator, const char* name, double seconds = 3) {
        // The limit is in frames: 3 s at 0.25 s a frame gives 12 + 1 = 13 steps.
        return game_->StepUntil([&] { return animator->GetCurrentStateInfo(0).IsName(name); },
                                static_cast<int>(std::ceil(seconds / GetParam())) + 1);
    }
    // One frame more than the time: a state reached at the end of a long frame is left in the next.
    void StepSeconds(double seconds) { game_->Step(static_cast<int>(std::ceil(seconds / GetParam())) + 1); }

    std::unique_ptr<GameHarness> game_;
    // Not owned: the component belongs to the spawned object. Null until Spawn succeeds.
    GameEvents* events_ = nullptr;
};

TEST_P(RigTest, SoldierSwordSwingStrikesOnceAndPutAwayCompletesOnce) {
    Animator* soldier = Spawn("rigs/soldier");
    ASSERT_TRUE(soldier);
    soldier->SetTrigger("ShowSword");
    StepSeconds(1.0);
    soldier->SetTrigger("SwordAttack");
    // Only the short frame time can be sure to observe the swing itself; a long frame may enter
    // the state and leave it again between two reads.
    if (GetParam() < 0.1) {
        ASSERT_TRUE(StepUntilState(soldier, "SwordAttack"));
        EXPECT_EQ(soldier->GetCurrentStateInfo(0).shortNameHash, Animator::StringToHash("SwordAttack"));
    }
    StepSeconds(1.0);
    // Exactly one, whether the swing was spread over many frames or passed in a single one.
    EXPECT_EQ(events_->swordStrikes, 1);
    EXPECT_TRUE(soldier->GetCurrentStateInfo(0).IsName("SwordReady"));
    soldier->SetTrigger("HideSword");
    StepSeconds(1.5);
    EXPECT_EQ(events_->putAways, 1);
    EXPECT_TRUE(soldier->GetCurrentStateInfo(0).IsName("RunArms"));
}

TEST_P(RigTest, SoldierGunShotsAndPutAway) {
    Animator* soldier = Spawn("rigs/soldier");
    ASSERT_TRUE(soldier);
    soldier->SetTrigger("ShowGun");
    StepSeconds(1.0);
    EXPECT_TRUE(soldier->GetCurrentStateInfo(1).IsName("Stand"));
    for (const char* shot : {"GunAttack", "AKAttack", "MiniGunAttack"}) {
        soldier->SetTrigger(shot);
        game_->Step(1);
        // After one short frame the shot may still be blending in, so it counts as the next state
        // or as the current one. At long frames it may be over already, and the last operand lets
        // the check pass.
        EXPECT_TRUE(soldier->GetCurrentStateInfo(0).IsName(shot) || soldier->GetNextStateInfo(0).IsName(shot) ||
                    GetParam() > 0.1)
            << shot;
        StepSeconds(0.5);
    }
    // None of the three shots may send the put-away event; otherwise the count of 1 after
    // "HideGun" would prove nothing.
    EXPECT_EQ(events_->putAways, 0);
    soldier->SetTrigger("HideGun");
    StepSeconds(1.5);
    EXPECT_EQ(events_->putAways, 1);
    EXPECT_TRUE(soldier->GetCurrentStateInfo(1).IsName("Run"));
}

TEST_P(RigTest, SoldierDeathIsFinalEvenWithATriggerPending) {
    Animator* soldier = Spawn("rigs/soldier");
    ASSERT_TRUE(soldier);
    soldier->SetTrigger("Death");
    // Both triggers are pending in the same frame. Whichever layer sees "ShowGun", both must end
    // in their death states and stay there.
    soldier->SetTrigger("ShowGun");
    StepSeconds(3.0);
    EXPECT_TRUE(soldier->GetCurrentStateInfo(0).IsName("Death"));
    EXPECT_TRUE(soldier->GetCurrentStateInfo(1).IsName("LegsDeath"));
}

TEST_P(RigTest, EnemyStrikesOncePerAttackAndNeverWhenDead) {
    Animator* enemy = Spawn("rigs/enemy");
    ASSERT_TRUE(enemy);
    enemy->SetTrigger("Idle");  // the game sets both in the frame the soldier comes in reach
    enemy->SetTrigger("Attack");
    StepSeconds(1.5);
    EXPECT_EQ(events_->blows, 1);
    EXPECT_TRUE(enemy->GetCurrentStateInfo(0).IsName("Alert"));
    enemy->SetTrigger("Attack");
    // Attack and death compete in the same frame. The second blow may or may not land before the
    // enemy dies, which is why the total is only bounded by 2.
    enemy->SetTrigger("Die");
    StepSeconds(2.0);
    EXPECT_TRUE(enemy->GetCurrentStateInfo(0).IsName("Death"));
    EXPECT_LE(events_->blows, 2);
    // Taken once the enemy is in "Death", so that the comparison below isolates the last trigger,
    // whatever the race above gave.
    const int before = events_->blows;
    enemy->SetTrigger("Attack");
    StepSeconds(2.0);
    EXPECT_EQ(events_->blows, before);
}

TEST_P(RigTest, BossAttackLandsTwoBlows) {
    Animator* boss = Spawn("rigs/boss");
    ASSERT_TRUE(boss);
    for (int attack = 1; attack <= 3; ++attack) {
        boss->SetTrigger("Attack");
        StepSeconds(2.5);
        // The counter is never reset, so the totals run 2, 4, 6. A blow that is lost or doubled in
        // one attack shows up in that round.
        EXPECT_EQ(events_->blows, 2 * attack);
        EXPECT_TRUE(boss->GetCurrentStateInfo(0).IsName("Idle"));
    }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, RigTest, ::testing::Values(1.0 / 45.0, 0.25, 1.0),
                         [](const auto& param) {
                             // Chosen by range, not by exact comparison of doubles: 1/45 is below
                             // 0.1, 0.25 is below 0.5, and 1.0 takes the last name.
                             return param.param < 0.1 ? std::string("Frame45th")
                                                      : (param.param < 0.5 ? "QuarterSecond" : "OneSecond");
                         });

TEST(SoldierRig, SwingsEveryHalfSecondAreNeverSkipped) {
    // The game swings every 0.5 s unless layer 0 still plays "SwordAttack".
    GameHarness game;
    std::vector<std::string> errors;
    GameObject* soldier = Instantiate(*SceneManager::Instance().prefabs().Get("rigs/soldier", errors));
    auto* events = soldier->AddComponent<GameEvents>();
    auto* animator = soldier->GetComponent<Animator>();
    animator->SetTrigger("ShowSword");
    // 30 frames are about 0.67 s, time for the sword to be drawn before the first swing is asked
    // for.
    game.Step(30);
    int skipped = 0;
    for (int swing = 0; swing < 10; ++swing) {
        // A swing that is still current here would make the game drop the next one, so each must
        // strike and leave the state within 23 frames.
        if (animator->GetCurrentStateInfo(0).shortNameHash == Animator::StringToHash("SwordAttack")) {
            ++skipped;
        } else {
            animator->SetTrigger("SwordAttack");
        }
        game.Step(23);  // 0.5 s at 45 frames a second, rounded up
    }
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(events->swordStrikes, 10);
}

TEST(EnemyRig, StrikesEveryHalfSecondWhileInReach) {
    // The game fires "Attack" every attackRate (0.5 s by default) while the soldier is in reach.
    GameHarness game;
    std::vector<std::string> errors;
    GameObject* enemy = Instantiate(*SceneManager::Instance().prefabs().Get("rigs/enemy", errors));
    auto* events = enemy->AddComponent<GameEvents>();
    auto* animator = enemy->GetComponent<Animator>();
    animator->SetTrigger("Idle");
    for (int attack = 0; attack < 10; ++attack) {
        animator->SetTrigger("Attack");
        game.Step(23);
    }
    // A trigger is a flag and not a queue: if one attack were still waiting when the next is set,
    // the two would merge and the total would fall below 10.
    EXPECT_EQ(events->blows, 10);
}

TEST(HelicopterRig, RotorSpinsByItselfAndGunClipsTakeTheirSpeeds) {
    GameHarness game;
    std::vector<std::string> errors;
    GameObject* rig = SceneManager::Instance().prefabs().Get("rigs/helicopter", errors);
    ASSERT_TRUE(rig) << (errors.empty() ? "" : errors.front());
    GameObject* heli = Instantiate(*rig);
    auto* rotor = heli->GetComponent<Animation>();
    EXPECT_TRUE(rotor->IsPlaying("Rotor"));
    Transform* mainRotor = heli->transform()->Find("Body/MainRotor");
    game.Step(2);
    EXPECT_GT(Math::Angle(mainRotor->localRotation(), Quaternion(1, 0, 0, 0)), 10.0f);
    auto* gun = heli->transform()->Find("Body/Gun")->gameObject()->GetComponent<Animation>();
    EXPECT_FALSE(gun->isPlaying());
    ASSERT_NE(gun->GetState("Shoot AK"), nullptr);
    // The speed is set on the state before Play and has to survive it. At speed 1 the clip would
    // need 7 frames, so stopping within 3 shows that the speed was used.
    gun->GetState("Shoot AK")->speed = 3;
    gun->Play("Shoot AK");
    game.Step(3);  // 0.15 s at speed 3 takes 0.05 s
    EXPECT_FALSE(gun->isPlaying());
    gun->GetState("Shoot")->speed = 2;
    gun->Play("Shoot");
    game.Step(3);  // 0.16 s at speed 2 takes 0.08 s, under four frames
    EXPECT_TRUE(gun->isPlaying());
    game.Step(1);
    EXPECT_FALSE(gun->isPlaying());
}

}  // namespace
}  // namespace brakmoor
