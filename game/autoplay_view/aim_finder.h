#pragma once
// The aim target of this moment, for the game's own aiming (the aim assist, the
// tutorial's finger): the opponents and the boss's hit areas published now, picked by
// the rule the bot uses (aim_target.h). Allocates nothing once made.

#include "engine/core/math.h"
#include "game/autoplay_view/play_view_publisher.h"

#include <memory>
#include <optional>

namespace brakmoor {

struct PlayView;

class AimFinder {
public:
    AimFinder();
    ~AimFinder();
    AimFinder(const AimFinder&) = delete;
    AimFinder& operator=(const AimFinder&) = delete;

    // In window pixels, origin bottom-left, as touches are given.
    std::optional<Vector2> Find();

private:
    PlayViewPublisher publisher_;
    std::unique_ptr<PlayView> view_;
};

}  // namespace brakmoor
