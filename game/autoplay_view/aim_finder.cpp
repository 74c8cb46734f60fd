/*
 * Refills the one PlayView it keeps with the present targets, then returns the point AimTarget
 * picks, or nothing when none qualifies.
 */
#include "game/autoplay_view/aim_finder.h"

#include "game/autoplay_view/aim_target.h"

namespace brakmoor {

AimFinder::AimFinder() : view_(std::make_unique<PlayView>()) {}

AimFinder::~AimFinder() = default;

std::optional<Vector2> AimFinder::Find() {
    publisher_.PublishTargets(*view_);
    const std::optional<PlayView::ScreenPoint> point = AimTarget(*view_);
    if (!point) return std::nullopt;
    return Vector2{point->x, point->y};
}

}  // namespace brakmoor
