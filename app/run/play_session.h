#pragma once
// What the executable does around every frame of a run: times it, publishes the
// PlayView, lets the autoplay bot queue its touches, adds the frame to the run report,
// records it or plays a recording into it, and says when to stop (the level or deaths
// asked for reached, a scene that did not load, a replay done or off its recording);
// quitting, SIGTERM and the window closing end the loops through the app. The frame
// loops call BeginFrame before the engine's frame (and step it by the time step it
// returns) and EndFrame after it (after the frame is shown, for drawn runs), and Finish
// once at the end.

#include "app/bot/autoplay_bot.h"
#include "app/run/run_recorder.h"
#include "app/run/run_replay.h"
#include "app/run/run_report.h"
#include "game/autoplay_view/play_view.h"
#include "game/autoplay_view/play_view_publisher.h"

#include <cstdint>
#include <memory>
#include <string>

namespace brakmoor {

class Engine;

class PlaySession {
public:
    struct Options {
        bool autoplay = false;
        bool aimAssist = false;  // the game aims by itself: the bot sends no aiming touch
        uint64_t seed = 1;
        std::string report;      // empty: none
        int32_t untilLevel = 0;  // 0: no such stop
        int32_t untilDeaths = 0;  // 0: no such stop
        std::string record;           // --record: the whole run into this file at exit
        RunRecorder* recorder = nullptr;  // borrowed for the session; null: nothing recorded
        RunReplay* replay = nullptr;      // borrowed; null: live input
    };

    PlaySession(Engine& engine, Options options);

    // frameTime: the live step; returns the one to take (a replay's recorded one).
    double BeginFrame(double frameTime);
    // renderCpuMs: what drawing took inside the frame, left out of its simulation time.
    void EndFrame(double renderCpuMs = 0);
    // The level or the deaths asked for are reached, or a scene did not load.
    bool ShouldStop() const;
    // A scene or prefab was damaged (logged with file and line): the run fails.
    bool sceneLoadFailed() const;
    // Writes the report; false (logged) when it could not.
    bool Finish();

    const PlayView& view() const { return *view_; }

private:
    void LogMemoryEveryMinute();
    RecordedFigures Figures() const;

    Engine& engine_;
    Options options_;
    std::unique_ptr<PlayView> view_;
    PlayViewPublisher publisher_;
    std::unique_ptr<AutoplayBot> bot_;
    RunReport report_;
    double cpuAtStart_ = 0;
    double wallAtStart_ = 0;
    int64_t allocationsAtStart_ = 0;
    int64_t driverAllocationsAtStart_ = 0;
    int64_t loggedMinute_ = 0;
};

}  // namespace brakmoor
