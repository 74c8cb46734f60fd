// Routines: where each wait resumes, nesting, stopping and releasing what a frame holds.

#include "engine/core/reflect.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <functional>

namespace brakmoor {
namespace {

// Engine tests bring their own scene, apart from the game's data.
struct EmptyScene {
    // The member `data` is constructed before this body runs, so both files are in place before
    // any harness is given the folder.
    EmptyScene() {
        data.Write("scenes/index.json", R"({"scenes": ["empty"]})");
        data.Write("scenes/empty.json", R"({"objects": []})");
    }
    // The options carry only the folder's path. Declare the EmptyScene before the harness, so that
    // it is destroyed after it.
    GameHarness::Options Options() const { return {.scene = "empty", .assetRoot = data.root()}; }
    TempData data;
};

class Runner : public Component {
    BRAKMOOR_REFLECT(Runner)
public:
    // Callbacks and routines write to the same list, so the position of an entry shows which
    // callback a routine resumed after.
    std::vector<std::string> trace;
    bool flag = false;
    int resumedInFrame = -1;
    int* released = nullptr;
    void Update() override { trace.push_back("Update"); }
    void LateUpdate() override { trace.push_back("LateUpdate"); }
    void FixedUpdate() override { trace.push_back("FixedUpdate"); }
};
BRAKMOOR_COMPONENT(Runner)

// Counts its destruction: a resource held by a routine frame.
struct Guard {
    int* released;
    ~Guard() {
        // The count lives in the test, because the guard and the frame holding it are gone by the
        // time it is read.
        if (released) ++*released;
    }
};

// Holds a function and not a ready routine, because the routine needs a Runner that exists only
// once the test has built its harness.
struct AwaitCase {
    const char* name;
    std::function<Routine(Runner&)> routine;
    int resumeFrame;         // frame (1-based, counting from the frame it started in) it resumes in
    const char* resumeAfter; // the trace entry it follows in that frame
};
void PrintTo(const AwaitCase& c, std::ostream* os) { *os << c.name; }

Routine WaitSeconds(Runner& runner) {
    co_await Seconds(0.1f);
    // AtTheRightPointOfTheRightFrame searches the trace for exactly this word, so each awaiting
    // routine has to end with it.
    runner.trace.push_back("resumed");
}
Routine WaitNextFrame(Runner& runner) {
    co_await NextFrame();
    runner.trace.push_back("resumed");
}
Routine WaitEndOfFrame(Runner& runner) {
    co_await EndOfFrame();
    runner.trace.push_back("resumed");
}
Routine WaitFixed(Runner& runner) {
    co_await NextFixedUpdate();
    runner.trace.push_back("resumed");
}
Routine WaitUntil(Runner& runner) {
    // The condition holds a reference to the runner, so the runner must outlive the wait. The test
    // raises the flag before stepping frame 3.
    co_await Until([&runner] { return runner.flag; });
    runner.trace.push_back("resumed");
}
Routine Child(Runner& runner) {
    runner.trace.push_back("child");
    co_await NextFrame();
    // A marker of its own, so the nested case can show that the parent resumes directly after its
    // child ends.
    runner.trace.push_back("child done");
}
Routine WaitNested(Runner& runner) {
    // Awaiting a routine runs it to its end. The parent then goes on in the same frame, without
    // waiting for another one.
    co_await Child(runner);
    runner.trace.push_back("resumed");
}

// Can be awaited through isDone() alone. It points to the count instead of holding it, so it sees
// the count grow while the routine is suspended.
struct FakeOperation {
    int* frames;
    bool isDone() const { return *frames >= 3; }
};
Routine WaitOperation(Runner& runner) {
    // Static, because the endless counting routine below keeps a pointer to it and may run on
    // after this routine has ended.
    static int framesSeen = 0;
    // The initialiser above runs only once per process, so a repeated run would otherwise begin
    // with the old count and finish early.
    framesSeen = 0;
    FakeOperation operation{&framesSeen};
    // The counter is passed as a parameter because parameters are copied into the coroutine frame.
    // A capture would live in the temporary lambda object, which is gone once this statement ends,
    // while the routine still runs.
    runner.StartRoutine([](int* counter) -> Routine {
        while (true) {
            co_await NextFrame();
            ++*counter;
        }
    }(&framesSeen));
    // The counter reaches 3 in frame 3, and the case table expects this wait to end in frame 4.
    co_await operation;
    runner.trace.push_back("resumed");
}

class AwaitResumes : public ::testing::TestWithParam<AwaitCase> {};

// The routine starts during frame 1's Update from outside the scheduler (right after the
// harness has stepped frame 0), so "frame 1" below is the next frame stepped.
TEST_P(AwaitResumes, AtTheRightPointOfTheRightFrame) {
    const AwaitCase& param = GetParam();
    // Equal frame and fixed steps give one FixedUpdate per frame, so the fixed wait can be
    // expected to end in frame 1.
    GameHarness game({.frameTime = 0.02, .fixedDeltaTime = 0.02f});
    auto* runner = GameObject::Create("runner")->AddComponent<Runner>();
    game.Step();
    runner->trace.clear();
    runner->StartRoutine(param.routine(*runner));
    std::vector<std::string> beforeStep = runner->trace;
    // Drops what the routine wrote before its first wait, such as "child", so the first search
    // sees only entries made while stepping.
    runner->trace.clear();
    int resumed = -1;
    std::string after;
    // A routine that never resumes leaves `resumed` at -1 after ten frames, which fails the test
    // instead of hanging it.
    for (int frame = 1; frame <= 10 && resumed < 0; ++frame) {
        // Set before the step, so the condition is already true when it is tested in frame 3.
        if (frame == 3) runner->flag = true;
        game.Step();
        for (size_t i = 0; i < runner->trace.size(); ++i) {
            if (runner->trace[i] == "resumed") {
                resumed = frame;
                after = i > 0 ? runner->trace[i - 1] : "";
            }
        }
        // Clearing after each frame without a match keeps the entry before "resumed" from
        // belonging to an earlier frame.
        if (resumed < 0) runner->trace.clear();
    }
    EXPECT_EQ(resumed, param.resumeFrame) << param.name;
    EXPECT_EQ(after, param.resumeAfter) << param.name;
}

// Waits of 0.1 s at 0.02 s a frame end in frame 5. Following "Update" means the routine ran after
// that callback and before LateUpdate, since the entry directly before "resumed" is the one
// compared.
INSTANTIATE_TEST_SUITE_P(
    Awaitables, AwaitResumes,
    ::testing::Values(AwaitCase{"Seconds", WaitSeconds, 5, "Update"},           // 0.1 s at 0.02 s frames
                      AwaitCase{"NextFrame", WaitNextFrame, 1, "Update"},
                      AwaitCase{"EndOfFrame", WaitEndOfFrame, 1, "LateUpdate"},  // of the next frame stepped
                      AwaitCase{"NextFixedUpdate", WaitFixed, 1, "FixedUpdate"},
                      AwaitCase{"Until", WaitUntil, 3, "Update"},
                      AwaitCase{"Nested", WaitNested, 1, "child done"},
                      AwaitCase{"Operation", WaitOperation, 4, "Update"}),
    [](const ::testing::TestParamInfo<AwaitCase>& caseInfo) { return std::string(caseInfo.param.name); });

Routine RunsAtOnce(Runner& runner) {
    runner.trace.push_back("first part");
    co_await NextFrame();
    runner.trace.push_back("second part");
}

TEST(Routines, CodeBeforeTheFirstWaitRunsInsideStartRoutine) {
    GameHarness game;
    auto* runner = GameObject::Create("runner")->AddComponent<Runner>();
    // No frame is stepped in this test, so "first part" can only have been written inside this
    // call.
    runner->StartRoutine(RunsAtOnce(*runner));
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"first part"}));
}

