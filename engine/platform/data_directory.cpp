/*
 * Chooses the directory for the game's files and creates it along with its parents. Resolve only
 * builds a path, from the override, then XDG_DATA_HOME, then the home directory; Create does the
 * file system work. Prepare chains the two and turns a failure into an empty string.
 */
#include "engine/platform/data_directory.h"

#include "engine/core/log.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace brakmoor {
namespace {

constexpr const char* kAppFolder = "brakmoor";

std::string HomeDirectory() {
    // A relative HOME is passed over in favour of the user's passwd entry.
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

}  // namespace

std::string DataDirectory::Resolve(std::string_view overrideDir) {
    // The override is used exactly as given, without the app folder appended.
    if (!overrideDir.empty()) return std::string(overrideDir);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return std::string(xdg) + "/" + kAppFolder;
    }
    std::string home = HomeDirectory();
    if (home.empty()) home = "/tmp";  // no home at all (a bare service account): still somewhere writable
    return home + "/.local/share/" + kAppFolder;
}

bool DataDirectory::Create(const std::string& path) {
    if (path.empty()) {
        Log::Error("DataDirectory: no directory given");
        return false;
    }
    // Walk down from the root so that every missing parent is made, each 0700.
    std::vector<std::string> prefixes;
    // Starting at 1 skips the empty prefix before a leading slash: "/a/b" yields "/a" and "/a/b".
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') prefixes.push_back(path.substr(0, pos));
    }
    for (const std::string& prefix : prefixes) {
        if (mkdir(prefix.c_str(), 0700) == 0) {
            chmod(prefix.c_str(), 0700);  // the umask may have cleared owner bits
            continue;
        }
        if (errno == EEXIST) {
            struct stat info {};
            // stat follows symbolic links, so a link to a directory is accepted.
            if (stat(prefix.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
            Log::Error("DataDirectory: {} exists and is not a directory", prefix);
            return false;
        }
        Log::Error("DataDirectory: cannot create {}: {}", prefix, std::strerror(errno));
        return false;
    }
    return true;
}

std::string DataDirectory::Prepare(std::string_view overrideDir) {
    std::string path = Resolve(overrideDir);
    return Create(path) ? path : std::string();
}

}  // namespace brakmoor
