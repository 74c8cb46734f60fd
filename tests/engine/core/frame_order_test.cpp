// The frame order, Start/Update ordering and fixed steps, through the real engine.

#include "engine/core/reflect.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

// Drives the real engine through GameHarness frame by frame and compares the names that components
// write down with the expected order. Recorder and PauseWatcher append through Note to the vector
// this pointer refers to; the FrameOrderTest fixture owns that vector and sets the pointer for the
// length of a test. Several tests clear the entries just before the step they examine, so that
// earlier callbacks do not mix in. The remaining tests keep their counts or events in the
// components and modules themselves, or in a second journal for modules.
std::vector<std::string>* journal = nullptr;

// Entries are dropped while no journal is set, so a Recorder can also live outside the fixture.
void Note(const std::string& entry) {
    if (journal) journal->push_back(entry);
}

// Notes each callback it overrides and each resumption of its three endless routines, so one
// journal shows how callbacks and routines interleave.
class Recorder : public Component {
    BRAKMOOR_REFLECT(Recorder)
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        StartRoutine(Frames());
        StartRoutine(Fixed());
        StartRoutine(End());
        // A zero delay still does not call Delayed on the spot: the entry appears after Update in
        // the same frame, not straight after "Start".
        Invoke("Delayed", 0.0f);
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Delayed() { Note("Invoke"); }

    Routine Frames() {
        while (true) {
            // Waiting comes before noting, so the frame that starts the routine leaves no
            // "NextFrame" entry; the first one comes a frame later.
            co_await NextFrame();
            Note("NextFrame");
        }
    }
    Routine Fixed() {
        while (true) {
            // Start runs ahead of the frame's fixed steps, so this wait already ends in the first
            // frame.
            co_await NextFixedUpdate();
            Note("NextFixedUpdate");
        }
    }
    Routine End() {
        while (true) {
            co_await EndOfFrame();
            Note("EndOfFrame");
        }
    }
};
// Invoke and SendMessage name the method by a string, so Delayed has to be registered here to be
// found.
BRAKMOOR_COMPONENT(Recorder, BRAKMOOR_METHOD(Delayed))

// Asks to run while the engine is paused, as a pause screen does.
class PauseWatcher : public Component {
    BRAKMOOR_REFLECT(PauseWatcher)
public:
    // Set in Awake, which runs as the component is added, so the request stands before a pause can
    // begin.
    void Awake() override { SetUpdatesWhilePaused(true); }
    void Update() override { Note("Watcher"); }
};
BRAKMOOR_COMPONENT(PauseWatcher)

class FrameOrderTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &entries; }
    // A test's local GameHarness is gone by now, so entries noted while it shut down still went to
    // a live vector.
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> entries;
};

TEST_F(FrameOrderTest, CallbacksRunInFrameOrder) {
    // 0.02 s frames with 0.02 s fixed steps: exactly one fixed step per frame.
    GameHarness game({.frameTime = 0.02, .fixedDeltaTime = 0.02f});
    GameObject* object = GameObject::Create("recorder");
    object->AddComponent<Recorder>();
    // Adding a component to an active object runs both callbacks at once, before any frame.
    EXPECT_EQ(entries, (std::vector<std::string>{"Awake", "OnEnable"}));

    entries.clear();
    game.Step();  // Start runs before the first fixed step: set up before physics calls it
    EXPECT_EQ(entries, (std::vector<std::string>{"Start", "FixedUpdate", "NextFixedUpdate", "Update", "Invoke",
                                                 "LateUpdate", "EndOfFrame"}));

    entries.clear();
    game.Step();
    // Start and the one-time Invoke are gone from the second frame, and "NextFrame" now shows up,
    // between Update and LateUpdate.
    EXPECT_EQ(entries, (std::vector<std::string>{"FixedUpdate", "NextFixedUpdate", "Update", "NextFrame",
                                                 "LateUpdate", "EndOfFrame"}));

    entries.clear();
    // Destruction is deferred: the object still goes through the whole next frame, and OnDisable
    // and OnDestroy follow its EndOfFrame.
    Destroy(object);
    game.Step();
    EXPECT_EQ(entries, (std::vector<std::string>{"FixedUpdate", "NextFixedUpdate", "Update", "NextFrame",
                                                 "LateUpdate", "EndOfFrame", "OnDisable", "OnDestroy"}));
}

class FixedCounter : public Component {
    BRAKMOOR_REFLECT(FixedCounter)
public:
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};
BRAKMOOR_COMPONENT(FixedCounter)

struct FixedStepCase {
    double frameTime;
    // Its size also sets how many frames the test runs.
    std::vector<int> stepsPerFrame;
};
void PrintTo(const FixedStepCase& c, std::ostream* os) { *os << c.frameTime << " s frames"; }

class FixedStepsPerFrame : public ::testing::TestWithParam<FixedStepCase> {};

