/*
 * Gives static access to the engine's one TimeState, narrowing its double clocks to float. While
 * inFixedStep is set, time() and deltaTime() answer from the fixed clock instead of the frame
 * clock.
 */
#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace brakmoor {
namespace {
TimeState& State() { return Engine::Instance().time(); }
}  // namespace

float Time::time() { return static_cast<float>(State().inFixedStep ? State().fixedTime : State().time); }
double Time::timeAsDouble() { return State().time; }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(State().fixedTime); }
float Time::deltaTime() { return State().inFixedStep ? State().fixedDeltaTime : State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // A step of 0.0001 or less is ignored and the old one stays, so zero and negative steps cannot
    // get in here.
    if (seconds > 0.0001f) State().fixedDeltaTime = seconds;
}
float Time::realtimeSinceStartup() { return static_cast<float>(State().realtimeSinceStartup); }
int64_t Time::frameCount() { return State().frameCount; }
float Time::timeScale() { return State().timeScale; }
float Time::shownFrameInterval() { return static_cast<float>(State().shownInterval); }
float Time::shownFrameWork() { return static_cast<float>(State().shownWork); }
// A negative scale is stored as 0: -1 gives 0, while 0.5 stays.
void Time::SetTimeScale(float scale) { State().timeScale = scale < 0 ? 0 : scale; }

}  // namespace brakmoor