// Never finishes by itself, so its guard is released only when the suspended frame is destroyed.
Routine Holds(int* released) {
    Guard guard{released};
    while (true) co_await NextFrame();
}

Routine HoldsNested(int* released) {
    // With the guard in Holds this makes two, so a count of 1 would mean that only one of the
    // nested frames was destroyed.
    Guard outer{released};
    co_await Holds(released);
}

enum class Ending { StopRoutine, StopAll, Deactivate, DestroyComponent, DestroyObject, LoadScene };

std::string EndingName(Ending ending) {
    // Indexed by the value of the enumerator, so this list must keep the order of Ending and grow
    // with it.
    static const char* const names[] = {"StopRoutine",      "StopAll",       "Deactivate",
                                        "DestroyComponent", "DestroyObject", "LoadScene"};
    return names[static_cast<int>(ending)];
}

class RoutineEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(RoutineEnding, ReleasesWhatTheFrameHolds) {
    EmptyScene scene;
    GameHarness game(scene.Options());
    GameObject* object = GameObject::Create("runner");
    auto* runner = object->AddComponent<Runner>();
    int released = 0;
    const RoutineHandle handle = runner->StartRoutine(HoldsNested(&released));
    game.Step(2);
    // Nothing may be released while the routine is still running; otherwise the final count would
    // not prove that the ending caused it.
    EXPECT_EQ(released, 0);
    switch (GetParam()) {
        case Ending::StopRoutine: runner->StopRoutine(handle); break;
        case Ending::StopAll: runner->StopAllRoutines(); break;
        case Ending::Deactivate: object->SetActive(false); break;
        case Ending::DestroyComponent: Destroy(runner); break;
        case Ending::DestroyObject: Destroy(object); break;
        case Ending::LoadScene: game.LoadScene("empty"); break;
    }
    // One more frame gives endings that do not act within the call itself time to take effect
    // before the count is read.
    game.Step();
    EXPECT_EQ(released, 2) << "both nested frames released";
    EXPECT_EQ(game.engine().routines().runningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Endings, RoutineEnding,
                         ::testing::Values(Ending::StopRoutine, Ending::StopAll, Ending::Deactivate,
                                           Ending::DestroyComponent, Ending::DestroyObject, Ending::LoadScene),
                         [](const ::testing::TestParamInfo<Ending>& caseInfo) { return EndingName(caseInfo.param); });

Routine StopsItself(Runner& runner) {
    runner.trace.push_back("before");
    // Stops the routine while its own code is running. It carries on to the next wait and never
    // returns from it.
    runner.StopAllRoutines();
    co_await NextFrame();
    runner.trace.push_back("after");
}

TEST(Routines, ARoutineStoppingItselfEndsAtItsNextWait) {
    GameHarness game;
    auto* runner = GameObject::Create("runner")->AddComponent<Runner>();
    runner->StartRoutine(StopsItself(*runner));
    game.Step(3);
    EXPECT_EQ(runner->trace.front(), "before");
    EXPECT_EQ(std::count(runner->trace.begin(), runner->trace.end(), "after"), 0);
}

Routine Forever(Runner& runner) {
    while (true) {
        co_await NextFrame();
        runner.trace.push_back("tick");
    }
}

TEST(Routines, BelongToTheComponentTheyWereStartedOn) {
    GameHarness game;
    auto* owner = GameObject::Create("owner")->AddComponent<Runner>();
    GameObject* otherObject = GameObject::Create("other");
    auto* other = otherObject->AddComponent<Runner>();
    owner->StartRoutine(Forever(*other));  // another object's code, owned by `owner`
    // The loop writes to this object's component but belongs to `owner`, so switching this object
    // off must not stop the ticks.
    otherObject->SetActive(false);
    game.Step(2);
    EXPECT_EQ(std::count(other->trace.begin(), other->trace.end(), "tick"), 2);
    // Now the owner goes inactive and the count has to stay at 2.
    owner->gameObject()->SetActive(false);
    game.Step(2);
    EXPECT_EQ(std::count(other->trace.begin(), other->trace.end(), "tick"), 2);
}

TEST(Routines, DisablingTheComponentDoesNotStopThem) {
    GameHarness game;
    auto* runner = GameObject::Create("runner")->AddComponent<Runner>();
    runner->StartRoutine(Forever(*runner));
    // Disabling only the component differs from deactivating its object, which ends the routines,
    // as the Deactivate case shows.
    runner->SetEnabled(false);
    game.Step(2);
    // Counts one kind of entry, because callbacks may write to the same trace.
    EXPECT_EQ(std::count(runner->trace.begin(), runner->trace.end(), "tick"), 2);
}

TEST(Routines, SceneLoadOperationIsAwaitable) {
    EmptyScene scene;
    GameHarness game(scene.Options());
    GameObject* keeper = GameObject::Create("keeper");
    // Loading replaces the scene. Without this the runner would go with the old one, and its
    // routine with it, before "loaded" could be written.
    DontDestroyOnLoad(keeper);
    auto* runner = keeper->AddComponent<Runner>();
    runner->StartRoutine([](Runner& self) -> Routine {
        // Index 0 is "empty", the only scene in the list. The operation is a local of the
        // coroutine, so it stays in the frame during the wait.
        auto operation = SceneManager::Instance().LoadSceneAsync(0);
        co_await *operation;
        // Records the state at the moment of resuming, so waking too early shows up as "not
        // loaded".
        self.trace.push_back(operation->isDone() ? "loaded" : "not loaded");
    }(*runner));
    game.Step(5);
    EXPECT_EQ(std::count(runner->trace.begin(), runner->trace.end(), "loaded"), 1);
}

}  // namespace
}  // namespace brakmoor
