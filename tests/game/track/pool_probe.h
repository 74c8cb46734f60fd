#pragma once
// A test item that records what its pool tells it.

#include "engine/core/reflect.h"
#include "game/track/pools/pool.h"

#include <string>
#include <vector>

namespace brakmoor {

class PoolProbe : public Component {
    BRAKMOOR_REFLECT(PoolProbe)
public:
    std::vector<std::string> heard;
    Ref<Pool> pool;

    void OnPoolCreate(Pool* from) {
        heard.push_back("OnPoolCreate");
        pool = from;
    }
    void OnPoolRelease(Pool* from) {
        heard.push_back("OnPoolRelease");
        pool = from;
    }
};

BRAKMOOR_COMPONENT(PoolProbe, BRAKMOOR_METHOD(OnPoolCreate), BRAKMOOR_METHOD(OnPoolRelease));

}  // namespace brakmoor
