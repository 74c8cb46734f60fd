/*
 * Holds the player's progress in memory and mirrors it to the key-value store. Awake must come
 * before Load, because it builds the key names that Load reads by. Load fills m_DataObject and the
 * settings in GlobalClass, replaces out-of-range values with a warning, and reserves room for
 * later saves. The static getters read the same data and fall back to zero or an empty list while
 * no manager is set. Setters that also write the store change memory first, while SetPlayerCredit
 * touches memory alone until SaveCredits runs.
 */
#include "game/progress/local_data_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/app.h"
#include "engine/platform/date_time_text.h"
#include "engine/platform/store/prefs.h"
#include "engine/platform/window_placement.h"
#include "game/core/settings/global_class.h"
#include "game/core/flow_calls.h"
#include "game/core/settings/manager_instance.h"
#include "game/progress/bool_list.h"
#include "game/progress/credit_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace brakmoor {
namespace {

constexpr std::string_view kNoVersion = "-1";
// This key and the next carry no app identifier in front, unlike those built by MakeKeys.
constexpr std::string_view kPlayerNameKey = "PlayerName";
constexpr std::string_view kFirstTimeKey = "isFirstTime";
constexpr std::string_view kDebugCreditText = "20000000";

std::string RandomPlayerName() { return fmt::format("player {}", Random::Range(0, 100)); }

// The window's size and place and the comfort choices are the desktop's settings, not
// progress, and may be written during the preloader's wait: the first start keeps them.
void WipeAllButDesktopSettings(Prefs& prefs, const std::string& appIdentifier) {
    const std::string window = WindowPlacement::Key("");
    const std::string comfort = appIdentifier + ".comfort.";
    for (const std::string& key : prefs.SortedKeys()) {
        if (!key.starts_with(window) && !key.starts_with(comfort)) prefs.DeleteKey(key);
    }
}

}  // namespace

Ref<LocalDataManager> LocalDataManager::_instance;

void LocalDataManager::Awake() {
    _instance = this;
    // The identifier must be known before MakeKeys, which puts it in front of each key.
    appIdentifier = App::Global().identifier();
    MakeKeys();
}

void LocalDataManager::MakeKeys() {
    auto key = [this](std::string_view suffix) { return appIdentifier + std::string(suffix); };
    keys_.appVersion = key(".appVersion");
    keys_.vibLevel = key(".VibLevel");
    keys_.soundVol = key(".SoundVol");
    keys_.playerLevel = key(".PlayerLevel");
    keys_.playerCredit = key(".PlayerCredit");
    keys_.worldId = key(".worldId");
    keys_.unlockedWorld = key(".unlockedWorld");
    keys_.bossHealth = key(".bossHealth");
    keys_.pauseTime = key(".PauseTime");
    keys_.platType = key(".platType");
    // Key numbers start at 1 while the array starts at 0: upgrade[0] is stored under ".upgrade1".
    for (size_t i = 0; i < keys_.upgrade.size(); ++i) keys_.upgrade[i] = key(".upgrade" + std::to_string(i + 1));
}

LocalDataManager* LocalDataManager::Instance() { return FindManager(_instance); }

// Looks at _instance directly, without the search in Instance(), so callers must expect null until
// it is set.
PlayerData* LocalDataManager::GetPlayerData() {
    LocalDataManager* manager = _instance.Get();
    return manager ? &manager->m_DataObject : nullptr;
}

int32_t LocalDataManager::PlayerLevel() {
    const PlayerData* data = GetPlayerData();
    return data ? data->playerLevel : 0;
}

int32_t LocalDataManager::GetCurrWorld() {
    const PlayerData* data = GetPlayerData();
    return data ? data->currWorldIndex : 0;
}

int64_t LocalDataManager::PlayerCredit() {
    const PlayerData* data = GetPlayerData();
    return data ? data->playerCredit : 0;
}

void LocalDataManager::SetPlayerCredit(int64_t credit) {
    if (PlayerData* data = GetPlayerData()) data->playerCredit = credit;
}

