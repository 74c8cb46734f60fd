#pragma once
// The preference store's file: a small SQLite database. Opening validates it
// (header, integrity_check, exact schema, size) and, when writing is allowed, sets a damaged
// file aside under a timestamped name and starts a fresh one; nothing is deleted.
// A batch of changes is committed in one transaction with synchronous=FULL.

#include "engine/platform/store/pref_type.h"
#include "engine/platform/store/prefs_store_report.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

class PrefsDatabase {
public:
    enum class Mode { ReadWrite, ReadOnly };

    struct Row {
        std::string_view key;
        PrefType type;
        int intValue;
        float floatValue;
        std::string_view text;
    };
    struct Change {
        std::string_view key;
        bool erase;  // delete the key; the value fields are unused then
        PrefType type;
        int intValue;
        float floatValue;
        std::string_view text;
    };

    PrefsDatabase();
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // ReadWrite creates a missing store and replaces a damaged one (one log line);
    // ReadOnly never touches the store's files and only reports: it reads a private copy
    // of the store and its journal, so an interrupted save reads as the game will see it
    // once rolled back. isOpen() tells whether a file is in use.
    StoreReport Open(const std::string& path, Mode mode);
    void Close();
    bool isOpen() const;
    bool readOnly() const;
    const std::string& path() const;

    // Visits every sound row; rows that break the table's rule are counted and their
    // keys listed in damagedKeys (escaped, quoted) instead.
    bool Load(const std::function<void(const Row&)>& visit, std::size_t& damagedRows, std::string& damagedKeys,
              std::string& error);
    // All or nothing: the wipe (DELETE of every row) and the changes commit together.
    bool Commit(bool wipeFirst, const std::vector<Change>& changes, std::string& error);
    // SQLite's full integrity_check of the open file, and the rows that break the table's rule.
    StoreReport CheckIntegrity();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace brakmoor
