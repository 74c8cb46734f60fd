/*
 * Keeps preferences in a map in memory and writes changes to a database file only on Save. Opening
 * loads every good row into the map, so reads never touch the file. Setters and DeleteKey change
 * an entry and list it in dirty_, and DeleteAll sets a wipe flag; Save commits both together and
 * clears them only on success. The backing decides what Save does: a file is written, memory alone
 * counts as saved, and no backing fails.
 */
#include "engine/platform/store/prefs.h"

#include "engine/core/log.h"
#include "engine/platform/app.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {

Prefs& Prefs::Global() {
    // The initializer runs once, so a single listener is added however often Global is called. The
    // listener uses instance without capturing it, as it has static storage.
    static Prefs& prefs = []() -> Prefs& {
        static Prefs instance;
        App::Global().AddListener(
            [](AppEvent event) {
                if (event == AppEvent::Pause || event == AppEvent::Quit) instance.Save();
            },
            ListenerOrder::Last);
        return instance;
    }();
    return prefs;
}

Prefs::Prefs() = default;

Prefs::Prefs(const std::string& path) { Open(path); }

Prefs::~Prefs() = default;

bool Prefs::Open(const std::string& path) { return OpenWith(path, PrefsDatabase::Mode::ReadWrite); }

bool Prefs::OpenReadOnly(const std::string& path) { return OpenWith(path, PrefsDatabase::Mode::ReadOnly); }

bool Prefs::OpenWith(const std::string& path, PrefsDatabase::Mode mode) {
    // Drops unsaved changes too, so whoever switches stores has to call Save first.
    ForgetMemory();
    report_ = database_.Open(path, mode);
    if (!database_.isOpen()) {
        // The report from the database is kept, and Save quotes its detail as the reason while
        // there is no backing.
        backing_ = Backing::None;
        return false;
    }
    backing_ = Backing::File;
    std::string error;
    std::size_t damagedRows = 0;
    std::string damagedKeys;
    const bool loaded = database_.Load(
        [this](const PrefsDatabase::Row& row) {
            Entry& entry = entries_[std::string(row.key)];
            entry.type = row.type;
            entry.intValue = row.intValue;
            entry.floatValue = row.floatValue;
            entry.text = row.text;
        },
        damagedRows, damagedKeys, error);
    if (!loaded) {
        // The integrity check passed, so this is an I/O failure; keep the file untouched and play from memory.
        Log::Error("Prefs: cannot read the store at {}: {}; changes stay in memory", path, error);
        // Rows may have been loaded before the failure; they are dropped so that a partly read
        // store is not taken for the whole.
        ForgetMemory();
        database_.Close();
        backing_ = Backing::None;
        report_ = {StoreState::Unreadable, error};
        return false;
    }
    report_.keyCount = entries_.size();
    report_.damagedRows = damagedRows;
    report_.damagedKeys = damagedKeys;
    // A damaged value reads as its default; the rest of the store is good and is kept.
    if (damagedRows > 0) {
        Log::Warning("Prefs: skipped {} damaged value(s) in {} that break the store's rules ({}); the rest is kept",
                     damagedRows, path, damagedKeys);
    }
    return true;
}

void Prefs::OpenInMemory() {
    ForgetMemory();
    database_.Close();
    report_ = {StoreState::Missing};
    backing_ = Backing::Memory;
}

void Prefs::Close() {
    ForgetMemory();
    database_.Close();
    backing_ = Backing::None;
    report_ = {};
}

void Prefs::ForgetMemory() {
    failure_ = {};
    // dirty_ holds pointers to items in entries_, so the two are always cleared together.
    entries_.clear();
    dirty_.clear();
    wipePending_ = false;
}

const Prefs::Entry* Prefs::Find(std::string_view key, PrefType type) const {
    const auto found = entries_.find(key);
    // A type mismatch counts as missing: a key set with SetInt to 5 makes GetFloat return its
    // default, not 5.0.
    if (found == entries_.end() || found->second.erased || found->second.type != type) return nullptr;
    return &found->second;
}

void Prefs::MarkDirty(Map::value_type& item) {
    // The flag keeps an entry in dirty_ once however often it changes. The list stores the item's
    // address, so the map must not move its items when others are added.
    if (item.second.dirty) return;
    item.second.dirty = true;
    dirty_.push_back(&item);
}

Prefs::Entry& Prefs::Touch(std::string_view key, PrefType type) {
    auto found = entries_.find(key);
    // Looked up by view first, so a string for the key is built only when the key is new.
    if (found == entries_.end()) found = entries_.emplace(std::string(key), Entry{}).first;
    Entry& entry = found->second;
    // Text left from an earlier type is dropped when the type changes; with the same type the
    // string keeps its buffer for the next value.
    if (entry.type != type) entry.text.clear();
    entry.type = type;
    // Brings back a key deleted since the last Save; it is then saved with its new value and not
    // as a deletion.
    entry.erased = false;
    MarkDirty(*found);
    return entry;
}

void Prefs::SetInt(std::string_view key, int value) { Touch(key, PrefType::Int).intValue = value; }

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    const Entry* entry = Find(key, PrefType::Int);
    return entry ? entry->intValue : defaultValue;
}

