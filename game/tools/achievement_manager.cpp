/*
 * Reads achievement records from JSON and hands them out by position or by id. Lookups return
 * copies, and an id that matches nothing gives a record of empty strings, so callers need no null
 * check.
 */
#include "game/tools/achievement_manager.h"

#include "game/core/settings/manager_instance.h"

#include <string_view>

namespace brakmoor {

bool FieldTraits<AchievementDefnition>::Load(const JsonValue& value, AchievementDefnition& out, LoadContext& context) {
    if (!field_detail::ExpectKind(value, JsonValue::Kind::Object, context)) return false;
    bool ok = true;
    for (const auto& [key, member] : value.members()) {
        std::string* target = key == "achievementId"     ? &out.achievementId
                              : key == "achievementName" ? &out.achievementName
                              : key == "unlockKey"       ? &out.unlockKey
                                                         : nullptr;
        // The loop goes on after a bad key, so one load reports later mistakes too. A key that is
        // absent is no error: its field keeps what out already held.
        if (!target) {
            context.Error(member.line(), "unknown key \"" + key + "\" in an achievement");
            ok = false;
            continue;
        }
        // Load stands before "&& ok" so that a member is still read after an earlier one has
        // failed.
        ok = FieldTraits<std::string>::Load(member, *target, context) && ok;
    }
    return ok;
}

Ref<AchievementManager> AchievementManager::_instance;

void AchievementManager::Awake() { _instance = this; }
AchievementManager* AchievementManager::instance() { return FindManager(_instance); }

AchievementDefnition AchievementManager::GetAchievementFromIndex(int id) const {
    // An id outside the list is a caller's slip: an empty record rather than a crash.
    if (id < 0 || static_cast<size_t>(id) >= _achievementObj.size()) return {};
    return _achievementObj[static_cast<size_t>(id)];
}

AchievementDefnition AchievementManager::GetAchievementFromName(const std::string& achievementId) const {
    // The search runs from the back: in a list with ids a, b, a, asking for a gives the entry at
    // index 2.
    for (auto it = _achievementObj.rbegin(); it != _achievementObj.rend(); ++it) {
        if (it->achievementId == achievementId) return *it;
    }
    return {};
}

}  // namespace brakmoor
