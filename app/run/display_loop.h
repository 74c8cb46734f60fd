#pragma once
// The drawn frame loop, one pass at a time: Step() pumps the events, runs the whole
// 1/45 s game frames that fell due (without drawing all but the last) and shows the
// frame. A desktop loop calls Step and WaitUntilDue in turn; a browser calls Step from
// its animation-frame callback and never waits.

#include "app/run/render_span.h"
#include "engine/render/display.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/render_system.h"

#include <cstdint>
#include <memory>
#include <string>

namespace brakmoor {

class Engine;
class PlaySession;
class StartupTrace;

class DisplayLoop {
public:
    struct Options {
        int64_t frames = -1;  // negative: until the run ends
        int screenshotEvery = 0;
        std::string screenshot;  // empty: none asked for
    };

    // Null when the renderer cannot start on the display (it logged why).
    static std::unique_ptr<DisplayLoop> Start(Engine& engine, std::unique_ptr<Display> display, PlaySession& session,
                                              StartupTrace& startup, Options options);
    ~DisplayLoop();
    DisplayLoop(const DisplayLoop&) = delete;
    DisplayLoop& operator=(const DisplayLoop&) = delete;

    // One pass; false once the run is over (frames done, quit, window closed, stop asked).
    bool Step();
    // Sleeps until the next frame falls due; offscreen frames never wait.
    void WaitUntilDue() const;
    // The screenshot asked for at the end; false (logged) when it could not be written.
    bool Finish();

    Display& display() { return *display_; }

private:
    DisplayLoop(Engine& engine, std::unique_ptr<Display> display, PlaySession& session, StartupTrace& startup,
                Options options);

    bool FramesLeft() const { return options_.frames < 0 || frame_ < options_.frames; }

    Engine& engine_;
    std::unique_ptr<Display> display_;
    PlaySession& session_;
    StartupTrace& startup_;
    Options options_;
    bool offscreen_ = false;
    // The markers go around the renderer, which adds itself to the frame loop.
    RenderSpan drawing_;
    std::unique_ptr<RenderSystem> renderer_;
    FramePacer pacer_;
    std::string shots_;
    int shot_ = 0;
    int64_t frame_ = 0;
    double lastShown_ = 0;
};

}  // namespace brakmoor
