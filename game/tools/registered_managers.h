#pragma once
// Scene components that only hold settings and make themselves findable: the level
// file settings, the object dictionary and the power-up manager.

#include "engine/core/reflect.h"

#include <cstdint>
#include <string>

namespace brakmoor {

class LevelSaveLoad : public Component {
    BRAKMOOR_REFLECT(LevelSaveLoad)
public:
    int32_t levelNo = 0;
    std::string defaultPath;

    void Awake() override;
    static LevelSaveLoad* instance();

private:
    static Ref<LevelSaveLoad> _instance;
};

BRAKMOOR_COMPONENT(LevelSaveLoad, BRAKMOOR_FIELD(levelNo), BRAKMOOR_FIELD(defaultPath));

// Found when first asked; it does not register itself.
class ObjectDictionary : public Component {
    BRAKMOOR_REFLECT(ObjectDictionary)
public:
    static ObjectDictionary* instance();

private:
    static Ref<ObjectDictionary> _instance;
};

BRAKMOOR_COMPONENT(ObjectDictionary);

class PowerupManager : public Component {
    BRAKMOOR_REFLECT(PowerupManager)
public:
    void Awake() override;
    static PowerupManager* instance();

private:
    static Ref<PowerupManager> _instance;
};

BRAKMOOR_COMPONENT(PowerupManager);

}  // namespace brakmoor
