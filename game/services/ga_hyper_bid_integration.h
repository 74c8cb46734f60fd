#pragma once
// An ad-mediation hook the start-up scene carries; it has no fields and does nothing.

#include "engine/core/reflect.h"

namespace brakmoor {

class GAHyperBidIntegration : public Component {
    BRAKMOOR_REFLECT(GAHyperBidIntegration)
};

BRAKMOOR_COMPONENT(GAHyperBidIntegration);

}  // namespace brakmoor