const std::vector<bool>& LocalDataManager::UnlockedWorld() {
    // Static because the function returns a reference, which must outlive the call. With a manager
    // present the caller sees the live list, which UnlockWorld may grow.
    static const std::vector<bool> kNone;
    const PlayerData* data = GetPlayerData();
    return data ? data->worldUnloackArray : kNone;
}

Prefs& LocalDataManager::store() const { return store_ ? *store_ : Prefs::Global(); }

void LocalDataManager::InitLocalDataManager() {
    Load();
    if (flow::HandOverLoadedProgress()) {
    } else {
        Log::ErrorFor(this, "LocalDataManager: no MainDirector to hand the loaded progress to");
    }
}

void LocalDataManager::Load() {
    Prefs& prefs = store();
    const std::string& version = App::Global().version();
    const std::string storedVersion = prefs.GetString(keys_.appVersion, kNoVersion);
    if (storedVersion != version) {
        // Only a store that never recorded a version is wiped; an update keeps progress.
        if (storedVersion == kNoVersion) WipeAllButDesktopSettings(prefs, appIdentifier);
        // Written after the wipe, which would otherwise delete it. From here on the store no
        // longer counts as new.
        prefs.SetString(keys_.appVersion, version);
        prefs.Save();
    }

    // PlayerName() returns GlobalClass::PlayerName itself after filling it if needed, so a name
    // already in memory survives another Load.
    GlobalClass::PlayerName = std::string(PlayerName());
    GlobalClass::VibrationLevel = prefs.GetInt(keys_.vibLevel, 1);
    GlobalClass::SoundVoulme = prefs.GetInt(keys_.soundVol, 1);

    PlayerData& data = m_DataObject;
    LoadLevelAndWorld();
    data.playerCredit = LoadCredit();

    int unreadable = 0;
    data.worldUnloackArray = BoolList::Load(prefs, keys_.unlockedWorld, false, kDefaultWorldCount, unreadable);
    if (unreadable > 0) {
        Log::WarningFor(this, "LocalDataManager: {} unreadable entries in the stored world list \"{}\" read as locked",
                        unreadable, prefs.GetString(keys_.unlockedWorld));
    }

    data.bossHealth = prefs.GetFloat(keys_.bossHealth, 1.0f);
    // The negated test also catches NaN, which fails both comparisons; asking for "below 0 or
    // above 1" would let it through.
    if (!(data.bossHealth >= 0.0f && data.bossHealth <= 1.0f)) {
        Log::WarningFor(this, "LocalDataManager: stored boss share {} is outside 0..1; the next boss starts fresh",
                        data.bossHealth);
        data.bossHealth = 1.0f;
    }
    LoadUpgrades();

    // LoadLevelAndWorld corrects the index in memory only; this puts the corrected one in the
    // store.
    prefs.SetInt(keys_.worldId, data.currWorldIndex);
    if (IsFirstTime()) {
        Log::Info("first time saving");
        // Needs the world list loaded above, since it sets entry 0 in it and stores the result.
        UnlockWorld(0);
        SaveSounds();
    }
    ReserveKeys();
}

// A level won, a coin or a boss blow saves during play: every key the game writes has its
// room in the store from here, so those saves take nothing from the heap.
void LocalDataManager::ReserveKeys() {
    Prefs& prefs = store();
    // The reserved type has to match the setter used for the key. The balance, for example, is
    // listed under Text below, because SaveCredits writes it as a string.
    for (const std::string* key : {&keys_.vibLevel, &keys_.soundVol, &keys_.playerLevel, &keys_.worldId, &keys_.platType}) {
        prefs.Reserve(*key, PrefType::Int);
    }
    for (const std::string& key : keys_.upgrade) prefs.Reserve(key, PrefType::Int);
    prefs.Reserve(kFirstTimeKey, PrefType::Int);
    prefs.Reserve(keys_.bossHealth, PrefType::Float);
    for (const std::string* key : {&keys_.playerCredit, &keys_.unlockedWorld, &keys_.pauseTime}) {
        prefs.Reserve(*key, PrefType::Text);
    }
    prefs.Reserve(kPlayerNameKey, PrefType::Text);
}

