#include "game/autoplay_view/aim_target.h"

namespace brakmoor {
namespace {

bool Reachable(const PlayView::Target& target) { return target.onScreen && !target.underUi; }

const PlayView::Target* Nearest(const PlayView& view) {
    const PlayView::Target* best = nullptr;
    for (int i = 0; i < view.opponentCount; ++i) {
        const PlayView::Target& target = view.opponents[static_cast<size_t>(i)];
        // What he has run past is no longer in his way.
        if (!Reachable(target) || target.ahead < 0) continue;
        if (!best || target.distance < best->distance) best = &target;
    }
    return best;
}

const PlayView::Target* Weightiest(const PlayView& view) {
    const PlayView::Target* best = nullptr;
    for (int i = 0; i < view.bossAreaCount; ++i) {
        const PlayView::Target& target = view.bossAreas[static_cast<size_t>(i)];
        if (!Reachable(target)) continue;
        if (!best || target.weight > best->weight) best = &target;
    }
    return best;
}

}  // namespace

std::optional<PlayView::ScreenPoint> AimTarget(const PlayView& view) {
    // During a boss fight only the boss is worth the bullets.
    const PlayView::Target* best = view.bossFight ? Weightiest(view) : Nearest(view);
    if (!best) return std::nullopt;
    return best->point;
}

}  // namespace brakmoor