TEST_P(FixedStepsPerFrame, FollowTheAccumulator) {
    const FixedStepCase& param = GetParam();
    GameHarness game({.frameTime = param.frameTime, .fixedDeltaTime = 0.02f});
    auto* counter = GameObject::Create("counter")->AddComponent<FixedCounter>();
    std::vector<int> seen;
    for (size_t i = 0; i < param.stepsPerFrame.size(); ++i) {
        // Counts per frame rather than in total, so a step that falls in the wrong frame is
        // noticed even if the sum comes out right.
        const int before = counter->fixed;
        game.Step();
        seen.push_back(counter->fixed - before);
    }
    EXPECT_EQ(seen, param.stepsPerFrame);
}

// Unused frame time carries over. At 0.01 s two frames make up one 0.02 s step, hence 0, 1, 0, 1.
// At 1/45 s each frame leaves about 0.0022 s, and after nine frames (0.2 s, ten steps) the surplus
// yields a second step. A frame time of 0 adds nothing, so no step runs.
INSTANTIATE_TEST_SUITE_P(FrameTimes, FixedStepsPerFrame,
                         ::testing::Values(FixedStepCase{0.01, {0, 1, 0, 1, 0, 1}},
                                           FixedStepCase{0.02, {1, 1, 1, 1}},
                                           FixedStepCase{0.04, {2, 2, 2}},
                                           FixedStepCase{1.0 / 45.0, {1, 1, 1, 1, 1, 1, 1, 1, 2}},
                                           FixedStepCase{0.0, {0, 0, 0}}),
                         [](const ::testing::TestParamInfo<FixedStepCase>& caseInfo) {
                             // A test name cannot hold a decimal point, so the time is scaled and
                             // cut to an integer: 1/45 gives "frame222". Times that agree in their
                             // first four decimals would get the same name.
                             return "frame" + std::to_string(static_cast<int>(caseInfo.param.frameTime * 10000));
                         });

class Spawner : public Component {
    BRAKMOOR_REFLECT(Spawner)
public:
    bool spawned = false;
    void Update() override {
        // Without this guard each frame would add another recorder and blur the order under test.
        if (spawned) return;
        spawned = true;
        GameObject::Create("child")->AddComponent<Recorder>();
    }
};
BRAKMOOR_COMPONENT(Spawner)

TEST_F(FrameOrderTest, ObjectMadeDuringUpdateStartsBeforeItsFirstUpdate) {
    GameHarness game;
    GameObject::Create("spawner")->AddComponent<Spawner>();
    game.Step();  // the spawner makes a recorder during Update
    // The new recorder wakes at once but takes no further part in this frame: neither Start nor
    // LateUpdate is noted.
    EXPECT_EQ(entries, (std::vector<std::string>{"Awake", "OnEnable"}));
    entries.clear();
    game.Step();
    // Stops the test here if nothing was noted, since entries[0] below would then read out of
    // bounds.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0], "Start");
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Update"), entries.end());
    EXPECT_LT(std::find(entries.begin(), entries.end(), "Start"), std::find(entries.begin(), entries.end(), "Update"));
}

TEST_F(FrameOrderTest, StartMayComeAfterOutsideCallsButBeforeUpdate) {
    GameHarness game;
    GameObject* object = GameObject::Create("late");
    object->AddComponent<Recorder>();
    // The message is delivered immediately, though Start has not run, so a method reachable this
    // way cannot count on what Start sets up. Delayed notes itself as "Invoke".
    object->SendMessage("Delayed");  // called from outside before the first frame
    EXPECT_EQ(entries, (std::vector<std::string>{"Awake", "OnEnable", "Invoke"}));
}

TEST_F(FrameOrderTest, DisabledComponentStartsWhenEnabled) {
    GameHarness game;
    GameObject* object = GameObject::Create("object");
    auto* recorder = object->AddComponent<Recorder>();
    // Awake and OnEnable have already run by now; disabling before the first step holds back
    // Start, which then comes with the first enabled frame.
    recorder->SetEnabled(false);
    game.Step(2);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "Start"), 0);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "Update"), 0);
    recorder->SetEnabled(true);
    game.Step();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "Start"), 1);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "Update"), 1);
}

TEST_F(FrameOrderTest, EnableAndDisableCallbacksPair) {
    GameHarness game;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    child->AddComponent<Recorder>();
    entries.clear();
    // The callbacks follow the child's state in the hierarchy, not its own flag. That state flips
    // twice over the four SetActive calls: off with this one and on with the last. The two between
    // change a flag while the child stays inactive, so they add no entry.
    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(child->activeInHierarchy());
    child->SetActive(true);
    EXPECT_EQ(entries, (std::vector<std::string>{"OnDisable", "OnEnable"}));
    game.Step();
    entries.clear();
    Destroy(parent);
    game.Step();
    EXPECT_EQ(entries.back(), "OnDestroy");
    // The child goes down with its parent, and its single OnDisable comes ahead of OnDestroy.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "OnDisable"), 1);
}

