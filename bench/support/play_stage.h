#pragma once
// A frame of real play topped up to its busiest, for the busy-frame benchmarks and their
// pixel test: the shipped start-up scene on a store in memory, through the start into the
// saved world, Start, a few seconds of the soldier running, then five live segments with
// every opponent spot filled, 40 helicopter bullets in the air, at least 300 live
// particles from the game's own effects and a dozen hit numbers over the full HUD. Every
// frame until then is drawn offscreen (the warm-up); after it the scene stands still, so
// each later Render draws the same content.

#include "engine/core/engine.h"
#include "engine/platform/store/prefs.h"
#include "engine/render/display.h"
#include "engine/render/render_system.h"

#include <memory>
#include <string>

namespace brakmoor::bench {

class PlayStage {
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    PlayStage();
    ~PlayStage();

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    Display& display() { return *display_; }
    RenderSystem& render() { return *render_; }

    int segments = 0, opponents = 0, bullets = 0, particles = 0, hitNumbers = 0;
    // Bullet's objects in the physics world against the colliders in play.
    int physicsObjects = 0, liveColliders = 0;

private:
    void Step(int frames);
    bool Play();
    void TopUp();
    void Count();

    int extraOpponents_ = 0;
    int hitNumbersShown_ = 0;
    Prefs store_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<RenderSystem> render_;
    std::string error_;
};

}  // namespace brakmoor::bench
