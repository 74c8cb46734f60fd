#pragma once
// Start-up milestones of a displayed run, each logged once with the wall time since the
// process started: "start-up: first frame on screen after N ms" after the first swap
// (with the phases marked on the way: "(display 60 ms, shaders 11 ms, ...)"),
// and "start-up: menu interactive after N ms" once a tap on the menu's Start button
// would start a run (the level is in place, the screen takes input, and the button is
// the topmost target under its middle). scripts/startup-time reads these lines.

#include <chrono>

namespace brakmoor {

class StartupTrace {
public:
    // Ends a phase of the start (a literal name) begun where the last one ended.
    void Mark(const char* phase);
    // Call after each frame is shown.
    void AfterFrame();

private:
    static constexpr int kPhases = 8;
    const char* names_[kPhases] = {};
    double ends_[kPhases] = {};
    int phases_ = 0;
    bool firstShown_ = false;
    bool menuShown_ = false;
};

// Milliseconds since the process started (its first code ran).
double MillisecondsSinceProcessStart();

}  // namespace brakmoor
