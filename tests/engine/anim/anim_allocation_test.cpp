// Steady animation must not touch the heap: animators crossing states, cross-fades and
// events, and legacy players looping, over many frames.

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/data/prefab_library.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include "tests/support/counting_allocator.h"

BRAKMOOR_COUNT_ALLOCATIONS()

namespace brakmoor {
namespace {

// Receives the events of the soldier's clips. Its methods only raise a number, so the sink adds no
// allocation of its own to the count.
class EventSink : public Component {
    BRAKMOOR_REFLECT(EventSink)
public:
    int events = 0;
    void OnSwordAttack() { ++events; }
    void HideGunSwordComplete() { ++events; }
};
BRAKMOOR_COMPONENT(EventSink, BRAKMOOR_METHOD(OnSwordAttack), BRAKMOOR_METHOD(HideGunSwordComplete))

TEST(AnimAllocations, SteadyAnimationAllocatesNothing) {
    GameHarness game;
    std::vector<std::string> errors;
    GameObject* soldierRig = SceneManager::Instance().prefabs().Get("rigs/soldier", errors);
    GameObject* heliRig = SceneManager::Instance().prefabs().Get("rigs/helicopter", errors);
    ASSERT_TRUE(soldierRig && heliRig);
    std::vector<Animator*> soldiers;
    std::vector<EventSink*> sinks;
    for (int i = 0; i < 12; ++i) {
        GameObject* soldier = Instantiate(*soldierRig);
        sinks.push_back(soldier->AddComponent<EventSink>());
        soldiers.push_back(soldier->GetComponent<Animator>());
        Instantiate(*heliRig);
    }
    const char* cycle[] = {"ShowSword", "SwordAttack", "HideSword", "ShowGun", "GunAttack", "AKAttack", "HideGun", "Jump"};
    auto play = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            if (frame % 20 == 0) {
                // Each soldier is one trigger ahead of the one before: at frame 0 the first gets
                // "ShowSword", the second "SwordAttack", and the ninth "ShowSword" again.
                for (size_t i = 0; i < soldiers.size(); ++i) soldiers[i]->SetTrigger(cycle[(frame / 20 + i) % 8]);
            }
            game.Step(1);
        }
    };
    // Triggers go out at frames 0, 20 and so on to 180, ten rounds, so each soldier has been sent
    // all eight before the counting.
    play(200);  // every state once, so everything lazily made exists
    int eventsBefore = 0;
    for (EventSink* sink : sinks) eventsBefore += sink->events;
    AllocationCount count;
    play(600);
    // Read before the events are summed again, so only the 600 frames lie between start and stop.
    EXPECT_EQ(count.Stop(), 0);
    int eventsAfter = 0;
    for (EventSink* sink : sinks) eventsAfter += sink->events;
    // Guards the zero above: without new events, no allocations could simply mean that nothing was
    // animated.
    EXPECT_GT(eventsAfter, eventsBefore);
}

}  // namespace
}  // namespace brakmoor