// Brings level and world into range in memory. With five shipped worlds the indexes 0 to 4 are
// kept and a stored 5 becomes 0. World 0 is accepted even when no world scene is found.
void LocalDataManager::LoadLevelAndWorld() {
    PlayerData& data = m_DataObject;
    data.playerLevel = store().GetInt(keys_.playerLevel, 0);
    if (data.playerLevel < 0) {
        Log::WarningFor(this, "LocalDataManager: stored level {} is below 0; starting from level 0", data.playerLevel);
        data.playerLevel = 0;
    } else if (data.playerLevel > kMaxPlayerLevel) {
        Log::WarningFor(this, "LocalDataManager: stored level {} is above the last one, {}; starting from there",
                        data.playerLevel, kMaxPlayerLevel);
        data.playerLevel = kMaxPlayerLevel;
    }
    data.currWorldIndex = store().GetInt(keys_.worldId, 0);
    if (data.currWorldIndex < 0) {
        Log::WarningFor(this, "LocalDataManager: stored world {} is below 0; choosing world 0", data.currWorldIndex);
        data.currWorldIndex = 0;
    } else if (data.currWorldIndex > 0 && data.currWorldIndex >= ShippedWorldCount()) {
        // Any other scene past the worlds (the showcase) cannot be played.
        Log::WarningFor(this, "LocalDataManager: stored world {} is not one of the {} worlds; choosing world 0",
                        data.currWorldIndex, ShippedWorldCount());
        data.currWorldIndex = 0;
    }
}

// Counts from scene 1 and stops at the first name without the prefix: if scenes 1 to 5 match and 6
// does not, the result is 5. A world scene placed after a gap is not counted.
int32_t LocalDataManager::ShippedWorldCount() {
    SceneManager& scenes = SceneManager::Instance();
    int32_t count = 0;
    while (scenes.SceneName(count + 1).starts_with("world_")) ++count;
    return count;
}

// A missing balance reads as "200" and takes the same path through Parse as a stored one. In debug
// mode the stored balance is not read at all.
int64_t LocalDataManager::LoadCredit() const {
    const std::string text =
        GlobalClass::isDebug ? std::string(kDebugCreditText) : store().GetString(keys_.playerCredit, "200");
    if (const auto credit = CreditText::Parse(text)) return *credit;
    Log::WarningFor(this, "LocalDataManager: stored balance \"{}\" is not a whole number; starting from {} coins", text,
                    kFirstCredit);
    return kFirstCredit;
}

void LocalDataManager::LoadUpgrades() {
    for (size_t i = 0; i < m_DataObject.upgradeValues.size(); ++i) {
        // A reference, so the correction below lands in the data object. Only the lower bound is
        // checked; a high level is kept as stored.
        int32_t& level = m_DataObject.upgradeValues[i];
        level = store().GetInt(keys_.upgrade[i], 1);
        if (level < 1) {
            Log::WarningFor(this, "LocalDataManager: stored level {} of upgrade {} is below 1; using 1", level, i + 1);
            level = 1;
        }
    }
}

void LocalDataManager::SetLevel(int32_t val) {
    val = std::clamp(val, 0, kMaxPlayerLevel);
    m_DataObject.playerLevel = val;
    store().SetInt(keys_.playerLevel, val);
    store().Save();
}

void LocalDataManager::SaveCredits() {
    store().SetString(keys_.playerCredit, CreditText::Format(m_DataObject.playerCredit));
    store().Save();
}

// The share is taken as given here; the 0 to 1 range is checked only when Load reads it back.
void LocalDataManager::SetBossHealth(float val) {
    m_DataObject.bossHealth = val;
    store().SetFloat(keys_.bossHealth, val);
    store().Save();
}

void LocalDataManager::SetWorld(int32_t val) {
    m_DataObject.currWorldIndex = val;
    store().SetInt(keys_.worldId, val);
    store().Save();
}

