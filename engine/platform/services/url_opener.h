#pragma once
// Hands web addresses to the desktop's opener, `xdg-open`, started directly with an
// argument vector (never through a shell), so the address is one argument whatever
// it contains.

#include <string_view>
#include <sys/types.h>
#include <vector>

namespace brakmoor {

class UrlOpener {
public:
    UrlOpener() = default;
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // Refuses (and logs) anything but http/https; logs when the opener cannot start.
    bool Open(std::string_view url);
    // Collects openers that have finished and logs those that failed.
    void Poll();
    int runningCount() const { return static_cast<int>(children_.size()); }

private:
    std::vector<pid_t> children_;
};

}  // namespace brakmoor
