#pragma once
// A player that plays the real game through the touch screen. After every frame it
// looks at the PlayView and queues the touches of the next frame through
// ScriptedInput, as a finger would:
//   menu     buys what it can afford, one tap at a time, round-robin over health, gun,
//            sword and coin value, then taps Start;
//   running  holds the screen on the game's aim target (aim_target.h: the nearest live
//            opponent ahead, the boss's head in a boss fight), following it as it moves;
//            with the aim assist on it sends no aiming touch and lets the game aim;
//   popup    taps Close;
//   down     lets go and waits for the menu to come back.
// Its choices (where within a button it taps, how long it waits between taps, which
// upgrade it starts with) come from its seed alone, so a seed repeats a run.

#include "engine/input/scripted_input.h"
#include "game/autoplay_view/aim_target.h"
#include "game/autoplay_view/play_view.h"

#include <cstdint>
#include <optional>

namespace brakmoor {

class AutoplayBot {
public:
    static constexpr int kFinger = 0;
    // Upgrade buttons by track, in the round-robin's order.
    static constexpr const char* kUpgradeButtons[PlayView::kUpgrades] = {"Upgrade1", "Upgrade2", "Upgrade3",
                                                                         "Upgrade4"};

    // aimAssist: the game aims by itself (the "Aim assist" switch is on), so the bot
    // only taps buttons.
    explicit AutoplayBot(uint64_t seed, bool aimAssist = false);

    void Step(const PlayView& view);

    int64_t taps() const { return taps_; }
    bool holding() const { return holding_; }

private:
    void InMenu(const PlayView& view);
    void InRun(const PlayView& view);
    void Tap(const PlayView::Button& button);
    void HoldAt(PlayView::ScreenPoint point);
    void Lift();
    uint64_t NextRandom();
    // Frames a person would take before the next tap.
    int ReactionFrames();

    ScriptedInput input_;
    uint64_t random_;
    bool aimAssist_ = false;
    int wait_ = 0;
    bool tapDown_ = false;  // a tap's press is down; it lifts in the next step
    bool holding_ = false;
    int nextUpgrade_ = 0;
    int64_t taps_ = 0;
};

}  // namespace brakmoor
