#pragma once
// File moves for the preference store: setting a damaged file aside under a
// unique timestamped name (never over another file) and making renames durable.

#include <string>

namespace brakmoor {

class StoreFiles {
public:
    // SQLite's companions of a database file, moved together with it.
    static constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};

    // Renames `path` (a file or a directory) and its sidecars to
    // `path` + `tag` + "-YYYYMMDD-HHMMSS", adding "-2", "-3"... when that name is taken.
    // Returns the new name, or empty with `error` set.
    static std::string MoveAside(const std::string& path, const std::string& tag, std::string& error);
    // rename() that fails with EEXIST instead of replacing the target.
    static bool RenameNoReplace(const std::string& from, const std::string& to);
    // fsync of the directory holding `path`, so a rename survives a power cut.
    static void SyncParentDirectory(const std::string& path);
    static bool Exists(const std::string& path);
    // Local time as YYYYMMDD-HHMMSS.
    static std::string TimeStamp();
};

}  // namespace brakmoor
