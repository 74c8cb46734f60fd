/*
 * Carries the game from loaded progress through run, boss fight and reward back to the menu.
 * InitManager sets prices and coin values and loads the world; OnSceneLoaded then lets
 * StartGameplay through by setting levelReady. EndBossFight moves the saved level up and schedules
 * the popup, OnClosePopUp pays its reward, and EndGameplay resets everything for the next run.
 * Level and balance live in LocalDataManager, and balance changes made here go through SetCredit
 * so that display, upgrade buttons and saved data follow.
 */
#include "game/core/game_play_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/platform/app.h"
#include "engine/platform/services/haptics.h"
#include "game/core/settings/global_class.h"
#include "game/core/level_manager.h"
#include "game/core/main_director.h"
#include "game/core/settings/manager_instance.h"
#include "game/core/settings/saturating.h"
#include "game/core/score_manager.h"
#include "game/player/camera_manager.h"
#include "game/player/helicopter_controller.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/number_handler.h"
#include "game/progress/upgrade_cost.h"
#include "game/services/audio_manager.h"
#include "game/track/coins/coin.h"
#include "game/track/opponents/enemy_boss.h"
#include "game/track/segments/platform.h"
#include "game/track/pools/platform_pool.h"
#include "game/track/segments/platform_spawner.h"
#include "game/track/pools/pool_manager.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/screen_fade.h"

#include <limits>
#include <memory>

