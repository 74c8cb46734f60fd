#pragma once
// What a player sees of the game after a frame, as plain data: where the live opponents
// and the boss's hit areas show on the screen, which buttons can be pressed and where,
// and what is going on (menu, run, boss fight, level-over popup, fade, the soldier
// down), with the progress figures shown on the screen. The game fills it after every
// frame (play_view_publisher.h); whoever reads it (the autoplay bot, the run report)
// needs nothing else of the game. Fixed capacities: filling it never allocates.

#include <array>
#include <cstdint>
#include <string_view>

namespace brakmoor {

struct PlayView {
    static constexpr int kMaxOpponents = 48;
    static constexpr int kMaxBossAreas = 8;
    static constexpr int kMaxButtons = 8;
    static constexpr int kUpgrades = 4;  // health, gun, sword, coin value
    static constexpr int kNameLength = 16;

    // Window pixels, origin bottom-left, as touches are given.
    struct ScreenPoint {
        float x = 0;
        float y = 0;
    };
    // A live opponent or a boss hit area, where it shows.
    struct Target {
        ScreenPoint point;
        float distance = 0;   // from the soldier, world units
        float ahead = 0;      // how far in front of him along the track; below 0 once passed
        float weight = 1;     // what a hit there counts for (a boss's head more, its arms less)
        bool onScreen = false;  // in front of the camera and inside the window
        bool underUi = false;   // a press there would land on the HUD, not the world
    };
    struct Button {
        std::array<char, kNameLength> name{};  // the scene object's name
        ScreenPoint min;  // bottom-left corner
        ScreenPoint max;  // top-right corner
        std::string_view Name() const { return {name.data()}; }
        ScreenPoint Middle() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    };

    int64_t frame = 0;
    float screenWidth = 0;
    float screenHeight = 0;

    // What is going on.
    bool levelReady = false;  // a world is loaded and set up
    bool menuUp = false;      // the start group is shown: no run is on
    bool runOn = false;       // the soldier is running, fighting or down in a run
    bool bossFight = false;   // from the boss trigger until the popup closes or the reset
    bool bossBroken = false;  // the current boss is beaten
    bool bossAlive = false;   // a boss stands on the track and fights or waits to
    bool popupUp = false;     // the level-over popup is shown
    bool fadeUp = false;      // the fade cover is not clear
    bool soldierDown = false; // his hit points ran out in this run
    bool promoUp = false;     // the promotion panel covers the screen (its close: "Back")

    // What the screen shows.
    int32_t level = 0;    // the level number shown (saved level + 1)
    int64_t balance = 0;  // coins
    std::array<int32_t, kUpgrades> upgradeLevels{};

    int opponentCount = 0;
    std::array<Target, kMaxOpponents> opponents{};
    int bossAreaCount = 0;
    std::array<Target, kMaxBossAreas> bossAreas{};
    // Only buttons a tap at their middle would press: active, enabled, not covered.
    int buttonCount = 0;
    std::array<Button, kMaxButtons> buttons{};

    const Button* FindButton(std::string_view name) const {
        for (int i = 0; i < buttonCount; ++i) {
            if (buttons[static_cast<size_t>(i)].Name() == name) return &buttons[static_cast<size_t>(i)];
        }
        return nullptr;
    }
};

}  // namespace brakmoor
