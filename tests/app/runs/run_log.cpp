/*
 * Loads a log file into memory line by line and answers questions about it by scanning those lines
 * for fixed phrases. A file that cannot be opened leaves an error and no lines, so the counts are
 * then 0 and the memory figures -1.
 */
#include "tests/app/runs/run_log.h"

#include <fstream>
#include <map>

namespace brakmoor {

RunLog::RunLog(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        error_ = "no log at " + path;
        return;
    }
    for (std::string line; std::getline(in, line);) lines_.push_back(line);
}

int RunLog::FailedSaves() const {
    int failed = 0;
    for (const std::string& line : lines_) {
        if (line.find("Prefs:") != std::string::npos &&
            (line.find("not saved") != std::string::npos || line.find("could not save") != std::string::npos)) {
            ++failed;
        }
    }
    return failed;
}

RunLog::Repeat RunLog::MostRepeatedProblem() const {
    std::map<std::string, int> counts;
    Repeat most;
    for (const std::string& line : lines_) {
        if (!line.starts_with("warning: ") && !line.starts_with("error: ")) continue;
        const int count = ++counts[line];
        // Only a higher count replaces the leader, so on a tie the line that got there first
        // stays.
        if (count > most.count) most = {line, count};
    }
    return most;
}

int64_t RunLog::Figure(int minute, const std::string& before) const {
    const std::string head = "memory at minute " + std::to_string(minute) + ":";
    for (const std::string& line : lines_) {
        // The colon that ends head keeps minute 2 from matching the line of minute 20.
        const size_t at = line.find(head);
        if (at == std::string::npos) continue;
        const size_t figure = line.find(before, at);
        if (figure == std::string::npos) return -1;
        return std::stoll(line.substr(figure + before.size()));
    }
    return -1;
}

int64_t RunLog::HeapAtMinute(int minute) const { return Figure(minute, "heap "); }
int64_t RunLog::ResidentAtMinute(int minute) const { return Figure(minute, "in use, "); }

}  // namespace brakmoor
