// Refs, Destroy, Instantiate, persistence flags and lookups.

#include "engine/core/reflect.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// Builds small object trees in a real engine and checks what becomes of them: how Refs behave
// across destruction, what Instantiate carries over, and which objects the lookups return. Holder
// has a field for each kind of reference a copy must treat, and counts its own Awake and Start
// calls; DerivedHolder adds one field on top to exercise inheritance. Destroy is deferred, so the
// tests step the engine between destroying something and expecting its Ref to read null.
class Holder : public Component {
    BRAKMOOR_REFLECT(Holder)
public:
    int value = 0;
    std::string label;
    Ref<GameObject> inside;
    Ref<Transform> insideTransform;
    Ref<Holder> insideHolder;
    Ref<GameObject> outside;
    // This count and the next are left out of the registration below, so a copy begins at 0 and
    // counts its own calls.
    int awakes = 0;
    int starts = 0;
    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
};
// Registered fields are what Instantiate carries to a copy; a new field that should be copied has
// to be listed here.
BRAKMOOR_COMPONENT(Holder, BRAKMOOR_FIELD(value), BRAKMOOR_FIELD(label), BRAKMOOR_FIELD(inside), BRAKMOOR_FIELD(insideTransform), BRAKMOOR_FIELD(insideHolder),
                   BRAKMOOR_FIELD(outside))

class DerivedHolder : public Holder {
    BRAKMOOR_REFLECT(DerivedHolder)
public:
    float extra = 0;
};
// Naming the base brings Holder's fields along, so a copied DerivedHolder also keeps value, label
// and the references.
BRAKMOOR_COMPONENT(DerivedHolder, BRAKMOOR_BASE(Holder), BRAKMOOR_FIELD(extra))

TEST(Lifetime, RefReadsNullOnlyAfterDestroyTakesEffect) {
    GameHarness game;
    GameObject* object = GameObject::Create("doomed");
    auto* holder = object->AddComponent<Holder>();
    Ref<GameObject> ref(object);
    Ref<Holder> componentRef(holder);
    Destroy(object);
    EXPECT_TRUE(ref) << "destroy is deferred to the end of the frame";
    game.Step();
    EXPECT_FALSE(ref);
    // The component goes with its object, so a Ref to it reads null as well.
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST(Lifetime, NewObjectInTheSameSlotDoesNotReviveAnOldRef) {
    GameHarness game;
    GameObject* first = GameObject::Create("first");
    // Kept as a copy, because first must not be dereferenced once the step below has destroyed the
    // object.
    const Handle firstHandle = first->handle();
    Ref<GameObject> ref(first);
    Destroy(first);
    game.Step();
    // Create until the slot is reused.
    GameObject* reused = nullptr;
    // Reuse need not come with the very next object, so up to 64 are made; the bound keeps the
    // test from looping forever.
    for (int i = 0; i < 64 && !reused; ++i) {
        GameObject* object = GameObject::Create("next");
        if (object->handle().index == firstHandle.index) reused = object;
    }
    ASSERT_NE(reused, nullptr);
    EXPECT_FALSE(ref);
    // The index is the same, so the generation is what tells the old Ref from the new object.
    EXPECT_NE(reused->handle().generation, firstHandle.generation);
}

TEST(Lifetime, DelayedDestroyWaitsItsTime) {
    GameHarness game;  // 1/45 s frames
    Ref<GameObject> ref(GameObject::Create("later"));
    Destroy(ref.Get(), 0.5f);
    game.Step(22);  // 0.489 s
    EXPECT_TRUE(ref);
    game.Step(1);  // 0.511 s
    EXPECT_FALSE(ref);
}

TEST(Lifetime, DestroyingAParentDestroysItsChildren) {
    GameHarness game;
    GameObject* parent = GameObject::Create("parent");
    // Held through a Ref because a raw pointer could not be tested after the parent takes the
    // child with it.
    Ref<GameObject> child(GameObject::Create("child", parent->transform()));
    Destroy(parent);
    game.Step();
    EXPECT_FALSE(child);
}

TEST(Lifetime, DestroyingAComponentKeepsTheObject) {
    GameHarness game;
    GameObject* object = GameObject::Create("object");
    Ref<Holder> holder(object->AddComponent<Holder>());
    // Passing the component instead of its object limits the destruction to it, so object stays
    // valid to read after the step.
    Destroy(holder.Get());
    game.Step();
    EXPECT_FALSE(holder);
    EXPECT_EQ(object->GetComponent<Holder>(), nullptr);
    EXPECT_NE(object->transform(), nullptr);
}

TEST(Instantiate, CopiesTreeFieldsAndRepointsInnerReferences) {
    GameHarness game;
    GameObject* outsider = GameObject::Create("outsider");
    GameObject* original = GameObject::Create("original");
    GameObject* child = GameObject::Create("child", original->transform());
    child->SetTag("Coin");
    child->SetLayer(10);
    child->transform()->SetLocalPosition({1, 2, 3});
    auto* holder = original->AddComponent<DerivedHolder>();
    holder->value = 7;
    holder->extra = 2.5f;
    holder->label = "seven";
    holder->inside = child;
    holder->insideTransform = child->transform();
    auto* childHolder = child->AddComponent<Holder>();
    holder->insideHolder = childHolder;
    // Lies outside the copied tree, so the copy must point at this same object, unlike the three
    // references above, which must move to the copied child.
    holder->outside = outsider;

    GameObject* copy = Instantiate(*original);
    auto* copied = copy->GetComponent<DerivedHolder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->value, 7);
    EXPECT_FLOAT_EQ(copied->extra, 2.5f);
    EXPECT_EQ(copied->label, "seven");
    // Finds the copy's own child, the target the three inner references are compared with; a plain
    // field copy would leave them on the original's child.
    Transform* copiedChild = copy->transform()->Find("child");
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_EQ(copied->inside.Get(), copiedChild->gameObject());
    EXPECT_EQ(copied->insideTransform.Get(), copiedChild);
    EXPECT_EQ(copied->insideHolder.Get(), copiedChild->GetComponent<Holder>());
    EXPECT_EQ(copied->outside.Get(), outsider) << "references out of the tree are kept";
    EXPECT_EQ(copiedChild->gameObject()->tag(), "Coin");
    EXPECT_EQ(copiedChild->gameObject()->layer(), 10);
    EXPECT_EQ(copiedChild->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(copied->awakes, 1) << "Awake runs inside Instantiate";
    EXPECT_EQ(copied->starts, 0) << "Start waits for the first frame";
    game.Step();
    EXPECT_EQ(copied->starts, 1);
}

TEST(Instantiate, PlacesTheCopyAtAPose) {
    GameHarness game;
    GameObject* original = GameObject::Create("template");
    original->AddComponent<Holder>()->value = 5;
    GameObject* copy = Instantiate(*original, Vector3(4, 0, 0), Math::Identity());
    // The given position replaces the original's and is read back in world space.
    EXPECT_EQ(copy->transform()->position(), Vector3(4, 0, 0));
    EXPECT_EQ(copy->GetComponent<Holder>()->value, 5);
}

TEST(Instantiate, InactiveOriginalGivesInactiveCopyWithoutAwake) {
    GameHarness game;
    GameObject* original = GameObject::Create("pooled");
    original->AddComponent<Holder>();
    // The original woke when Holder was added, so its count is already 1, whereas the inactive
    // copy must show 0 until it is activated.
    original->SetActive(false);
    GameObject* copy = Instantiate(*original);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->GetComponent<Holder>()->awakes, 0);
    copy->SetActive(true);
    EXPECT_EQ(copy->GetComponent<Holder>()->awakes, 1);
}

