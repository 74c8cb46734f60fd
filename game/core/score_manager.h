#pragma once
// The score record of the current process, reset by the game flow at start-up. No game
// logic fills its counts yet.

#include "engine/core/reflect.h"

#include <cstdint>

namespace brakmoor {

struct ScoreObject {
    int32_t pickUpCredits = 0;
    int32_t levelWinCredit = 0;
};

class ScoreManager : public Component {
    BRAKMOOR_REFLECT(ScoreManager)
public:
    static ScoreManager* instance();

    static void ResetScoreObj();
    static ScoreObject& GetCurrentScoreObj();

private:
    static Ref<ScoreManager> _instance;
    static inline ScoreObject currScoreObj;
};

BRAKMOOR_COMPONENT(ScoreManager);

}  // namespace brakmoor
