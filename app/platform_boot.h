#pragma once
// Brings up the platform services for a run of the game and takes them down:
// the data directory, the log file, the preference store, the frame-loop hooks
// (HTTP, URL openers) and the pause/quit notifications to components.

#include "engine/platform/data_directory_lock.h"

#include <string>

namespace brakmoor {

class Engine;

class PlatformBoot {
public:
    // dataDirOverride is --data-dir (empty: the usual place). Without a writable directory
    // the game runs with its progress in memory; a folder another copy of the game holds
    // is left alone (inUse), and the app stops.
    PlatformBoot(Engine& engine, const std::string& dataDirOverride);
    ~PlatformBoot();
    PlatformBoot(const PlatformBoot&) = delete;
    PlatformBoot& operator=(const PlatformBoot&) = delete;

    const std::string& dataDirectory() const { return dataDirectory_; }
    bool inUse() const { return lock_.state() == DataDirectoryLock::State::Busy; }
    const std::string& lockError() const { return lockError_; }

private:
    Engine& engine_;
    std::string dataDirectory_;
    DataDirectoryLock lock_;
    std::string lockError_;
    int listener_ = 0;
};

}  // namespace brakmoor
