#pragma once
// An on-screen run clock: minutes and seconds since it was started, hidden once stopped.
// Which control starts and stops it is scene data.

#include "engine/core/reflect.h"

#include <string>

namespace brakmoor {

class Text;

class Timer : public Component {
    BRAKMOOR_REFLECT(Timer)
public:
    Ref<Text> timerText;
    Ref<GameObject> timer;  // the clock's display
    float startTime = 0;    // platform time at the start; 0 until then
    bool isFinish = false;

    void Update() override;

    static Timer* Instance();

    void LevelStart();
    void stopTimer();

    // "m:s.ss": whole minutes, then the remainder of the minute with two decimals,
    // not padded ("1:5.50").
    static std::string Format(float seconds);

private:
    static Ref<Timer> _instance;
};

BRAKMOOR_COMPONENT(Timer, BRAKMOOR_FIELD(timerText), BRAKMOOR_FIELD(timer), BRAKMOOR_METHOD(LevelStart),
                   BRAKMOOR_METHOD(stopTimer));

}  // namespace brakmoor