TEST_F(FrameOrderTest, InactiveObjectIsNotAwakenedUntilActivated) {
    GameHarness game;
    GameObject* object = GameObject::Create("object");
    object->SetActive(false);
    // On an inactive object AddComponent holds Awake back until activation, which then runs Awake
    // and OnEnable together.
    object->AddComponent<Recorder>();
    EXPECT_TRUE(entries.empty());
    object->SetActive(true);
    EXPECT_EQ(entries, (std::vector<std::string>{"Awake", "OnEnable"}));
}

}  // namespace
}  // namespace brakmoor

namespace brakmoor {
namespace {

class PauseListener : public Component {
    BRAKMOOR_REFLECT(PauseListener)
public:
    std::vector<std::string> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { heard.push_back("quit"); }
};
BRAKMOOR_COMPONENT(PauseListener)

TEST(ApplicationEvents, ReachLiveComponentsOnly) {
    GameHarness game;
    auto* live = GameObject::Create("live")->AddComponent<PauseListener>();
    GameObject* sleeping = GameObject::Create("sleeping");
    auto* inactive = sleeping->AddComponent<PauseListener>();
    // Deactivated after the component was added, so this listener was live once and still must
    // hear nothing.
    sleeping->SetActive(false);
    game.engine().NotifyApplicationPause(true);
    game.engine().NotifyApplicationPause(false);
    game.engine().NotifyApplicationQuit();
    EXPECT_EQ(live->heard, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_TRUE(inactive->heard.empty());
}

}  // namespace
}  // namespace brakmoor

namespace brakmoor {
namespace {

// Separate from journal because a module is freed as the engine goes down; the vector must outlive
// the harness.
std::vector<std::string>* moduleJournal = nullptr;

class CountingModule final : public EngineSystem {
public:
    int frames = 0;
    void BeginFrame() override { ++frames; }
    ~CountingModule() override {
        if (moduleJournal) moduleJournal->push_back("module freed");
    }
};

class ModuleUser : public Component {
    BRAKMOOR_REFLECT(ModuleUser)
public:
    void OnDestroy() override {
        // Objects go first: a module is still there for their OnDestroy.
        if (moduleJournal) {
            // FindModule gives null when the module does not exist, so the entry itself tells
            // whether the module was still there.
            moduleJournal->push_back(Engine::Instance().FindModule<CountingModule>() ? "object destroyed" : "too late");
        }
    }
};
BRAKMOOR_COMPONENT(ModuleUser)

TEST(EngineModules, MadeOnceRunInTheFrameLoopAndOutliveTheObjects) {
    std::vector<std::string> events;
    moduleJournal = &events;
    {
        // The inner scope ends the harness before the events are compared, which is what triggers
        // both entries.
        GameHarness game;
        EXPECT_EQ(game.engine().FindModule<CountingModule>(), nullptr);
        // Module creates the module on first use and hands back the same one afterwards, while
        // FindModule above merely looks.
        CountingModule& module = game.engine().Module<CountingModule>();
        EXPECT_EQ(&game.engine().Module<CountingModule>(), &module);
        GameObject::Create("user")->AddComponent<ModuleUser>();
        game.Step(3);
        EXPECT_EQ(module.frames, 3);
    }
    moduleJournal = nullptr;
    EXPECT_EQ(events, (std::vector<std::string>{"object destroyed", "module freed"}));
}

}  // namespace
}  // namespace brakmoor

namespace brakmoor {
namespace {

TEST_F(FrameOrderTest, APausedEngineRunsOnlyTheUpdatesThatAskedAndItsClockStands) {
    GameHarness game({.frameTime = 0.02, .fixedDeltaTime = 0.02f});
    GameObject* object = GameObject::Create("recorder");
    object->AddComponent<Recorder>();
    object->AddComponent<PauseWatcher>();
    // Two frames let Start and its own Invoke finish, so a later "Invoke" entry can come just from
    // the call below.
    game.Step(2);
    const double time = Time::timeAsDouble();
    const int64_t steps = game.engine().time().fixedStepCount;
    // The delay is shorter than one 0.02 s frame. Three paused frames would outlast it if the
    // clock moved, yet it must fire in the first frame after the pause.
    object->GetComponent<Recorder>()->Invoke("Delayed", 0.01f);
    game.engine().SetPaused(true);
    entries.clear();
    game.Step(3);
    // No fixed steps, Updates, routines, Invokes or LateUpdates; only the watcher.
    EXPECT_EQ(entries, (std::vector<std::string>{"Watcher", "Watcher", "Watcher"}));
    EXPECT_EQ(Time::timeAsDouble(), time);
    EXPECT_EQ(game.engine().time().fixedStepCount, steps);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    game.engine().SetPaused(false);
    entries.clear();
    game.Step();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Invoke"), entries.end()) << "the delay held, then ran";
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Update"), entries.end());
    EXPECT_GT(Time::timeAsDouble(), time);
}

}  // namespace
}  // namespace brakmoor
