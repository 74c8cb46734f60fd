// An object that keeps an activation plan (a pooled instance) switches exactly as one
// walked live: the same callbacks in the same order and the same end state, also when
// a callback changes the tree in the middle of the switch or the tree changed between.

#include "engine/core/engine.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

// Points at the call list of the run in progress, as actions does at its pending action. Both are
// null outside SwitchFourTimes, and a callback that comes then records and does nothing.
std::vector<std::string>* journal = nullptr;
// What a callback does once, by "object:Callback".
std::map<std::string, std::function<void()>>* actions = nullptr;

// Turns each lifecycle callback into one journal entry and, where a case asks for it, into one
// change of the tree made from inside that callback.
class Scripted : public Component {
    BRAKMOOR_REFLECT(Scripted)
public:
    void Awake() override { Happen("Awake"); }
    void OnEnable() override { Happen("OnEnable"); }
    void OnDisable() override { Happen("OnDisable"); }

private:
    void Happen(const std::string& callback) {
        const std::string key = gameObject()->name() + ":" + callback;
        // Recorded before the action runs, so callbacks the action sets off stand after the one
        // that caused them.
        if (journal) journal->push_back(key);
        if (!actions) return;
        const auto it = actions->find(key);
        if (it == actions->end()) return;
        // Moved out and erased before the call. The action can switch the tree and reach this same
        // key again, which must not run it twice, and it can destroy this very component, so
        // nothing here touches a member afterwards.
        const std::function<void()> action = std::move(it->second);
        actions->erase(it);
        action();
    }
};
BRAKMOOR_COMPONENT(Scripted)

GameObject* Add(const std::string& name, GameObject* parent) {
    GameObject* object = GameObject::Create(name, parent ? parent->transform() : nullptr);
    object->AddComponent<Scripted>();
    return object;
}

// Searches the whole world, not one tree. Empty slots and objects already being destroyed are
// passed over, so a destroyed name gives null even while its object is still listed.
GameObject* Named(const std::string& name) {
    for (const auto& object : Engine::Instance().world().objects()) {
        if (object && object->name() == name && !object->isDestroying()) return object.get();
    }
    return nullptr;
}

void DestroyNow(const std::string& name) {
    if (GameObject* object = Named(name)) Engine::Instance().world().DestroyNow(*object);
}

// root: a (a1, a2 with its component off), b (off itself; b1), c (c1).
GameObject* BuildTree() {
    GameObject* root = Add("root", nullptr);
    GameObject* a = Add("a", root);
    Add("a1", a);
    // Only the component is off here; a2 itself stays active. It must be missing from the calls
    // yet be described as "on".
    Add("a2", a)->GetComponent<Scripted>()->SetEnabled(false);
    GameObject* b = Add("b", root);
    Add("b1", b);
    // Switched off after b1 is added, so b1 keeps its own switch on and is inactive only through
    // its parent.
    b->SetActive(false);
    Add("c1", Add("c", root));
    return root;
}

// Writes one line per object, a parent before its children. Object and component state are told
// apart: a2 under an active root gives "a2 on live asleep", where the last word is its disabled
// Scripted.
void DescribeState(const Transform& at, std::vector<std::string>& out) {
    const GameObject& object = *at.gameObject();
    std::string line = object.name() + (object.activeInHierarchy() ? " on" : " off");
    for (int i = 0; i < object.componentCount(); ++i) {
        line += object.GetComponentAt(i)->isActiveAndEnabled() ? " live" : " asleep";
    }
    out.push_back(line);
    for (int i = 0; i < at.childCount(); ++i) DescribeState(*at.GetChild(i), out);
}

