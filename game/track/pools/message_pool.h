#pragma once
// The message family: every hand-out broadcasts "OnPoolCreate" and every hand-back
// "OnPoolRelease" with the pool, to the instance and all its descendants.

#include "game/track/pools/pool.h"

#include <string>

namespace brakmoor {

class MessagePool : public Pool {
    BRAKMOOR_REFLECT(MessagePool)
public:
    std::string _poolName;
    // Instances are always made under the pool; this decides whether a hand-out takes
    // them back there from wherever the caller put them.
    bool _parentInstances = true;

protected:
    void HandOut(GameObject& instance) override;
    void HandBack(GameObject& instance) override;
    std::string_view poolName() const override { return _poolName; }
};

BRAKMOOR_COMPONENT(MessagePool, BRAKMOOR_BASE(Pool), BRAKMOOR_FIELD(_poolName), BRAKMOOR_FIELD(_parentInstances));

}  // namespace brakmoor
