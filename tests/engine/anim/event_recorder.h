#pragma once
// A component that counts the animation events it receives, by argument text.

#include "engine/core/reflect.h"

#include <map>
#include <string>
#include <string_view>

namespace brakmoor {

class EventRecorder : public Component {
    BRAKMOOR_REFLECT(EventRecorder)
public:
    std::map<std::string, int, std::less<>> counts;
    std::string order;  // names in arrival order, space separated
    int lastInt = 0;
    float lastFloat = 0;

    void Record(std::string_view name) {
        ++counts[std::string(name)];
        order += std::string(name) + " ";
    }
    void TakeInt(int value) { lastInt = value; }
    void TakeFloat(float value) { lastFloat = value; }
    int Count(std::string_view name) const {
        auto it = counts.find(name);
        return it == counts.end() ? 0 : it->second;
    }
};

BRAKMOOR_COMPONENT(EventRecorder, BRAKMOOR_METHOD(Record), BRAKMOOR_METHOD(TakeInt), BRAKMOOR_METHOD(TakeFloat));

}  // namespace brakmoor