// One way to disturb the switching. A null when means no callback acts, and an empty between
// leaves the tree alone.
struct SwitchCase {
    const char* name;
    const char* when;                 // the callback that acts, once
    std::function<void()> action;     // run in that callback
    std::function<void()> between;    // run between the second and third switch
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

// What the two ways of switching are compared by: the callbacks in order, with a marker line ahead
// of each switch, and the tree's description at the end.
struct SwitchRun {
    std::vector<std::string> calls;
    std::vector<std::string> state;
};

// Builds the tree in an engine of its own, then switches the root off, on, off, on. The planned
// flag is the sole difference between two runs of a case.
SwitchRun SwitchFourTimes(const SwitchCase& test, bool planned) {
    GameHarness game;
    SwitchRun run;
    std::map<std::string, std::function<void()>> pending;
    journal = &run.calls;
    actions = &pending;
    GameObject* built = BuildTree();
    // Building the tree already calls Awake, OnEnable and, for b, OnDisable. These are dropped so
    // the list starts at the first switch.
    run.calls.clear();
    if (planned) built->PlanActivation();
    // A case may destroy the root in mid-switch. The Ref then turns false, which ends the loop and
    // skips the description, where the raw pointer would dangle.
    const Ref<GameObject> root(built);
    // Armed only after the build; otherwise an action for "a1:OnEnable" would be spent while a1 is
    // being created. It is a copy, so the case still has its action for the second run.
    if (test.when) pending[test.when] = test.action;
    for (int i = 0; i < 4 && root; ++i) {
        // By now the root has gone off and on once, so a planned run meets the change with a plan
        // made for the old tree.
        if (i == 2 && test.between) test.between();
        run.calls.push_back(i % 2 == 0 ? "-- off" : "-- on");
        root->SetActive(i % 2 != 0);
    }
    if (root) DescribeState(*root->transform(), run.state);
    // Both pointers refer to locals that are destroyed before the harness, which was declared
    // first. A callback during its teardown must not follow them.
    journal = nullptr;
    actions = nullptr;
    return run;
}

std::string CaseName(const ::testing::TestParamInfo<SwitchCase>& param) { return param.param.name; }

class PlannedSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(PlannedSwitch, MatchesTheLiveWalk) {
    const SwitchRun live = SwitchFourTimes(GetParam(), false);
    const SwitchRun planned = SwitchFourTimes(GetParam(), true);
    EXPECT_EQ(planned.calls, live.calls);
    EXPECT_EQ(planned.state, live.state);
}

// An action on OnDisable fires in the first switch and one on OnEnable in the second, so later
// switches also run over the tree it left behind.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlannedSwitch,
    ::testing::Values(
        SwitchCase{"Plain", nullptr, nullptr, nullptr},
        SwitchCase{"LaterSiblingDestroyed", "a:OnDisable", [] { DestroyNow("c"); }, nullptr},
        SwitchCase{"ChildMadeMidSwitch", "a1:OnEnable", [] { Add("a3", Named("a")); }, nullptr},
        SwitchCase{"RootSwitchedBackMidSwitch", "c:OnEnable", [] { Named("root")->SetActive(false); }, nullptr},
        SwitchCase{"RootDestroyedMidSwitch", "a1:OnDisable", [] { DestroyNow("root"); }, nullptr},
        SwitchCase{"InactiveSiblingSwitchedOn", "a:OnEnable", [] { Named("b")->SetActive(true); }, nullptr},
        SwitchCase{"EarlierSiblingSwitchedOff", "c1:OnEnable", [] { Named("a")->SetActive(false); }, nullptr},
        SwitchCase{"ChildMovedMidSwitch", "a:OnEnable",
                   [] { Named("a1")->transform()->SetParent(Named("c")->transform()); }, nullptr},
        SwitchCase{"OwnObjectDestroyedMidSwitch", "a:OnDisable", [] { DestroyNow("a"); }, nullptr},
        SwitchCase{"TreeChangedBetweenSwitches", nullptr, nullptr,
                   [] {
                       // Four kinds of change at once: a child moves to another parent, an object
                       // gains a component, an inactive object goes away and a new one appears.
                       Named("c1")->transform()->SetParent(Named("a")->transform());
                       Named("a1")->AddComponent<Scripted>();
                       DestroyNow("b1");
                       Add("d", Named("root"));
                   }}),
    CaseName);

// The comparison above would also hold if both ways were wrong alike, so this spells out the
// expected calls.
TEST(PlannedSwitchOrder, PlainCaseCallsEachLiveComponentOncePerSwitch) {
    const SwitchRun planned = SwitchFourTimes({"Plain", nullptr, nullptr, nullptr}, true);
    // Parents come before children when switching off as well as on. a2, b and b1 are absent
    // because their components were not live to begin with.
    const std::vector<std::string> off{"-- off", "root:OnDisable", "a:OnDisable", "a1:OnDisable", "c:OnDisable",
                                       "c1:OnDisable"};
    const std::vector<std::string> on{"-- on", "root:OnEnable", "a:OnEnable", "a1:OnEnable", "c:OnEnable",
                                      "c1:OnEnable"};
    std::vector<std::string> expected;
    for (int i = 0; i < 2; ++i) {
        expected.insert(expected.end(), off.begin(), off.end());
        expected.insert(expected.end(), on.begin(), on.end());
    }
    EXPECT_EQ(planned.calls, expected);
    EXPECT_EQ(planned.state, (std::vector<std::string>{"root on live live", "a on live live", "a1 on live live",
                                                       "a2 on live asleep", "b off asleep asleep",
                                                       "b1 off asleep asleep", "c on live live",
                                                       "c1 on live live"}));
}

void CollectTransforms(Transform& at, std::vector<Transform*>& out) {
    out.push_back(&at);
    for (int i = 0; i < at.childCount(); ++i) CollectTransforms(*at.GetChild(i), out);
}

// A planned root marks its subtree from the plan: every transform below follows and counts
// the change, also right after the tree changed (the plan is then stale and not used).
TEST(PlannedMove, MovingThePlannedRootMovesAndCountsEveryTransformBelow) {
    GameHarness game;
    GameObject* root = BuildTree();
    root->PlanActivation();
    root->SetActive(false);  // builds the plan
    // Gives a1 an offset of its own, so putting every transform at the root's position would not
    // pass. It also comes after the plan was built.
    Named("a1")->transform()->SetLocalPosition({1, 0, 0});
    for (const Vector3 move : {Vector3(0, 0, 5), Vector3(2, 0, 5)}) {
        if (move.x != 0) Add("d", Named("a1"));  // stale plan on the second move
        // Collected after d is added, so the second pass covers nine transforms instead of eight,
        // the new one included.
        std::vector<Transform*> all;
        CollectTransforms(*root->transform(), all);
        std::vector<Vector3> before;
        std::vector<uint32_t> versions;
        for (const Transform* t : all) {
            before.push_back(t->position());
            versions.push_back(t->version());
        }
        // The root ends at (0, 0, 5) after the first pass and (2, 0, 10) after the second; each
        // check compares with the positions taken just before the move.
        root->transform()->SetPosition(root->transform()->position() + move);
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_GT(all[i]->version(), versions[i]) << all[i]->name();
            EXPECT_EQ(all[i]->position(), before[i] + move) << all[i]->name();
        }
    }
}

}  // namespace
}  // namespace brakmoor
