#include "app/bot/autoplay_bot.h"

#include <cmath>

namespace brakmoor {
namespace {

constexpr int kMinReaction = 4;
constexpr int kReactionSpread = 9;
// Moves smaller than this are not worth an event: the aim would not change.
constexpr float kMoveThreshold = 0.5f;

Vector2 ToVector(PlayView::ScreenPoint point) { return {point.x, point.y}; }

}  // namespace

AutoplayBot::AutoplayBot(uint64_t seed, bool aimAssist) : random_(seed), aimAssist_(aimAssist) {
    nextUpgrade_ = static_cast<int>(NextRandom() % PlayView::kUpgrades);
}

// splitmix64: small, and the same sequence on every platform.
uint64_t AutoplayBot::NextRandom() {
    uint64_t z = (random_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int AutoplayBot::ReactionFrames() { return kMinReaction + static_cast<int>(NextRandom() % kReactionSpread); }

void AutoplayBot::Step(const PlayView& view) {
    if (tapDown_) {
        input_.Release(kFinger);
        tapDown_ = false;
        return;
    }
    if (wait_ > 0) --wait_;
    if (!view.levelReady) {
        Lift();
        return;
    }
    if (view.promoUp) {
        // It takes every touch: closed first, wherever it showed.
        Lift();
        if (const PlayView::Button* back = view.FindButton("Back"); back && wait_ == 0) Tap(*back);
    } else if (view.runOn || view.popupUp) {
        InRun(view);
    } else if (view.menuUp) {
        InMenu(view);
    } else {
        Lift();  // between the menu and the run, or the reset
    }
}

void AutoplayBot::InMenu(const PlayView& view) {
    Lift();
    if (wait_ > 0 || view.fadeUp) return;
    // The start group takes taps only once the screen is up and clear.
    const PlayView::Button* start = view.FindButton("Start");
    if (!start) return;
    for (int i = 0; i < PlayView::kUpgrades; ++i) {
        const int track = (nextUpgrade_ + i) % PlayView::kUpgrades;
        if (const PlayView::Button* upgrade = view.FindButton(kUpgradeButtons[track])) {
            nextUpgrade_ = (track + 1) % PlayView::kUpgrades;
            Tap(*upgrade);
            return;
        }
    }
    Tap(*start);
}

void AutoplayBot::InRun(const PlayView& view) {
    if (view.popupUp) {
        Lift();
        if (wait_ > 0) return;
        if (const PlayView::Button* close = view.FindButton("Close")) Tap(*close);
        return;
    }
    if (view.soldierDown || view.fadeUp) {
        Lift();
        return;
    }
    const std::optional<PlayView::ScreenPoint> aim = aimAssist_ ? std::nullopt : AimTarget(view);
    if (aim) {
        HoldAt(*aim);
    } else {
        Lift();
    }
}

void AutoplayBot::Tap(const PlayView::Button& button) {
    // Somewhere in the middle half of the button, as a thumb lands.
    const float u = static_cast<float>(NextRandom() % 1000) / 1000.0f - 0.5f;
    const float v = static_cast<float>(NextRandom() % 1000) / 1000.0f - 0.5f;
    const PlayView::ScreenPoint middle = button.Middle();
    const Vector2 point{middle.x + u * 0.5f * (button.max.x - button.min.x),
                        middle.y + v * 0.5f * (button.max.y - button.min.y)};
    input_.Press(kFinger, point);
    tapDown_ = true;
    wait_ = ReactionFrames();
    ++taps_;
}

void AutoplayBot::HoldAt(PlayView::ScreenPoint point) {
    if (!holding_) {
        input_.Press(kFinger, ToVector(point));
        holding_ = true;
        return;
    }
    const Vector2 at = input_.position(kFinger);
    if (std::abs(at.x - point.x) > kMoveThreshold || std::abs(at.y - point.y) > kMoveThreshold) {
        input_.MoveTo(kFinger, ToVector(point));
    }
}

void AutoplayBot::Lift() {
    if (!holding_) return;
    input_.Release(kFinger);
    holding_ = false;
}

}  // namespace brakmoor
