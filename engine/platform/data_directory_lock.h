#pragma once
// One copy of the game per data folder: an advisory lock (flock) on the folder itself,
// held for the life of this object. The kernel drops it when the process ends, so a
// killed copy never leaves the folder locked.

#include <string>

namespace brakmoor {

class DataDirectoryLock {
public:
    enum class State { Unlocked, Held, Busy, Failed };

    DataDirectoryLock() = default;
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    // Takes the lock without waiting: Held, Busy (another process holds it) or Failed
    // (the folder cannot be opened or locked; `error` says why).
    State Acquire(const std::string& directory, std::string& error);
    void Release();
    State state() const { return state_; }

private:
    int fd_ = -1;
    State state_ = State::Unlocked;
};

}  // namespace brakmoor
