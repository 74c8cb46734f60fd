/*
 * Holds the one static reference behind each manager's accessor: two managers fill theirs in
 * Awake, ObjectDictionary leaves its own to the lookup, and the accessors all go through
 * FindManager.
 */
#include "game/tools/registered_managers.h"

#include "game/core/settings/manager_instance.h"

namespace brakmoor {

Ref<LevelSaveLoad> LevelSaveLoad::_instance;
Ref<ObjectDictionary> ObjectDictionary::_instance;
Ref<PowerupManager> PowerupManager::_instance;

void LevelSaveLoad::Awake() { _instance = this; }
LevelSaveLoad* LevelSaveLoad::instance() { return FindManager(_instance); }

ObjectDictionary* ObjectDictionary::instance() { return FindManager(_instance); }

void PowerupManager::Awake() { _instance = this; }
PowerupManager* PowerupManager::instance() { return FindManager(_instance); }

}  // namespace brakmoor
