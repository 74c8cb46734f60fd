#pragma once
// A game start on the shipped data with two small world scenes of the test's own in
// place of the shipped worlds: each has a LevelManager whose start points the test
// knows, and a test player template stands in for the soldier where the test wants one.
//   FlowWorld world;          // scene 0 loaded, one frame stepped, store in memory
//   world.LoadData();         // the preloader's call: progress, InitManager, world load
//   world.StepUntilReady();

#include "engine/core/math.h"
#include "engine/platform/store/prefs.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <memory>
#include <string>

namespace brakmoor {

class GamePlayManager;
class LocalDataManager;

class FlowWorld {
public:
    // Where the LevelManager of world w puts the player.
    static Vector3 PlayerStart(int world) { return Vector3(1.0f + static_cast<float>(world), 0.0f, 5.0f); }

    FlowWorld();
    ~FlowWorld();

    // A bare object named "TestPlayer" instead of the shipped player template.
    void UseTestPlayer();
    // A store that has been played before: nothing is wiped or set up as new.
    void Returning();
    void LoadData();
    // Steps until the world scene is set up; false if it never was.
    bool StepUntilReady(int maxFrames = 30);
    std::string Key(const std::string& suffix) const;

    GameHarness& game() { return *game_; }
    Prefs& store() { return store_; }
    GamePlayManager& flow() { return *flow_; }
    LocalDataManager& data() { return *data_; }

private:
    TempData root_;
    Prefs store_;
    std::unique_ptr<GameHarness> game_;
    GamePlayManager* flow_ = nullptr;
    LocalDataManager* data_ = nullptr;
};

}  // namespace brakmoor