TEST(Instantiate, UnderAParentKeepsLocalPose) {
    GameHarness game;
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* original = GameObject::Create("original");
    original->transform()->SetLocalPosition({1, 0, 0});
    GameObject* copy = Instantiate(*original, parent->transform());
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    // The copy keeps its local (1, 0, 0) under a parent at x = 10, so it stands at 11 in world
    // space; keeping the world position would give 1.
    EXPECT_EQ(copy->transform()->position(), Vector3(11, 0, 0));
}

TEST(Lookup, FindsActiveObjectsAndComponents) {
    GameHarness game;
    GameObject* a = GameObject::Create("a");
    a->SetTag("Coin");
    GameObject* b = GameObject::Create("b");
    b->SetTag("Coin");
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetTag("Coin");
    hidden->AddComponent<Holder>()->value = 1;
    hidden->SetActive(false);
    auto* holder = b->AddComponent<Holder>();
    holder->value = 2;

    std::vector<GameObject*> coins;
    FindGameObjectsWithTag("Coin", coins);
    // The result follows the order of creation, and hidden is left out although it bears the tag.
    EXPECT_EQ(coins, (std::vector<GameObject*>{a, b}));
    EXPECT_EQ(FindWithTag("Coin"), a);
    EXPECT_EQ(FindWithTag("Nothing"), nullptr);
    EXPECT_EQ(FindObjectOfType<Holder>(), holder);
    // Now neither Holder qualifies: this one is disabled and the other sits on an inactive object.
    holder->SetEnabled(false);
    EXPECT_EQ(FindObjectOfType<Holder>(), nullptr) << "disabled components and inactive objects are not found";
    std::vector<Holder*> all;
    FindObjectsOfType(all, true);
    ASSERT_EQ(all.size(), 2u) << "both when asked for inactive ones";
    // The Holder with value 1 is the one on hidden; it comes second although it was added before
    // the one on b.
    EXPECT_EQ(all[1]->value, 1);

    GameObject* child = GameObject::Create("kid", a->transform());
    child->AddComponent<DerivedHolder>();
    std::vector<Holder*> inChildren;
    a->GetComponentsInChildren(inChildren);
    // Object a has no Holder of its own; the one found is the child's DerivedHolder, which counts
    // as a Holder.
    EXPECT_EQ(inChildren.size(), 1u);
    // The search begins at the object itself, so it yields the child's own transform and not that
    // of a.
    EXPECT_EQ(child->GetComponentInParent<Transform>(), child->transform());
    EXPECT_EQ(FindObject("a/kid"), child);
    EXPECT_EQ(a->GetComponentInChildren<Holder>(), child->GetComponent<Holder>());
    // An inactive child is skipped by default; passing true brings it back into the search.
    child->SetActive(false);
    EXPECT_EQ(a->GetComponentInChildren<Holder>(), nullptr);
    EXPECT_NE(a->GetComponentInChildren<Holder>(true), nullptr);
}

}  // namespace
}  // namespace brakmoor
