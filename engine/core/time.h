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
};

}  // namespace brakmoor