// Also makes the world the current one. With a stored list of three, unlocking world 4 grows it to
// five entries and leaves world 3 locked.
void LocalDataManager::UnlockWorld(int32_t val) {
    if (val < 0 || val >= kMaxWorlds) {
        Log::ErrorFor(this, "LocalDataManager: cannot unlock world {}", val);
        return;
    }
    std::vector<bool>& worlds = m_DataObject.worldUnloackArray;
    // A shorter stored list grows rather than losing the unlock.
    if (static_cast<size_t>(val) >= worlds.size()) worlds.resize(static_cast<size_t>(val) + 1, false);
    worlds[static_cast<size_t>(val)] = true;
    SetWorld(val);
    BoolList::Save(store(), keys_.unlockedWorld, worlds);
    // SetWorld has already saved, but before the list was written, so the list needs this second
    // save.
    store().Save();
}

void LocalDataManager::SaveUpgrades() {
    for (size_t i = 0; i < m_DataObject.upgradeValues.size(); ++i) {
        store().SetInt(keys_.upgrade[i], m_DataObject.upgradeValues[i]);
    }
    store().Save();
}

void LocalDataManager::SaveSounds() {
    store().SetInt(keys_.vibLevel, GlobalClass::VibrationLevel);
    store().SetInt(keys_.soundVol, GlobalClass::SoundVoulme);
    store().Save();
}

// Asking also leaves the mark, so only the first call on a store returns true. The presence of the
// key counts, not its value of 0.
bool LocalDataManager::IsFirstTime() {
    if (store().HasKey(kFirstTimeKey)) return false;
    store().SetInt(kFirstTimeKey, 0);
    return true;
}

// The name in memory comes first, then the stored one, then a random one. A random name is not
// written to the store here; SetPlayerName does that.
const std::string& LocalDataManager::PlayerName() {
    if (GlobalClass::PlayerName.empty()) {
        GlobalClass::PlayerName = store().GetString(kPlayerNameKey, RandomPlayerName());
    }
    // A stored name can itself be empty or a single space, so the result is checked again.
    if (GlobalClass::PlayerName.empty() || GlobalClass::PlayerName == " ") {
        GlobalClass::PlayerName = RandomPlayerName();
    }
    return GlobalClass::PlayerName;
}

void LocalDataManager::SetPlayerName(std::string_view value) {
    GlobalClass::PlayerName = value;
    store().SetString(kPlayerNameKey, value);
}

// Load finds the three keys gone and falls back to level 0, world 0 and the starting balance.
// Upgrades, unlocked worlds and the boss share keep their stored values, and the first-start mark
// stays, so those steps do not run again.
void LocalDataManager::OnResetGame() {
    store().DeleteKey(keys_.playerCredit);
    store().DeleteKey(keys_.playerLevel);
    store().DeleteKey(keys_.worldId);
    Load();
}

int32_t LocalDataManager::GetPlatType() const { return store().GetInt(keys_.platType, 0); }

void LocalDataManager::SetPlatType(int32_t platType) { store().SetInt(keys_.platType, platType); }

void LocalDataManager::OnApplicationPause(bool paused) {
    if (paused) {
        store().SetString(keys_.pauseTime, DateTimeText::Now());
        return;
    }
    LogResumeGap();
}

void LocalDataManager::OnApplicationQuit() { store().SetString(keys_.pauseTime, DateTimeText::Now()); }

void LocalDataManager::LogResumeGap() const {
    const std::time_t now = std::time(nullptr);
    // A missing or unreadable pause time counts as now, which makes the gap 0.
    const std::string text = store().GetString(keys_.pauseTime, DateTimeText::Format(now));
    const std::time_t pausedAt = DateTimeText::Parse(text).value_or(now);
    // A clock set back makes the gap negative; its size is what is reported.
    const long long seconds = std::llabs(static_cast<long long>(now - pausedAt));
    // Logs only the minutes within the hour: 5400 seconds are 90 minutes and appear as 30.
    Log::Info("totalRemainTime {}", (seconds / 60) % 60);
}

}  // namespace brakmoor
