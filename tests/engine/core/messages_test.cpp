// SendMessage, BroadcastMessage and Invoke by name.

#include "engine/core/reflect.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// Exercises calling component methods by name, at once through SendMessage and BroadcastMessage
// and later through Invoke and InvokeRepeating. Receiver is the probe: its handlers record what
// reached them in public fields, and the macro after the class registers them under the names the
// tests use. Tests build a harness, add Receivers, send or schedule calls and read the fields
// back. Timed tests advance the clock with Step and compare the frame numbers stored by Tick. The
// harness log shows whether an unknown name was reported.
class Receiver : public Component {
    BRAKMOOR_REFLECT(Receiver)
public:
    int plain = 0;
    // Starts at a value no test sends, so a handler that was never called is noticed.
    int lastInt = -1;
    float lastFloat = -1;
    std::string lastText;
    Object* lastObject = nullptr;
    std::vector<int64_t> frames;
    void OnPlain() { ++plain; }
    void OnInt(int value) { lastInt = value; }
    void OnFloat(float value) { lastFloat = value; }
    // The view is copied into a string, so the text can still be read after the sender's argument
    // is gone.
    void OnText(std::string_view text) { lastText = text; }
    // Takes a Component while the test sends an Object pointer, so delivery has to narrow the
    // type.
    void OnObject(Component* object) { lastObject = object; }
    // Records the frame number, so tests can check when a call ran as well as how often.
    void Tick() { frames.push_back(Time::frameCount()); }
};
BRAKMOOR_COMPONENT(Receiver, BRAKMOOR_METHOD(OnPlain), BRAKMOOR_METHOD(OnInt), BRAKMOOR_METHOD(OnFloat), BRAKMOOR_METHOD(OnText), BRAKMOOR_METHOD(OnObject),
                   BRAKMOOR_METHOD(Tick))

TEST(Messages, ReachEveryComponentWithTheMethod) {
    GameHarness game;
    GameObject* object = GameObject::Create("object");
    auto* first = object->AddComponent<Receiver>();
    auto* second = object->AddComponent<Receiver>();
    object->SendMessage("OnPlain");
    EXPECT_EQ(first->plain, 1);
    EXPECT_EQ(second->plain, 1);
}

TEST(Messages, ArgumentsConvertAndHandlersWithoutParametersIgnoreThem) {
    GameHarness game;
    GameObject* object = GameObject::Create("object");
    auto* receiver = object->AddComponent<Receiver>();
    // The handler takes no parameter: the argument is dropped and the call still goes through.
    object->SendMessage("OnPlain", 42);
    object->SendMessage("OnInt", 7);
    // The literal is a double and the handler takes a float, so the argument has to be converted.
    object->SendMessage("OnFloat", 2.5);
    object->SendMessage("OnText", "hello");
    object->SendMessage("OnObject", static_cast<Object*>(receiver));
    EXPECT_EQ(receiver->plain, 1);
    EXPECT_EQ(receiver->lastInt, 7);
    EXPECT_FLOAT_EQ(receiver->lastFloat, 2.5f);
    EXPECT_EQ(receiver->lastText, "hello");
    EXPECT_EQ(receiver->lastObject, receiver);
}

TEST(Messages, NoReceiverIsSilent) {
    GameHarness game;
    GameObject* object = GameObject::Create("object");
    object->SendMessage("NobodyHasThis");
    object->BroadcastMessage("NobodyHasThis", 3);
    EXPECT_TRUE(game.log().lines().empty());
}

TEST(Messages, BroadcastReachesOnlyActiveDescendants) {
    GameHarness game;
    GameObject* root = GameObject::Create("root");
    GameObject* active = GameObject::Create("active", root->transform());
    GameObject* inactive = GameObject::Create("inactive", root->transform());
    GameObject* underInactive = GameObject::Create("under", inactive->transform());
    GameObject* grandchild = GameObject::Create("grandchild", active->transform());
    std::vector<Receiver*> receivers;
    // This order fixes the meaning of the counts below: root, active, inactive, under, grandchild.
    for (GameObject* object : {root, active, inactive, underInactive, grandchild}) {
        receivers.push_back(object->AddComponent<Receiver>());
    }
    // Only this object is switched off, but the one under it must be skipped too because its
    // ancestor is inactive.
    inactive->SetActive(false);
    root->BroadcastMessage("OnPlain");
    std::vector<int> counts;
    for (Receiver* receiver : receivers) counts.push_back(receiver->plain);
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 0, 0, 1}));
    inactive->SendMessage("OnPlain");
    EXPECT_EQ(receivers[2]->plain, 0) << "an inactive object takes no messages";
}

