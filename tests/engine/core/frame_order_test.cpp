#include "engine/core/reflect.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

class Probe : public Component {
    BRAKMOOR_REFLECT(Probe)
public:
    int updates = 0;
    void Update() override { ++updates; }
};
BRAKMOOR_COMPONENT(Probe)

TEST(FrameOrder, UpdatesRun) {
    GameHarness game;
    GameObject* object = GameObject::Create("probe");
    auto* probe = object->AddComponent<Probe>();
    game.Step(3);
    EXPECT_EQ(probe->updates, 3);
}

}  // namespace
}  // namespace brakmoor
