// Steady play must not touch the heap: 1,000 updating components, 100 routines waiting
// on Seconds/NextFrame and restarted as they finish, and repeated SendMessage/Invoke.

#include "engine/core/reflect.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include "tests/support/counting_allocator.h"

BRAKMOOR_COUNT_ALLOCATIONS()

namespace brakmoor {
namespace {

class Busy : public Component {
    BRAKMOOR_REFLECT(Busy)
public:
    int ticks = 0;
    int pings = 0;
    void Update() override { ++ticks; }
    void Ping(int amount) { pings += amount; }
};
BRAKMOOR_COMPONENT(Busy, BRAKMOOR_METHOD(Ping))

class Restarter : public Component {
    BRAKMOOR_REFLECT(Restarter)
public:
    int finished = 0;
    int index = 0;
    void Start() override { StartRoutine(Work()); }
    void Pulse() { SendMessage("Ping", 1); }
    void Update() override {
        if (Time::frameCount() % 5 == static_cast<int64_t>(index % 5)) Invoke("Pulse", 0.05f);
    }
    Routine Work() {
        if (index % 2 == 0) {
            co_await Seconds(0.1f);
        } else {
            co_await NextFrame();
            co_await NextFrame();
        }
        ++finished;
        StartRoutine(Work());  // restarted as it finishes
    }
};
BRAKMOOR_COMPONENT(Restarter, BRAKMOOR_METHOD(Pulse))

TEST(Allocations, SteadyFramesDoNotTouchTheHeap) {
    GameHarness game;
    for (int i = 0; i < 1000; ++i) GameObject::Create("busy")->AddComponent<Busy>();
    std::vector<Restarter*> restarters;
    for (int i = 0; i < 100; ++i) {
        GameObject* object = GameObject::Create("restarter");
        object->AddComponent<Busy>();
        auto* restarter = object->AddComponent<Restarter>();
        restarter->index = i;
        restarters.push_back(restarter);
    }
    game.Step(120);  // warm the arenas and lists

    AllocationCount count;
    game.Step(1000);
    EXPECT_EQ(count.Stop(), 0);
    int finished = 0;
    for (Restarter* restarter : restarters) finished += restarter->finished;
    EXPECT_GT(finished, 100 * 5) << "routines really ran";
    EXPECT_GT(restarters.front()->GetComponent<Busy>()->pings, 100) << "messages really arrived";
}

// Objects made and destroyed during play (one-shot sounds) reuse the memory of the ones
// before them: object, transform, components and their lists.
TEST(Allocations, ObjectsMadeAndDestroyedDuringPlayReuseMemory) {
    GameHarness game;
    auto churn = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            for (int i = 0; i < 4; ++i) {
                GameObject* object = GameObject::Create("Short lived");
                object->AddComponent<Busy>();
                object->AddComponent<Busy>();
                GameObject::Create("Child", object->transform());
                Destroy(object, i * 0.05f);
            }
            game.Step(1);
        }
    };
    churn(60);
    AllocationCount count;
    churn(300);
    EXPECT_EQ(count.Stop(), 0);
}

}  // namespace
}  // namespace brakmoor
