#pragma once
// Collects log lines while alive; tests use it to check what was logged.

#include "engine/core/log.h"

#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Number of captured lines that contain the text.
    int Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    int sinkId_ = 0;
    bool previousEcho_ = true;
};

}  // namespace brakmoor
