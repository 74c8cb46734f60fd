/*
 * Sends analytics events to a log file, opened by Initialize in the given directory or else in the
 * app's data directory.
 */
#include "engine/platform/services/file_analytics.h"

#include "engine/core/log.h"
#include "engine/platform/app.h"

#include <utility>

namespace brakmoor {

FileAnalytics::FileAnalytics(std::string directory) : directory_(std::move(directory)) {}

bool FileAnalytics::Initialize() {
    // A repeated call succeeds without writing a second "initialize" line.
    if (file_.isOpen()) return true;
    const std::string directory = directory_.empty() ? App::Global().dataDirectory() : directory_;
    if (directory.empty()) {
        Log::Warning("Analytics: no data directory; events are dropped");
        return false;
    }
    std::string error;
    if (!file_.Open(directory + "/" + kFileName, error)) {
        Log::Warning("Analytics: cannot open {}; events are dropped", error);
        return false;
    }
    file_.Write("initialize");
    return true;
}

// Before Initialize has opened the file, Write returns false and the event is lost without a
// message.
void FileAnalytics::LogEvent(std::string_view name, std::string_view detail) { file_.Write(name, detail); }

}  // namespace brakmoor
