#pragma once
// The game clock, read through static calls from anywhere.

#include <cstdint>

namespace brakmoor {

struct TimeState {
    double time = 0;               // scaled seconds since start
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtimeSinceStartup = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    int64_t fixedStepCount = 0;
    bool inFixedStep = false;
    // Wall-clock measures of the shown frames, set by the app loop (0 when nothing is shown):
    // seconds between the last two frames shown, and what the last one took to run and show.
    double shownInterval = 0;
    double shownWork = 0;
};

class Time {
public:
    static float time();
    static float unscaledTime();
    static float fixedTime();
    // Inside FixedUpdate this is fixedDeltaTime, so the same code moves things right in both.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float realtimeSinceStartup();
    static int64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
    static double timeAsDouble();
    // Wall-clock seconds between the last two frames shown, and what the last one cost.
    static float shownFrameInterval();
    static float shownFrameWork();
};

}  // namespace brakmoor