namespace brakmoor {

Ref<GamePlayManager> GamePlayManager::_instance;

void GamePlayManager::Awake() {
    App& app = App::Global();
    app.SetSleepTimeout(App::kNeverSleep);
    app.SetTargetFrameRate(kTargetFrameRate);
    _instance = this;
    // The prices must sit on the same object. Without them the manager keeps running, but
    // purchases are refused.
    thisUpgrades = GetComponent<UpgradeCost>();
    if (!thisUpgrades) Log::ErrorFor(this, "GamePlayManager: no UpgradeCost on its object");
}

void GamePlayManager::OnDestroy() {
    // At shutdown the engine may already be gone, and the scene manager with it, so it is asked
    // for only while the engine exists.
    if (sceneLoadedListener != 0 && Engine::TryInstance()) SceneManager::Instance().RemoveSceneLoaded(sceneLoadedListener);
    sceneLoadedListener = 0;
}

GamePlayManager* GamePlayManager::Instance() { return FindManager(_instance); }

UpgradeCost* GamePlayManager::GetUpgrade() const { return thisUpgrades.Get(); }

Player* GamePlayManager::GetPlayer() const { return _player.Get(); }

GameObject* GamePlayManager::GetPlayerObject() const { return playerObject.Get(); }

EnemyBoss* GamePlayManager::GetCurrBoss() const { return _currBoss.Get(); }

void GamePlayManager::InitManager() {
    // The id doubles as the mark that a listener is in place, so a repeated call does not add a
    // second one and set up each scene twice.
    if (sceneLoadedListener == 0) {
        // The listener holds a Ref and not a bare this, so a scene that finishes loading after the
        // manager is gone calls nothing.
        Ref<GamePlayManager> self(this);
        sceneLoadedListener = SceneManager::Instance().AddSceneLoaded([self](const std::string& scene, int buildIndex) {
            if (GamePlayManager* flow = self.Get()) flow->OnSceneLoaded(scene, buildIndex);
        });
    }
    UpgradeCost* upgrades = thisUpgrades.Get();
    PlayerData* data = LocalDataManager::GetPlayerData();
    if (upgrades && data) {
        upgrades->SetAllNextData(*data);
    } else {
        Log::ErrorFor(this, "GamePlayManager: upgrade prices need an UpgradeCost and loaded progress");
    }
    GlobalClass::enableColor = Color(1, 1, 1, 1);
    GlobalClass::disableColor = Color(1, 1, 1, 0.5f);
    ScoreManager::ResetScoreObj();
    StartRoutine(CalculateValuesOnLevelUp());
    // Must come before CalculateAllGoldValue, which only rescales the values already registered.
    RegisterCoinTemplates();
    CalculateAllGoldValue();
    // Scene indices run one ahead of saved worlds: world 0 loads scene 1.
    SetWorld(LocalDataManager::GetCurrWorld() + 1);
}

// Scene loading.

void GamePlayManager::SetWorld(int32_t sceneindex) { StartRoutine(LoadWorldScene(sceneindex)); }

Routine GamePlayManager::LoadWorldScene(int32_t sceneindex) {
    // Start would reach a level that is about to be replaced.
    const bool wasReady = levelReady;
    levelReady = false;
    co_await GlobalClass::update_EOF;
    co_await GlobalClass::update_EOF;
    // The shared pointer lives in the routine and keeps the operation alive while it waits.
    // Success needs no step here, since the scene-loaded listener sets levelReady; a failed load
    // puts the earlier value back.
    const std::shared_ptr<AsyncOperation> load = SceneManager::Instance().LoadSceneAsync(sceneindex);
    while (!load->isDone()) co_await NextFrame();
    if (load->failed()) {
        // The old scene is still in place and still playable.
        Log::ErrorFor(this, "GamePlayManager: scene {} did not load: {}", sceneindex, load->error());
        levelReady = wasReady;
    }
}

void GamePlayManager::OnSceneLoaded(const std::string& scene, int /*buildIndex*/) {
    // The player comes first, so that he already exists when the level is set up.
    CreatePlayerIfNone();
    if (LevelManager* level = LevelManager::Instance()) {
        level->InitLevel();
    } else {
        Log::ErrorFor(this, "GamePlayManager: scene {} has no LevelManager", scene);
    }
    Log::Info("OnSceneLoaded: {}", scene);
    // Set last, so a start is turned away until player and level have had their set-up.
    levelReady = true;
}

void GamePlayManager::CreatePlayerIfNone() {
    // The player is made once and reused for later scenes; a new one is made only when the
    // reference is empty.
    if (playerObject) return;
    if (!playerPrefab) {
        Log::ErrorFor(this, "GamePlayManager: no playerPrefab");
        return;
    }
    playerObject = Instantiate(*playerPrefab, Vector3(0.0f), Math::Identity());
    // Null if the prefab carries no Player, which is why the users of _player check it.
    _player = playerObject->GetComponent<Player>();
}

// The road of a run.

void GamePlayManager::StartGameplay() {
    if (!levelReady) {
        Log::Info("StartGameplay: the level is still loading; ignored");
        return;
    }
    if (LevelManager* level = LevelManager::Instance()) level->StartGameplay();
    if (AudioManager* audio = AudioManager::Instance()) audio->OnGamePlayLoad();
    if (Player* player = _player.Get()) player->OnStartGame();
}

EnemyBoss* GamePlayManager::GetBoss() {
    // Cleared first, so a failed pick leaves no boss from an earlier level as the current one.
    _currBoss = nullptr;
    PoolManager* pools = PoolManager::Instance();
    // The saved level modulo 3 picks the pool, so the kinds take turns: saved levels 0, 3 and 6
    // use pool 0, and saved level 7 uses pool 1.
    BossPool* pool = pools ? pools->BossPoolFor(LocalDataManager::PlayerLevel() % 3) : nullptr;
    if (!pool) return nullptr;
    GameObject* taken = pool->Take(Vector3(0.0f));
    if (!taken) return nullptr;
    EnemyBoss* boss = taken->GetComponent<EnemyBoss>();
    if (!boss) {
        // Kept out, it would never go back: a boss kind is a template with an EnemyBoss.
        Log::ErrorFor(this, "GamePlayManager: the template of boss pool {} has no EnemyBoss", pool->gameObject()->name());
        pool->Release(taken);
        return nullptr;
    }
    // Recorded before SetUpBoss, so whatever runs inside it and asks for the current boss gets
    // this one.
    _currBoss = boss;
    boss->SetUpBoss();
    return boss;
}

void GamePlayManager::BeginBossFight() {
    // Raised before the player and the track are told, so code they run already sees the fight as
    // on.
    GlobalClass::isBossFight = true;
    if (Player* player = _player.Get()) player->OnBossBattleBegin();
    if (PlatformSpawner* track = PlatformSpawner::Instance()) track->OnBeginBossFight();
}

void GamePlayManager::EndBossFight() {
    if (levelWinParticle) {
        // The effect is moved to the player before it plays; without a player it plays where it
        // last was.
        if (const GameObject* player = playerObject.Get()) {
            levelWinParticle->transform()->SetPosition(player->transform()->position());
        }
        levelWinParticle->Play();
    }
    // CurrentLevel is the saved level plus one, so this moves progress up by one: with 4 saved, 5
    // is stored and CurrentLevel becomes 6. The enemy values and the level display below read the
    // result, so they must come after it, and a second call for the same fight would move up
    // again.
    if (LocalDataManager* data = LocalDataManager::Instance()) data->SetLevel(CurrentLevel());
    StartRoutine(CalculateValuesOnLevelUp());
    if (GamePlayScreen* screen = GamePlayScreen::Instance()) screen->UpdateLevel(CurrentLevel());
    if (Player* player = _player.Get()) player->OnBossBattleEnd();
    if (HelicopterController* heli = HelicopterController::Instance()) heli->OnAttackUpgrade();
    if (LocalDataManager* data = LocalDataManager::Instance()) data->SetBossHealth(1.0f);
    if (PlatformSpawner* track = PlatformSpawner::Instance()) track->OnEndBossFight();
    // Cancelling first leaves a single popup pending, with its delay counted from this call.
    CancelInvoke("ShowLevelOverPopup");
    Invoke("ShowLevelOverPopup", kLevelOverPopupDelay);
}

void GamePlayManager::ShowLevelOverPopup() {
    // The saved level has already moved up, so the number and the reward belong to the new current
    // level: with 4 saved before the fight, both use 6. The amount is stored, so that closing the
    // popup pays exactly what it showed.
    CalculateLevelWinCoins();
    rewardPending = true;
    if (GamePlayScreen* screen = GamePlayScreen::Instance()) {
        screen->OnLevelOver(CurrentLevel(), "+" + NumberHandler::GetString(levelWinCoins));
    }
}

void GamePlayManager::OnClosePopUp() {
    // The flag stays up from the boss trigger through the popup; EndBossFight does not lower it.
    GlobalClass::isBossFight = false;
    if (levelWinParticle) levelWinParticle->Stop();
    // One popup pays once, however many closes reach it.
    if (rewardPending) {
        // Lowered before paying, so a close that arrives while SetCredit runs finds nothing left
        // to pay.
        rewardPending = false;
        SetCredit(levelWinCoins);
    }
    if (Player* player = _player.Get()) player->OnClosePopup();
}

void GamePlayManager::EndGameplay() {
    if (GamePlayScreen* screen = GamePlayScreen::Instance()) screen->ExitScreen();
    ResetGame();
}

void GamePlayManager::ResetGame() {
    GlobalClass::isBossFight = false;
    // A reward not yet collected is dropped, and a popup still waiting is cancelled below, so
    // neither turns up in the next run.
    rewardPending = false;
    CancelInvoke("ShowLevelOverPopup");
    if (HelicopterController* heli = HelicopterController::Instance()) heli->Reset();
    if (PlatformSpawner* track = PlatformSpawner::Instance()) track->ResetAll();
    if (CameraManager* camera = CameraManager::Instance()) camera->ResetCamParent();
    if (Player* player = _player.Get()) player->DisableRunner();
    if (MainDirector* director = MainDirector::Instance()) director->RemoveUnUsedAssets();
    // The loaded scene is set up again and not reloaded, so levelReady keeps its value.
    if (LevelManager* level = LevelManager::Instance()) level->InitLevel();
    if (GamePlayScreen* screen = GamePlayScreen::Instance()) screen->InitScreen();
    // As with the popup, a fade still waiting from an earlier reset is replaced, so it does not
    // fire early.
    CancelInvoke("OnFadeOut");
    Invoke("OnFadeOut", kFadeOutDelay);
}

void GamePlayManager::OnFadeOut() {
    if (ScreenFade* fade = ScreenFade::screenFade.Get()) fade->ShowFadeOutEffect();
}

void GamePlayManager::PlayExplosionAtPos(const Vector3& pos) {
    if (!explodeParticle) return;
    // One effect serves all explosions: a new one moves it, even if the last is still playing.
    explodeParticle->transform()->SetPosition(pos);
    explodeParticle->Play();
}

// The coin balance.

void GamePlayManager::SetCredit(int64_t _addCredit) {
    // The sum stops at the limits of the type, so a huge balance cannot wrap round to a negative
    // one. It is stored first because the display below reads it back.
    LocalDataManager::SetPlayerCredit(Saturating::Add(LocalDataManager::PlayerCredit(), _addCredit));
    // Spending forces the check and earning does not: -50 passes true, 20 passes false.
    CheckUpdateNotifications(_addCredit < 0);
    if (GamePlayScreen* screen = GamePlayScreen::Instance()) {
        screen->SetCoins(NumberHandler::GetString(LocalDataManager::PlayerCredit()));
    }
    if (LocalDataManager* data = LocalDataManager::Instance()) data->SaveCredits();
}

void GamePlayManager::OnGoldCollect(int32_t value) {
    // The value is a key, the coin's base value; what gets paid is its worth at the present
    // upgrade level.
    const auto found = goldValues.find(value);
    if (found == goldValues.end()) {
        Log::ErrorFor(this, "GamePlayManager: a coin of value {} was collected but no coin template has it", value);
        return;
    }
    SetCredit(found->second);
}

int64_t GamePlayManager::GoldValueOf(int32_t value) const {
    const auto found = goldValues.find(value);
    // An unknown value is worth 0 here and is not logged, unlike in OnGoldCollect.
    return found == goldValues.end() ? 0 : found->second;
}

bool GamePlayManager::CheckForSufficientCredit(int64_t _checkCredit) const {
    // Strictly less: with 100 coins a price of 100 is refused and one of 99 accepted, so a
    // purchase that passes leaves at least one coin.
    return _checkCredit < LocalDataManager::PlayerCredit();
}

// Upgrades.

void GamePlayManager::OnUpgrade(int track) {
    UpgradeCost* upgrades = thisUpgrades.Get();
    PlayerData* data = LocalDataManager::GetPlayerData();
    // The balance is not compared here; CheckForSufficientCredit answers that before the call.
    if (!upgrades || !data || track < 1 || track > UpgradeCost::kTrackCount) {
        Log::ErrorFor(this, "GamePlayManager: cannot buy upgrade {}", track);
        return;
    }
    UpgradeCost::Track& bought = upgrades->track(track);
    // A track at its maximum has no next level to sell, whoever asks.
    if (bought.nextUpgradeCost == 0) {
        Log::WarningFor(this, "GamePlayManager: upgrade {} is at its maximum", track);
        return;
    }
    // Copied before SetNextUpgrade replaces it with the price of the level after.
    const int64_t price = bought.nextUpgradeCost;
    bought.currUpgrade += 1;
    data->SetUpgrade(track, bought.currUpgrade);
    SetCredit(-price);
    upgrades->SetNextUpgrade(track);
    // SetCredit has already run this check, but against the old price. It runs again so that the
    // buttons reflect the new one.
    CheckUpdateNotifications(true);
    ApplyUpgrade(track);
}

void GamePlayManager::ApplyUpgrade(int track) {
    Player* player = _player.Get();
    switch (track) {
        case 1:
            if (player) player->OnHealthUpgrade();
            break;
        case 2:
            if (player) player->OnAttackUpgrade();
            break;
        case 3:
            if (player) player->OnMeleeUpgrade();
            break;
        case 4:
            if (player) player->OnGoldUpgrade();
            // Coin worth is kept in this manager, so it is refreshed even when there is no player
            // to tell.
            CalculateAllGoldValue();
            break;
        default:
            break;  // track 5 has no effect in play
    }
}

void GamePlayManager::CheckUpdateNotifications(bool isForced) {
    UpgradeCost* upgrades = thisUpgrades.Get();
    if (!upgrades) return;
    // A braced list is evaluated from left to right, so the tracks are checked in order from 1 to
    // 4.
    const int32_t results[] = {
        upgrades->OnCheckForUpdateUpgrade(1, isForced), upgrades->OnCheckForUpdateUpgrade(2, isForced),
        upgrades->OnCheckForUpdateUpgrade(3, isForced), upgrades->OnCheckForUpdateUpgrade(4, isForced)};
    SetUnlockNotification(results[0], results[1], results[2], results[3]);
}

void GamePlayManager::SetUnlockNotification(int32_t upgrade1, int32_t upgrade2, int32_t upgrade3, int32_t upgrade4) {
    GamePlayScreen* screen = GamePlayScreen::Instance();
    if (!screen) return;
    // A positive result switches the button on; zero or less switches it off.
    screen->SetUpgrade1Button(upgrade1 > 0);
    screen->SetUpgrade2Button(upgrade2 > 0);
    screen->SetUpgrade3Button(upgrade3 > 0);
    screen->SetUpgrade4Button(upgrade4 > 0);
}

// Feedback.

void GamePlayManager::OnButtonClick() {
    if (GlobalClass::VibrationOn()) Haptics::Global().SelectionTick();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayMouseClickSound();
}

void GamePlayManager::OnBoostTap() {
    if (GlobalClass::VibrationOn()) Haptics::Global().LightImpact();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBoostTapAudio();
}

// Level values and coin values.

int32_t GamePlayManager::CurrentLevel() {
    const int32_t saved = LocalDataManager::PlayerLevel();
    // Saved progress counts from 0 and the level from 1: 0 saved is level 1. At the largest value
    // it stays put, since adding one would overflow.
    return saved == std::numeric_limits<int32_t>::max() ? saved : saved + 1;
}

Routine GamePlayManager::CalculateValuesOnLevelUp() {
    // The level is read once: every stage uses the level the routine started with.
    const LevelValues values = LevelValuesFor(CurrentLevel());
    // The values arrive in three stages with a wait between them. Until the last has run,
    // levelValues can mix old and new levels, the boss's figures changing last.
    levelValues.propObsHealth = values.propObsHealth;
    levelValues.smallEnemyHealth = values.smallEnemyHealth;
    levelValues.smallEnemyDamage = values.smallEnemyDamage;
    co_await GlobalClass::update_EOF;
    levelValues.mediumEnemyHealth = values.mediumEnemyHealth;
    levelValues.mediumEnemyDamage = values.mediumEnemyDamage;
    co_await GlobalClass::update_EOF;
    levelValues.bossEnemyHealth = values.bossEnemyHealth;
    levelValues.bossEnemyDamage = values.bossEnemyDamage;
}

void GamePlayManager::CalculateAllGoldValue() {
    const UpgradeCost* upgrades = thisUpgrades.Get();
    // Without upgrades the coins are valued at level 1.
    const int32_t level = upgrades ? upgrades->currUpgrade(4) : 1;
    // Worked out from the base value and not from the last worth, so repeated calls do not
    // compound.
    for (auto& [base, worth] : goldValues) worth = GoldValueAtUpgrade(base, level);
}

bool GamePlayManager::AddGoldValue(int32_t goldValue) {
    // On a duplicate the first entry stays. A new one starts out worth its base value until
    // CalculateAllGoldValue runs.
    if (!goldValues.emplace(goldValue, goldValue).second) {
        Log::ErrorFor(this, "GamePlayManager: two coin templates have the value {}; their values must differ", goldValue);
        return false;
    }
    return true;
}

void GamePlayManager::RegisterCoinTemplates() {
    const PoolManager* pools = PoolManager::Instance();
    if (!pools) {
        Log::ErrorFor(this, "GamePlayManager: no PoolManager: no coin values registered");
        return;
    }
    for (const CoinPool* pool : {pools->smallCoins.Get(), pools->medCoins.Get(), pools->largeCoins.Get()}) {
        const GameObject* prefab = pool ? pool->_prefab.Get() : nullptr;
        const Coin* coin = prefab ? prefab->GetComponent<Coin>() : nullptr;
        if (!coin) {
            Log::ErrorFor(this, "GamePlayManager: a coin pool of the PoolManager has no template with a Coin");
            // One faulty pool does not stop the others; its coins then have no entry, and
            // OnGoldCollect reports them without paying.
            continue;
        }
        AddGoldValue(coin->goldValue);
    }
}

void GamePlayManager::CalculateLevelWinCoins() { levelWinCoins = LevelWinCoins(CurrentLevel()); }

}  // namespace brakmoor
