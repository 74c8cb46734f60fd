#pragma once
// The game-flow manager: one persistent component that owns the player and the current
// boss, keeps the opponents' values for the current level and the coin-value table,
// carries the upgrade component on its own object, applies every change of the coin
// balance, loads world scenes and sequences a run (menu, start, running, boss fight,
// level-over popup, next level, death and reset). It moves nothing itself: it tells
// the player, helicopter, track, camera, screens and audio what to do.

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/particle_system.h"
#include "game/core/level_values.h"

#include <cstdint>
#include <map>
#include <string>

namespace brakmoor {

class CoinPool;
class EnemyBoss;
class Player;
class UpgradeCost;

class GamePlayManager : public Component {
    BRAKMOOR_REFLECT(GamePlayManager)
public:
    static constexpr int kTargetFrameRate = 45;
    // Level-1 damage of the helicopter's gun, which grows with the level like an opponent.
    static constexpr int32_t kHeliGunBaseDmg = 10;
    static constexpr float kLevelOverPopupDelay = 1.0f;
    static constexpr float kFadeOutDelay = 2.0f;

    using LevelValues = brakmoor::LevelValues;

    Ref<GameObject> playerPrefab;
    Ref<ParticleSystem> explodeParticle;   // one effect, moved to every barrel that blows
    Ref<ParticleSystem> levelWinParticle;
    // Reward of the level just won: computed when the popup opens, paid when it closes.
    int64_t levelWinCoins = 0;
    // The current level's opponents; read by obstacles and the boss when they spawn.
    LevelValues levelValues;
    // Base value of a coin template -> what such a coin is worth now.
    std::map<int32_t, int64_t> goldValues;

    void Awake() override;
    void OnDestroy() override;

    static GamePlayManager* Instance();
    UpgradeCost* GetUpgrade() const;
    // The live player; null before the first world scene is in place.
    Player* GetPlayer() const;
    GameObject* GetPlayerObject() const;
    // The boss of the current level; null until a boss segment is laid.
    EnemyBoss* GetCurrBoss() const;

    void InitManager();
    // Loads scene number sceneindex (world w is scene w + 1) over every scene but the
    // persistent one.
    void SetWorld(int32_t sceneindex);
    void OnSceneLoaded(const std::string& scene, int buildIndex);
    // False from the start of a scene load until the loaded level is set up; Start
    // is ignored meanwhile.
    bool IsLevelReady() const { return levelReady; }

    // The road of a run.
    void StartGameplay();
    // The boss segment's boss: from the pool of kind saved level % 3, set up for this
    // level (and the share a lost fight left); null (logged) when that pool has none.
    EnemyBoss* GetBoss();
    void BeginBossFight();
    void EndBossFight();
    void ShowLevelOverPopup();
    void OnClosePopUp();
    void EndGameplay();
    void ResetGame();
    void OnFadeOut();
    void PlayExplosionAtPos(const Vector3& pos);

    // Every change of the coin balance: added, buttons re-tested, shown and saved.
    void SetCredit(int64_t _addCredit);
    // Adds what a collected coin of this base value is worth; a value no template
    // registered adds nothing (logged).
    void OnGoldCollect(int32_t value);
    // The balance must exceed the price: equal is not enough.
    bool CheckForSufficientCredit(int64_t _checkCredit) const;

    // Purchases, bound by name to the upgrade buttons.
    void OnUpgrade1() { OnUpgrade(1); }
    void OnUpgrade2() { OnUpgrade(2); }
    void OnUpgrade3() { OnUpgrade(3); }
    void OnUpgrade4() { OnUpgrade(4); }
    void OnUpgrade5() { OnUpgrade(5); }
    // Buys the next level of track 1..5; affordability is the buttons' test.
    void OnUpgrade(int track);
    void CheckUpdateNotifications(bool isForced);
    void SetUnlockNotification(int32_t upgrade1, int32_t upgrade2, int32_t upgrade3, int32_t upgrade4);

