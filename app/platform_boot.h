#pragma once
// Brings up the platform services for a run of the game and takes them down:
// the data directory, the log file, the preference store, the frame-loop hooks
// (HTTP, URL openers) and the pause/quit notifications to components.

#include <string>

namespace brakmoor {

class Engine;

class PlatformBoot {
public:
    // dataDirOverride is --data-dir (empty: the usual place). Never fails the start:
    // without a writable directory the game runs with its progress in memory.
    PlatformBoot(Engine& engine, const std::string& dataDirOverride);
    ~PlatformBoot();
    PlatformBoot(const PlatformBoot&) = delete;
    PlatformBoot& operator=(const PlatformBoot&) = delete;

    const std::string& dataDirectory() const { return dataDirectory_; }

private:
    Engine& engine_;
    std::string dataDirectory_;
    int listener_ = 0;
};

}  // namespace brakmoor
