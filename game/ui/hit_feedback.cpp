/*
 * Drives the edge's alpha from a countdown: a hit starts it at full strength, Update lowers it
 * with the time left, and one setter applies the alpha and switches the frame object.
 */
#include "game/ui/hit_feedback.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "game/core/settings/manager_instance.h"
#include "game/ui/comfort_settings.h"

#include <algorithm>

namespace brakmoor {

Ref<HitFeedback> HitFeedback::_instance;

void HitFeedback::Awake() {
    _instance = this;
    SetEdge(0);
}

void HitFeedback::OnDestroy() {
    // Only the registered instance clears the reference, so destroying another leaves it in place.
    if (_instance.Get() == this) _instance = nullptr;
}

HitFeedback* HitFeedback::Instance() { return FindManager(_instance); }

void HitFeedback::OnSoldierHit(int64_t damage) {
    if (damage <= 0 || ComfortSettings::ReducedMotion()) return;
    edgeLeft_ = edgeSeconds;
    SetEdge(edgeAlpha);
}

void HitFeedback::Update() {
    if (edgeLeft_ <= 0) return;
    edgeLeft_ -= Time::deltaTime();
    // A linear fade: with 0.55 and 0.35 s, 0.14 s left gives 0.22. The step that runs out passes
    // 0, which hides the frame.
    SetEdge(edgeLeft_ > 0 && edgeSeconds > 0 ? edgeAlpha * edgeLeft_ / edgeSeconds : 0.0f);
}

void HitFeedback::SetEdge(float alpha) {
    CanvasGroup* group = edge.Get();
    if (!group) return;
    group->SetAlpha(std::max(alpha, 0.0f));
    if (GameObject* frame = group->gameObject(); frame->activeSelf() != (alpha > 0)) frame->SetActive(alpha > 0);
}

bool HitFeedback::edgeShown() const {
    const CanvasGroup* group = edge.Get();
    return group && group->gameObject()->activeInHierarchy() && group->alpha() > 0;
}

}  // namespace brakmoor
