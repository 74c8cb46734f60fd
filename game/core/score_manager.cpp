/*
 * Keeps one static score record, so it can be read or reset without a live ScoreManager in any
 * scene.
 */
#include "game/core/score_manager.h"

#include "game/core/settings/manager_instance.h"

namespace brakmoor {

Ref<ScoreManager> ScoreManager::_instance;

ScoreManager* ScoreManager::instance() { return FindManager(_instance); }

void ScoreManager::ResetScoreObj() { currScoreObj = ScoreObject{}; }

ScoreObject& ScoreManager::GetCurrentScoreObj() { return currScoreObj; }

}  // namespace brakmoor
