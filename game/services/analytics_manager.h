#pragma once
// Starts the analytics service once, before its first frame. The game sends no events
// of its own.

#include "engine/core/reflect.h"

namespace brakmoor {

class AnalyticsManager : public Component {
    BRAKMOOR_REFLECT(AnalyticsManager)
public:
    void Start() override;

    static AnalyticsManager* Instance();

private:
    static Ref<AnalyticsManager> _instance;
};

BRAKMOOR_COMPONENT(AnalyticsManager);

}  // namespace brakmoor