TEST(Invoke, UnregisteredNameLogsOneLineAndDoesNothing) {
    GameHarness game;
    auto* receiver = GameObject::Create("object")->AddComponent<Receiver>();
    receiver->Invoke("Missing", 0.1f);
    // The name is refused in the Invoke call itself, before any frame runs. Ten more frames must
    // not add a second line.
    EXPECT_EQ(game.log().Count("Missing"), 1);
    EXPECT_FALSE(receiver->IsInvoking());
    game.Step(10);
    EXPECT_EQ(game.log().lines().size(), 1u);
}

struct InvokeTimingCase {
    float delay;
    int64_t frame;  // first frame whose time reaches the delay at 1/45 s frames
};
void PrintTo(const InvokeTimingCase& c, std::ostream* os) { *os << c.delay << " s"; }

class InvokeTiming : public ::testing::TestWithParam<InvokeTimingCase> {};

TEST_P(InvokeTiming, RunsOnTheFrameItsTimeIsReached) {
    GameHarness game;
    auto* receiver = GameObject::Create("object")->AddComponent<Receiver>();
    receiver->Invoke("Tick", GetParam().delay);
    EXPECT_TRUE(receiver->IsInvoking("Tick"));
    // The longest delay needs 90 frames; the remaining ones would expose a call that ran twice.
    game.Step(100);
    EXPECT_EQ(receiver->frames, (std::vector<int64_t>{GetParam().frame}));
    EXPECT_FALSE(receiver->IsInvoking("Tick"));
}

INSTANTIATE_TEST_SUITE_P(Delays, InvokeTiming,
                         ::testing::Values(InvokeTimingCase{0.0f, 1}, InvokeTimingCase{0.02f, 1},
                                           InvokeTimingCase{0.023f, 2}, InvokeTimingCase{0.5f, 23},
                                           InvokeTimingCase{1.0f, 45}, InvokeTimingCase{2.0f, 90}),
                         [](const ::testing::TestParamInfo<InvokeTimingCase>& caseInfo) {
                             // Test names may hold only letters, digits and underscores, so the
                             // delay is written in whole milliseconds: 0.5 gives ms500.
                             return "ms" + std::to_string(static_cast<int>(caseInfo.param.delay * 1000));
                         });

TEST(Invoke, RepeatedSchedulesAreNotMergedAndCancelStopsThemAll) {
    GameHarness game;
    auto* receiver = GameObject::Create("object")->AddComponent<Receiver>();
    receiver->Invoke("Tick", 0.1f);
    receiver->Invoke("Tick", 0.1f);
    receiver->Invoke("OnPlain", 0.1f);
    // 0.1 s is 4.5 frames, so all three calls fall due in the fifth.
    game.Step(5);
    EXPECT_EQ(receiver->frames.size(), 2u);
    EXPECT_EQ(receiver->plain, 1);

    receiver->Invoke("Tick", 0.1f);
    receiver->Invoke("OnPlain", 0.1f);
    // Cancelling by name leaves calls to other methods pending; cancelling without a name, further
    // down, clears the rest.
    receiver->CancelInvoke("Tick");
    EXPECT_FALSE(receiver->IsInvoking("Tick"));
    EXPECT_TRUE(receiver->IsInvoking("OnPlain"));
    receiver->CancelInvoke();
    EXPECT_FALSE(receiver->IsInvoking());
    // Runs well past the five frames the cancelled calls needed, so the unchanged counts show that
    // they were really dropped.
    game.Step(10);
    EXPECT_EQ(receiver->frames.size(), 2u);
    EXPECT_EQ(receiver->plain, 1);
}

TEST(Invoke, RepeatingRunsAtItsRate) {
    GameHarness game;
    auto* receiver = GameObject::Create("object")->AddComponent<Receiver>();
    // The first number is the delay before the first call, the second the interval after it. The
    // third call lands on the last frame stepped, 135.
    receiver->InvokeRepeating("Tick", 1.0f, 1.0f);
    game.Step(45 * 3);
    EXPECT_EQ(receiver->frames, (std::vector<int64_t>{45, 90, 135}));
}

// A delay set is a delay kept: pending calls keep running on a disabled component and on an
// inactive object; they end with the component.
TEST(Invoke, KeepsRunningWhileInactiveAndDiesWithTheComponent) {
    GameHarness game;
    GameObject* object = GameObject::Create("object");
    auto* receiver = object->AddComponent<Receiver>();
    receiver->Invoke("Tick", 0.1f);
    object->SetActive(false);
    game.Step(5);
    EXPECT_EQ(receiver->frames.size(), 1u);

    object->SetActive(true);
    receiver->Invoke("Tick", 0.1f);
    Destroy(object);
    game.Step(10);
    // The receiver may no longer be read once its object is destroyed, so the empty log is what
    // this test checks.
    EXPECT_EQ(game.log().lines().size(), 0u);
}

}  // namespace
}  // namespace brakmoor
