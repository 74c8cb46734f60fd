#pragma once
// Game-wide settings and the level-1 balancing constants. Process-wide values that
// every part of the game reads; only the writers named with each field change them.

#include "engine/core/math.h"
#include "engine/core/routine.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brakmoor {

class GlobalClass {
public:
    GlobalClass() = delete;

    static inline std::string GameName = "Brakmoor";
    static inline std::string moreGamesAndroid = "https://play.google.com/store/apps/dev?id=brakmoor";
    static inline std::string privacyPolicy = "https://brakmoor.example.org/privacy";
    static inline std::string moreGamesIos;

    // Loading progress then ignores the stored balance and starts with 20000000 coins.
    static inline bool isDebug = false;
    static inline bool isTutorialActive = false;
    // Screens shorter than 1.5 times their width; set by MainDirector at start-up.
    static inline bool isWide = false;
    static inline std::string PlayerName;

    // Shared waits: routines await these instead of making a new wait each time.
    static inline decltype(EndOfFrame()) update_EOF = EndOfFrame();
    static inline decltype(NextFixedUpdate()) update_FixedUpdate = NextFixedUpdate();

    // Switches: exactly 1 means on, any other value off.
    static inline int32_t SoundVoulme = 1;
    static inline int32_t VibrationLevel = 1;

    // Upgrade button tints; the game flow sets them when it initialises.
    static inline Color enableColor = {0, 0, 0, 0};
    static inline Color disableColor = {0, 0, 0, 0};

    // Level-1 values that the growth functions scale.
    static inline int32_t baseHealth = 100;
    static inline int32_t baseGunDmg = 5;
    static inline int32_t baseSwdDmg = 20;
    static inline int32_t lvlBossBaseHP = 300;
    static inline int32_t lvlBossBaseDmg = 15;
    static inline int32_t medEnemyBaseHp = 100;
    static inline int32_t medEnemyBaseDmg = 10;
    static inline int32_t smallEnemyBaseHp = 75;
    static inline int32_t smallEnemyBaseDmg = 5;
    static inline int32_t propObsBaseHp = 50;
    static inline int32_t tntBaseDmg = 100;
    static inline int32_t totalGunCount = 5;

    // From the start of a boss fight until its popup is closed or the run is reset.
    static inline bool isBossFight = false;
    static inline bool isAutoRun = false;

    // The switches' one rule: exactly 1 means on.
    static bool SoundOn() { return SoundVoulme == 1; }
    static bool VibrationOn() { return VibrationLevel == 1; }

    // Every value above that a run changes (the screen shape, the name, the switches, the
    // tints, the boss fight, the developer page) back as a new process has it: the game
    // calls it before it makes its engine, and the test fixtures before and after each game,
    // so no run starts from what another left.
    static void ResetToLaunchValues();

    // Only "true", "True" and "TRUE"; no trimming, no other spellings.
    static bool ToBool(std::string_view aText);
};

}  // namespace brakmoor
