#pragma once
// The preference store: typed values by exact-case key, read from memory and
// written to a SQLite file only by Save (and on app pause and quit). A Save is one
// transaction: after a crash the file holds the last completed Save, never part of one.
//
// Reads never touch the file. Lookups by string_view key make no key string; numbers
// read without allocating, while GetString returns its own copy. A store whose
// file cannot be written keeps working from memory and Save reports false.

#include "engine/platform/store/pref_type.h"
#include "engine/platform/store/prefs_database.h"
#include "engine/platform/store/prefs_store_report.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brakmoor {

class Prefs {
public:
    static constexpr const char* kFileName = "prefs.db";

    // The game's store, opened by the app at start-up; it saves itself when the app
    // pauses or quits, after every other listener has run.
    static Prefs& Global();

    Prefs();  // no file: Save fails until Open or OpenInMemory
    explicit Prefs(const std::string& path);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Drops whatever is in memory and loads the file (creating it, or setting a damaged
    // one aside and starting fresh). False when no file could be used: the store then
    // runs from memory and each Save reports the cause.
    bool Open(const std::string& path);
    // Loads without ever changing the file; Save fails. For inspecting a store.
    bool OpenReadOnly(const std::string& path);
    // A store that lives only in memory by choice (tests, tools): Save succeeds.
    void OpenInMemory();
    // Forgets unsaved changes and releases the file.
    void Close();

    const std::string& path() const { return database_.path(); }
    bool hasFile() const { return database_.isOpen(); }
    // What Open found at the path.
    const StoreReport& report() const { return report_; }

    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    // NaN is refused (logged): SQLite cannot store it, and it would block every later Save.
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    // Room for a key that may be set later (in play): from now on its first Set and the
    // Save after it take nothing from the heap. A key not stored stays absent (unlisted,
    // unsaved) until it is set; DeleteAll forgets the room.
    void Reserve(std::string_view key, PrefType type);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every change since the last successful Save in one transaction.
    // False when it could not; the changes stay in memory and the next Save tries again.
    // The first failure is logged with its cause, then at most one line a minute of play
    // with the count of failed saves, and one line when saving works again.
    bool Save();
    // Seconds of play, which pace the failure lines (the platform system sets it each frame).
    void SetPlaySeconds(double seconds) { playSeconds_ = seconds; }
    bool hasUnsavedChanges() const { return wipePending_ || !dirty_.empty(); }

    std::optional<PrefType> TypeOf(std::string_view key) const;
    std::vector<std::string> SortedKeys() const;
    std::size_t keyCount() const;
    // SQLite's full integrity check of the file (Unreadable without a file).
    StoreReport CheckIntegrity() { return database_.CheckIntegrity(); }

private:
    struct Entry {
        PrefType type = PrefType::Int;
        bool dirty = false;
        bool erased = false;  // deleted since the last Save; removed from the map once saved
        bool reserved = false;  // kept in the map while absent (erased), see Reserve
        int intValue = 0;
        float floatValue = 0.0f;
        std::string text;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    enum class Backing { None, File, Memory };

    static constexpr double kFailureLogInterval = 60.0;
    struct FailureLog {
        bool failing = false;
        double lastLogged = 0;
        int64_t sinceLogged = 0;  // failed saves not logged since the last line
        int64_t failedSaves = 0;
    };

    bool OpenWith(const std::string& path, PrefsDatabase::Mode mode);
    bool SaveFailed(std::size_t changes, const std::string& cause);
    std::string where() const;
    const Entry* Find(std::string_view key, PrefType type) const;
    Entry& Touch(std::string_view key, PrefType type);
    void MarkDirty(Map::value_type& item);
    void ForgetMemory();

    Map entries_;
    // Entries changed since the last Save; node pointers stay valid until erased.
    std::vector<Map::value_type*> dirty_;
    std::vector<PrefsDatabase::Change> changes_;  // reused by Save
    bool wipePending_ = false;
    double playSeconds_ = 0;
    FailureLog failure_;
    Backing backing_ = Backing::None;
    PrefsDatabase database_;
    StoreReport report_;
};

}  // namespace brakmoor
