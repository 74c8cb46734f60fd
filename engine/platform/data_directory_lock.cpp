/*
 * Takes an exclusive flock on a descriptor of the folder itself, so the lock lasts while fd_ stays
 * open and Release gives it up by closing.
 */
#include "engine/platform/data_directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace brakmoor {

DataDirectoryLock::~DataDirectoryLock() { Release(); }

DataDirectoryLock::State DataDirectoryLock::Acquire(const std::string& directory, std::string& error) {
    // A second Acquire gives up the lock held so far, even if the new one fails.
    Release();
    fd_ = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        error = "cannot open " + directory + ": " + std::strerror(errno);
        return state_ = State::Failed;
    }
    int code;
    do {
        code = flock(fd_, LOCK_EX | LOCK_NB);
    } while (code != 0 && errno == EINTR);
    if (code == 0) return state_ = State::Held;
    // Saved because close may overwrite errno before the cause is examined.
    const int cause = errno;
    close(fd_);
    fd_ = -1;
    if (cause == EWOULDBLOCK) {
        error = directory + " is in use by another copy of the game";
        return state_ = State::Busy;
    }
    error = "cannot lock " + directory + ": " + std::strerror(cause);
    return state_ = State::Failed;
}

void DataDirectoryLock::Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    state_ = State::Unlocked;
}

}  // namespace brakmoor
