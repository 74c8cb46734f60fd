// Engine core costs, each next to its floor where one exists.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace brakmoor {
namespace {

constexpr int kObjects = 1000;

// The smallest component with something to count. Update is reached through the virtual call or
// the world's dispatch, Ping by its registered name through SendMessage and Invoke.
class Ticker : public Component {
    BRAKMOOR_REFLECT(Ticker)
public:
    int ticks = 0;
    void Update() override { ++ticks; }
    void Ping() { ++ticks; }
};
BRAKMOOR_COMPONENT(Ticker, BRAKMOOR_METHOD(Ping))

// The floor: a plain loop making the same virtual call on the same 1,000 components.
void BM_PlainVirtualLoop(benchmark::State& state) {
    Engine engine;
    std::vector<Component*> list;
    for (int i = 0; i < kObjects; ++i) list.push_back(GameObject::Create("ticker")->AddComponent<Ticker>());
    // A full frame runs first, as in BM_UpdateDispatch, so both loops measure components that have
    // already been through one.
    engine.Frame(1.0 / 45.0);
    for (auto _ : state) {
        for (Component* component : list) component->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_UpdateDispatch(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kObjects; ++i) GameObject::Create("ticker")->AddComponent<Ticker>();
    engine.Frame(1.0 / 45.0);  // Start them
    for (auto _ : state) {
        // Runs the update pass alone instead of a whole frame, so the gap to the plain loop is the
        // price of dispatch.
        engine.world().RunUpdates();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_UpdateDispatch);

void BM_SendMessage(benchmark::State& state) {
    Engine engine;
    GameObject* object = GameObject::Create("target");
    object->AddComponent<Ticker>();
    for (auto _ : state) object->SendMessage("Ping");
}
BENCHMARK(BM_SendMessage);

void BM_InvokeScheduleAndRun(benchmark::State& state) {
    Engine engine;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 100; ++i) tickers.push_back(GameObject::Create("ticker")->AddComponent<Ticker>());
    for (auto _ : state) {
        // With no delay the calls fall due at once, so scheduling and running are both timed. Each
        // of the 100 items also carries a hundredth of the frame's other costs.
        for (Ticker* ticker : tickers) ticker->Invoke("Ping", 0.0f);
        engine.Frame(1.0 / 45.0);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_InvokeScheduleAndRun);

// Suspends once, then counts through the pointer, so the counter must outlive the routine. Here it
// lives in the benchmark function, outside the loop.
Routine Short(int* done) {
    co_await NextFrame();
    ++*done;
}

void BM_Routines1000StartAndFinish(benchmark::State& state) {
    Engine engine;
    auto* owner = GameObject::Create("owner")->AddComponent<Ticker>();
    int done = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) owner->StartRoutine(Short(&done));
        engine.Frame(1.0 / 45.0);  // each resumes once and finishes
    }
    benchmark::DoNotOptimize(done);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Routines1000StartAndFinish);

void BM_Instantiate20Objects(benchmark::State& state) {
    Engine engine;
    GameObject* original = GameObject::Create("template");
    original->SetActive(false);
    // The root and 19 parts make the 20 objects that the item count below multiplies by.
    for (int i = 0; i < 19; ++i) {
        GameObject::Create("part", original->transform())->AddComponent<Ticker>();
    }
    std::vector<GameObject*> made;
    for (auto _ : state) {
        made.push_back(Instantiate(*original));
        // Clears the copies after every 100, that is 2,000 objects, so the world does not keep
        // growing. The timer is paused meanwhile, which leaves destruction out of the figure.
        if (made.size() == 100) {
            state.PauseTiming();
            for (GameObject* object : made) Destroy(object);
            engine.Frame(0.0);
            made.clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_Instantiate20Objects);

void BM_EmptyHeadlessFrame1000Objects(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kObjects; ++i) GameObject::Create("ticker")->AddComponent<Ticker>();
    engine.Frame(1.0 / 45.0);
    // Times the whole frame for the same 1,000 tickers, so the difference to BM_UpdateDispatch is
    // what a frame costs beyond its updates.
    for (auto _ : state) engine.Frame(1.0 / 45.0);
}
BENCHMARK(BM_EmptyHeadlessFrame1000Objects);

}  // namespace
}  // namespace brakmoor
