#pragma once
// Boots the real engine headless with fixed frames for game tests:
//   GameHarness game({.scene = "startup"});
//   game.Step(45);
//   ASSERT_TRUE(game.StepUntil([&] { return coin->collected; }, 200));

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace brakmoor {

// Where the game's data folder is for tests.
std::string TestAssetRoot();

class GameHarness {
public:
    struct Options {
        std::string scene;  // name or empty for none
        uint64_t seed = 1;
        std::string assetRoot;  // empty: the game's data folder
        double frameTime = 1.0 / 45.0;
        float fixedDeltaTime = 0.02f;
        bool echoLog = false;
    };
    GameHarness();
    explicit GameHarness(Options options);
    ~GameHarness();

    Engine& engine() { return *engine_; }
    LogCapture& log() { return *log_; }
    double frameTime() const { return options_.frameTime; }

    void Step(int frames = 1);
    // Steps until the predicate holds (checked after each frame); false if it never did.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames);
    // Loads a scene at once; false (with the errors in the log) when it cannot.
    bool LoadScene(std::string_view name);
    // An active object by name or "root/child/..." path.
    GameObject* Find(std::string_view path) const;

private:
    Options options_;
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace brakmoor
