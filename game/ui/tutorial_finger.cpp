/*
 * Moves a pointer image towards a target found anew on each update, or back to its rest position
 * when there is none. Awake records the rest position and the ring's scale as the data set them,
 * and OnEnable returns to that state. Update works in the parent's local coordinates, decides from
 * the distance left whether the finger is holding, and shows and scales the ring accordingly.
 */
#include "game/ui/tutorial_finger.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/autoplay_view/aim_finder.h"
#include "game/ui/comfort_settings.h"

#include <cmath>
#include <optional>

namespace brakmoor {
namespace {

constexpr float kPulsePerSecond = 2.0f;
// The ring's scale swings between 0.85 and 1.15 of its own size.
constexpr float kPulseDepth = 0.15f;

}  // namespace

// Defined here, where AimFinder is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TutorialFinger::TutorialFinger() = default;
TutorialFinger::~TutorialFinger() = default;

void TutorialFinger::Awake() {
    finder_ = std::make_unique<AimFinder>();
    rect_ = GetComponent<RectTransform>();
    if (const RectTransform* rect = rect_.Get()) rest_ = rect->anchoredPosition();
    if (const GameObject* ring = touchRing.Get()) ringScale_ = ring->transform()->localScale();
}

void TutorialFinger::OnEnable() {
    // Every tutorial starts from the rest, as a hand comes in.
    holding_ = false;
    pulse_ = 0;
    if (RectTransform* rect = rect_.Get()) rect->SetAnchoredPosition(rest_);
    if (GameObject* ring = touchRing.Get()) ring->SetActive(false);
}

void TutorialFinger::Update() {
    RectTransform* rect = rect_.Get();
    const Transform* parent = transform()->parent();
    const RectTransform* area = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    UiSystem* ui = UiSystem::TryInstance();
    if (!rect || !area || !ui || !finder_) return;
    Vector2 goal = rest_;
    bool aimed = false;
    if (const std::optional<Vector2> target = finder_->Find()) {
        Vector2 local;
        // A target that cannot be converted counts as none, so the finger heads for its rest.
        aimed = ui->ScreenToLocal(*area, *target, local);
        if (aimed) goal = local;
    }
    const bool still = ComfortSettings::ReducedMotion();
    const Vector2 at = rect->anchoredPosition();
    // The exponential makes the glide independent of the frame rate: with glideSeconds 0.35, a
    // frame of 0.035 s covers about 9.5% of the remaining way. glideSeconds must stay above zero.
    const float step = still ? 1.0f : 1.0f - std::exp(-Time::deltaTime() / glideSeconds);
    const Vector2 next = at + (goal - at) * step;
    rect->SetAnchoredPosition(next);
    // Measured after the move. Requiring a target keeps the ring hidden when the finger is merely
    // near its rest.
    holding_ = aimed && glm::length(goal - next) <= holdDistance;
    GameObject* ring = touchRing.Get();
    if (!ring) return;
    if (ring->activeSelf() != holding_) ring->SetActive(holding_);
    if (!holding_) return;
    // The ring breathes while the finger holds, as a held press does.
    pulse_ += Time::deltaTime() * kPulsePerSecond;
    // pulse_ counts cycles: an eighth of a second into the hold it is 0.25, the sine is 1 and the
    // scale 1.15.
    const float breath = still ? 1.0f : 1.0f + kPulseDepth * std::sin(pulse_ * 2.0f * 3.14159265f);
    // Scales from the stored size, not the current one, so the breathing does not build up over
    // frames.
    ring->transform()->SetLocalScale(ringScale_ * breath);
}

Vector2 TutorialFinger::TipOnScreen() const {
    const Transform* parent = transform()->parent();
    const RectTransform* area = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    const RectTransform* rect = rect_.Get();
    UiSystem* ui = UiSystem::TryInstance();
    // Stays at (-1, -1) when the parent area, the finger's own rect or the UI system is absent.
    Vector2 point(-1.0f);
    if (area && rect && ui) ui->LocalToScreen(*area, rect->anchoredPosition(), point);
    return point;
}

}  // namespace brakmoor
