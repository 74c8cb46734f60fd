#pragma once
// The one rule for what the helicopter's gun is pointed at, shared by the autoplay bot,
// the aim assist and the tutorial's finger, so the three always agree: in a boss fight
// the boss's hit area that counts most (his head); otherwise the nearest live opponent
// the soldier has not run past yet. Only points a press could reach count: on the
// screen and not under the HUD.

#include "game/autoplay_view/play_view.h"

#include <optional>

namespace brakmoor {

std::optional<PlayView::ScreenPoint> AimTarget(const PlayView& view);

}  // namespace brakmoor