    // Click and tap feedback, usable without an instance.
    static void OnButtonClick();
    static void OnBoostTap();
    // The same, for buttons and controls that call by name.
    void ClickFeedback() { OnButtonClick(); }
    void TapFeedback() { OnBoostTap(); }

    // Growth of opponents with the level and of the player with upgrade levels. The
    // fractional steps go through 32-bit floats on purpose: these are the balanced
    // numbers. Past the 64-bit range the values stay at its top. isLog has no effect.
    static int64_t ValueForLevel(int64_t baseValue, int32_t currLevel, bool isLog = false);
    static int64_t ValueForUpgradeLevel(int64_t baseValue, int32_t currLevel, bool isLog = false);
    // In 32-bit floats like the health refill it drives; t is clamped to [0, 1].
    static int64_t Lerp(int64_t a, int64_t b, float t);
    // Degrees into [0, 360).
    static float ClampAngle(float eulerAngles);
    // Coins for reaching level n (the number of the level just reached).
    static int64_t LevelWinCoins(int32_t n);
    // A coin of base value k at coin-upgrade level u4: k + k * (u4 - 1) / 5, rounded down.
    static int64_t GoldValueAtUpgrade(int32_t k, int32_t u4);
    static LevelValues LevelValuesFor(int32_t level);
    // The level shown and scaled: saved level + 1.
    static int32_t CurrentLevel();

    // Opponent values for the current level, spread over three frames.
    Routine CalculateValuesOnLevelUp();
    void CalculateAllGoldValue();
    // Registers a coin template's base value with itself as its worth; false (logged)
    // when the value is registered already.
    bool AddGoldValue(int32_t goldValue);
    // The base values of the small, medium and large dropped-coin templates, in that order.
    void RegisterCoinTemplates();
    // What a coin of this base value is worth now; 0 for an unregistered value.
    int64_t GoldValueOf(int32_t value) const;
    void CalculateLevelWinCoins();

private:
    Routine LoadWorldScene(int32_t sceneindex);
    void CreatePlayerIfNone();
    // What a purchase changes: the soldier's values and models, or the coin values.
    void ApplyUpgrade(int track);

    static Ref<GamePlayManager> _instance;
    Ref<UpgradeCost> thisUpgrades;
    Ref<GameObject> playerObject;
    Ref<Player> _player;  // playerObject's Player
    Ref<EnemyBoss> _currBoss;
    bool levelReady = false;
    bool rewardPending = false;  // a popup is open whose reward is not paid yet
    int sceneLoadedListener = 0;
};

BRAKMOOR_COMPONENT(GamePlayManager, BRAKMOOR_FIELD(playerPrefab), BRAKMOOR_FIELD(explodeParticle),
                   BRAKMOOR_FIELD(levelWinParticle), BRAKMOOR_METHOD(InitManager), BRAKMOOR_METHOD(SetWorld),
                   BRAKMOOR_METHOD(StartGameplay), BRAKMOOR_METHOD(BeginBossFight), BRAKMOOR_METHOD(EndBossFight),
                   BRAKMOOR_METHOD(ShowLevelOverPopup), BRAKMOOR_METHOD(OnClosePopUp), BRAKMOOR_METHOD(EndGameplay),
                   BRAKMOOR_METHOD(ResetGame), BRAKMOOR_METHOD(OnFadeOut), BRAKMOOR_METHOD(SetCredit),
                   BRAKMOOR_METHOD(OnGoldCollect), BRAKMOOR_METHOD(OnUpgrade1), BRAKMOOR_METHOD(OnUpgrade2),
                   BRAKMOOR_METHOD(OnUpgrade3), BRAKMOOR_METHOD(OnUpgrade4), BRAKMOOR_METHOD(OnUpgrade5),
                   BRAKMOOR_METHOD(CheckUpdateNotifications), BRAKMOOR_METHOD_AS(OnButtonClick, ClickFeedback),
                   BRAKMOOR_METHOD_AS(OnBoostTap, TapFeedback), BRAKMOOR_METHOD(CalculateAllGoldValue),
                   BRAKMOOR_METHOD(CalculateLevelWinCoins));

}  // namespace brakmoor