void Prefs::SetFloat(std::string_view key, float value) {
    // The value stored before, if there is one, stays as it was.
    if (std::isnan(value)) {
        Log::Warning("Prefs: SetFloat(\"{}\") ignored NaN", key);
        return;
    }
    Touch(key, PrefType::Float).floatValue = value;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    const Entry* entry = Find(key, PrefType::Float);
    return entry ? entry->floatValue : defaultValue;
}

void Prefs::SetString(std::string_view key, std::string_view value) { Touch(key, PrefType::Text).text.assign(value); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const Entry* entry = Find(key, PrefType::Text);
    return std::string(entry ? std::string_view(entry->text) : defaultValue);
}

bool Prefs::HasKey(std::string_view key) const {
    const auto found = entries_.find(key);
    return found != entries_.end() && !found->second.erased;
}

std::optional<PrefType> Prefs::TypeOf(std::string_view key) const {
    const auto found = entries_.find(key);
    if (found == entries_.end() || found->second.erased) return std::nullopt;
    return found->second.type;
}

void Prefs::Reserve(std::string_view key, PrefType type) {
    // Room for a number or a date as text.
    constexpr std::size_t kTextRoom = 32;
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        Entry absent;
        absent.type = type;
        // Marked erased so that the key still reads as absent, and not marked dirty, so Save has
        // nothing to write for it.
        absent.erased = true;
        found = entries_.emplace(std::string(key), std::move(absent)).first;
    }
    // Save keeps a reserved entry in the map even after its deletion has been committed.
    found->second.reserved = true;
    if (type == PrefType::Text) found->second.text.reserve(kTextRoom);
    // Sized for every entry changing at once: with 40 entries, 40 can be marked and saved before
    // either list has to grow.
    dirty_.reserve(entries_.size());
    changes_.reserve(entries_.size());
}

void Prefs::DeleteKey(std::string_view key) {
    // The map holds every stored key, so a key it lacks is not in the file either.
    const auto found = entries_.find(key);
    if (found == entries_.end() || found->second.erased) return;
    // The entry stays in the map as a marker until Save has removed the key from the store;
    // erasing it now would lose the deletion.
    found->second.erased = true;
    MarkDirty(*found);
}

void Prefs::DeleteAll() {
    entries_.clear();
    dirty_.clear();
    // Stands for the removal of everything stored. Keys set after this are marked dirty as usual
    // and go to Commit along with the flag.
    wipePending_ = true;
}

bool Prefs::Save() {
    if (!hasUnsavedChanges()) return true;
    // The wipe counts as one change: DeleteAll followed by three new keys gives 4.
    const std::size_t count = dirty_.size() + (wipePending_ ? 1 : 0);
    if (backing_ == Backing::None) {
        return SaveFailed(count, report_.detail.empty() ? std::string("no store file is open") : report_.detail);
    }
    if (backing_ == Backing::File) {
        changes_.clear();
        for (const Map::value_type* item : dirty_) {
            const Entry& entry = item->second;
            changes_.push_back({item->first, entry.erased, entry.type, entry.intValue, entry.floatValue, entry.text});
        }
        std::string error;
        // Returns before any flag is cleared, so the wipe and all changes stay pending and the
        // next Save tries them again.
        if (!database_.Commit(wipePending_, changes_, error)) return SaveFailed(count, error);
    }
    if (failure_.failing) {
        Log::Info("Prefs: saving to {} works again after {} failed save(s)", where(), failure_.failedSaves);
        failure_ = {};
    }
    bool anyErased = false;
    for (Map::value_type* item : dirty_) {
        item->second.dirty = false;
        anyErased = anyErased || item->second.erased;
    }
    // Has to be emptied before the erase below, which destroys items it points to.
    dirty_.clear();
    if (anyErased) std::erase_if(entries_, [](const auto& item) { return item.second.erased && !item.second.reserved; });
    wipePending_ = false;
    return true;
}

std::string Prefs::where() const {
    return database_.path().empty() ? std::string("the store") : database_.path();
}

// The first failure is logged; while it lasts, one line a minute of play with the count,
// so a full disk does not fill the log.
bool Prefs::SaveFailed(std::size_t changes, const std::string& cause) {
    ++failure_.failedSaves;
    if (!failure_.failing) {
        Log::Error("Prefs: could not save {} change(s) to {}: {}", changes, where(), cause);
        failure_.failing = true;
        failure_.lastLogged = playSeconds_;
        failure_.sinceLogged = 0;
        return false;
    }
    // If the first failure is followed by nine quiet ones and the next falls past the interval,
    // the line reports 10 since the last line and 11 in all.
    ++failure_.sinceLogged;
    // Measured in play time, so failures while playSeconds_ stands still add to the counts but not
    // to the log.
    if (playSeconds_ - failure_.lastLogged < kFailureLogInterval) return false;
    Log::Error("Prefs: still could not save to {}: {} ({} failed save(s) since the last line, {} in all)", where(),
               cause, failure_.sinceLogged, failure_.failedSaves);
    failure_.lastLogged = playSeconds_;
    failure_.sinceLogged = 0;
    return false;
}

std::vector<std::string> Prefs::SortedKeys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) {
        // Leaves out deleted keys still waiting for Save and reserved ones that were never set.
        if (!entry.erased) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::size_t Prefs::keyCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& item) { return !item.second.erased; }));
}

}  // namespace brakmoor
