#pragma once
// Saved progress: loads the PlayerData record from the preference store once at
// start-up, writes each piece back as it changes, and wipes a store that never
// recorded an app version. Owns the game's key names and value formats.

#include "engine/core/reflect.h"
#include "game/progress/player_data.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

class Prefs;

class LocalDataManager : public Component {
    BRAKMOOR_REFLECT(LocalDataManager)
public:
    static constexpr int kDefaultWorldCount = 20;
    static constexpr int64_t kFirstCredit = 200;
    static constexpr int64_t kDebugCredit = 20000000;
    // No game has this many worlds; an unlock beyond it is refused rather than
    // growing the list without bound.
    static constexpr int kMaxWorlds = 1024;
    // Levels beaten stop counting here: the finish, 300 units a level ahead, stays inside
    // the physics world's reach of a million units and where floats still hold a step.
    static constexpr int32_t kMaxPlayerLevel = 3000;

    std::string appIdentifier;  // the platform's package identifier, prefix of the game's keys

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    static LocalDataManager* Instance();

    // These read the registered manager and never search; without one they give the
    // values of a new record.
    static PlayerData* GetPlayerData();
    static int32_t PlayerLevel();
    static int32_t GetCurrWorld();
    static int64_t PlayerCredit();
    // Memory only; SaveCredits stores it.
    static void SetPlayerCredit(int64_t credit);
    static const std::vector<bool>& UnlockedWorld();

    // The store the manager reads and writes: the app's own unless told otherwise
    // (tests and tools point it at a store of their own).
    void UseStore(Prefs& store) { store_ = &store; }
    Prefs& store() const;

    void InitLocalDataManager();
    // Corrupt stored data never stops the load: a balance that is not a whole number
    // loads as 200 coins, a world-list piece that is not a true/false word as locked,
    // a level below 0 as 0 and one above kMaxPlayerLevel at it, a world that is not one
    // of the shipped worlds as world 0 (the unlocked list kept), an upgrade level below 1
    // as 1 and a boss share outside 0..1 as a fresh boss; each with one log line.
    void Load();
    // Kept within 0..kMaxPlayerLevel: a level won at the top stays there.
    void SetLevel(int32_t val);
    // The worlds the game ships: the scenes from 1 on named "world_..." (the showcase ends them).
    static int32_t ShippedWorldCount();
    void SaveCredits();
    void SetBossHealth(float val);
    void SetWorld(int32_t val);
    void UnlockWorld(int32_t val);
    void SaveUpgrades();
    void SaveSounds();
    bool IsFirstTime();
    const std::string& PlayerName();
    void SetPlayerName(std::string_view value);
    // Back to 200 coins, level 0 and world 0; upgrades, worlds, boss share and sound stay.
    void OnResetGame();
    // The track type the track generator starts from; written (not flushed) after a boss.
    int32_t GetPlatType() const;
    void SetPlatType(int32_t platType);

private:
    struct Keys {
        std::string appVersion, vibLevel, soundVol, playerLevel, playerCredit, worldId, unlockedWorld, bossHealth,
            pauseTime, platType;
        std::array<std::string, PlayerData::kUpgradeCount> upgrade;
    };
    void MakeKeys();
    int64_t LoadCredit() const;
    void LoadLevelAndWorld();
    void LoadUpgrades();
    void ReserveKeys();
    void LogResumeGap() const;

    static Ref<LocalDataManager> _instance;
    PlayerData m_DataObject;
    Keys keys_;
    Prefs* store_ = nullptr;
};

BRAKMOOR_COMPONENT(LocalDataManager, BRAKMOOR_METHOD(InitLocalDataManager), BRAKMOOR_METHOD(Load),
                   BRAKMOOR_METHOD(SetLevel), BRAKMOOR_METHOD(SaveCredits), BRAKMOOR_METHOD(SetBossHealth), BRAKMOOR_METHOD(SetWorld), BRAKMOOR_METHOD(UnlockWorld),
                   BRAKMOOR_METHOD(SaveUpgrades), BRAKMOOR_METHOD(SaveSounds), BRAKMOOR_METHOD(OnResetGame));

}  // namespace brakmoor
