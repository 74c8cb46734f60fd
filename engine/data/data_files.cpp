/*
 * Walks a folder tree and pairs each path ending in ".json" with what is really there, so that a
 * caller can read the regular files and word an error for the others.
 */
#include "engine/data/data_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

namespace brakmoor {

namespace fs = std::filesystem;

namespace {

DataFileEntry::Kind KindOf(const fs::path& path) {
    struct stat info {};
    // stat follows links, so a link to a readable file counts as Regular. A failure other than
    // ELOOP, such as a missing target, becomes LinkToNothing.
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISREG(info.st_mode)) return DataFileEntry::Kind::Regular;
        return S_ISDIR(info.st_mode) ? DataFileEntry::Kind::Directory : DataFileEntry::Kind::Special;
    }
    return errno == ELOOP ? DataFileEntry::Kind::LinkLoop : DataFileEntry::Kind::LinkToNothing;
}

}  // namespace

bool ListDataFiles(const std::string& root, std::vector<DataFileEntry>& entries, std::string& error) {
    std::error_code code;
    // Links to folders are not followed, so a folder loop cannot send the walk round forever.
    fs::recursive_directory_iterator it(root, fs::directory_options::none, code);
    for (const fs::recursive_directory_iterator end; !code && it != end; it.increment(code)) {
        const fs::path& path = it->path();
        if (path.extension() != ".json") continue;
        // Works on the names alone, so a link is listed under its own path and not its target's:
        // "data/ui/menu.json" under "data" gives "ui/menu.json".
        entries.push_back({path.lexically_relative(root).generic_string(), KindOf(path)});
    }
    if (!code) return true;
    error = code.message();
    return false;
}

const char* DataFileKindReason(DataFileEntry::Kind kind) {
    switch (kind) {
        case DataFileEntry::Kind::Regular: return "";
        case DataFileEntry::Kind::Directory: return "is a directory, not a file";
        case DataFileEntry::Kind::LinkToNothing: return "is a link to nothing";
        case DataFileEntry::Kind::LinkLoop: return "is a link that leads back to itself (a loop)";
        case DataFileEntry::Kind::Special: return "is not a regular file (a device, pipe or socket)";
    }
    // Reached only by a value outside the enum.
    return "";
}

}  // namespace brakmoor
