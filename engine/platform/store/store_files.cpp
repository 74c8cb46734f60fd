/*
 * Sets a file aside under a free name together with its SQLite companions, then flushes the
 * directory. The steps communicate through errno: RenameNoReplace leaves it set on failure, and
 * MoveAside takes EEXIST to mean that the next name should be tried, while other errors end the
 * attempt.
 */
#include "engine/platform/store/store_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace brakmoor {

std::string StoreFiles::TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool StoreFiles::Exists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a dangling symlink still counts as a taken name.
    return lstat(path.c_str(), &info) == 0;
}

bool StoreFiles::RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without RENAME_NOREPLACE: check first (a narrow race, no worse than rename).
    if (Exists(to)) {
        // Reports the clash as renameat2 would, because MoveAside decides by errno whether to
        // retry.
        errno = EEXIST;
        return false;
    }
    return rename(from.c_str(), to.c_str()) == 0;
}

void StoreFiles::SyncParentDirectory(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "/data/a.db" gives "/data", "/a.db" gives "/", and a bare "a.db" gives the working
    // directory.
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

std::string StoreFiles::MoveAside(const std::string& path, const std::string& tag, std::string& error) {
    const std::string base = path + tag + "-" + TimeStamp();
    std::string target;
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (RenameNoReplace(path, target)) break;
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return {};
        }
        // Leaves the target empty after the last failed attempt, which is how the check below
        // recognises that no name was free.
        target.clear();
    }
    if (target.empty()) {
        error = "no free name to move it to";
        return {};
    }
    // A journal left next to a fresh store would be "rolled back" into it.
    for (const char* sidecar : kSidecars) {
        const std::string companion = path + sidecar;
        if (Exists(companion)) RenameNoReplace(companion, target + sidecar);
    }
    SyncParentDirectory(path);
    return target;
}

}  // namespace brakmoor
