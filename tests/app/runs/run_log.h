#pragma once
// The game's log file of a run, read back for the checks of long runs.

#include <cstdint>
#include <string>
#include <vector>

namespace brakmoor {

class RunLog {
public:
    struct Repeat {
        std::string line;
        int count = 0;
    };

    explicit RunLog(const std::string& path);
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Lines of the store saying it could not save.
    int FailedSaves() const;
    // The warning or error line written most often, and how often.
    Repeat MostRepeatedProblem() const;
    // The heap in use at the start of a game minute (from its memory line); -1 if none.
    int64_t HeapAtMinute(int minute) const;
    int64_t ResidentAtMinute(int minute) const;

private:
    int64_t Figure(int minute, const std::string& before) const;

    std::vector<std::string> lines_;
    std::string error_;
};

}  // namespace brakmoor
