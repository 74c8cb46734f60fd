#pragma once
// The list of achievements a level can unlock, looked up by position or by id.

#include "engine/core/reflect.h"
#include "engine/data/field_traits.h"

#include <string>
#include <vector>

namespace brakmoor {

struct AchievementDefnition {
    std::string achievementId;
    std::string achievementName;
    std::string unlockKey;
};

template <>
struct FieldTraits<AchievementDefnition> : PlainCopy<AchievementDefnition> {
    static bool Load(const JsonValue& value, AchievementDefnition& out, LoadContext& context);
};

class AchievementManager : public Component {
    BRAKMOOR_REFLECT(AchievementManager)
public:
    std::vector<AchievementDefnition> _achievementObj;

    void Awake() override;
    static AchievementManager* instance();

    // Entry id; an empty record for an id outside the list.
    AchievementDefnition GetAchievementFromIndex(int id) const;
    // The last entry with this id, or an empty record when none has it.
    AchievementDefnition GetAchievementFromName(const std::string& achievementId) const;

private:
    static Ref<AchievementManager> _instance;
};

BRAKMOOR_COMPONENT(AchievementManager, BRAKMOOR_FIELD(_achievementObj));

}  // namespace brakmoor
