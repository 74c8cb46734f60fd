/*
 * Appends events to a file it owns, one escaped line each, flushed as soon as it is written.
 */
#include "engine/platform/services/event_log_file.h"

#include "engine/core/text_escape.h"

#include "engine/platform/date_time_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace brakmoor {

EventLogFile::~EventLogFile() {
    if (file_) std::fclose(file_);
}

bool EventLogFile::Open(const std::string& path, std::string& error) {
    // The old file is closed before the new one is tried, so after a failed Open nothing is open
    // and Write returns false.
    if (file_) std::fclose(file_);
    file_ = nullptr;
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    file_ = fdopen(fd, "a");
    if (!file_) {
        error = path + ": " + std::strerror(errno);
        // A failed fdopen leaves the descriptor with the caller. The error text is built first
        // because close may change errno.
        close(fd);
        return false;
    }
    return true;
}

std::string EventLogFile::Escape(std::string_view field) { return EscapeField(field); }

bool EventLogFile::Write(std::string_view name, std::string_view detail) {
    if (!file_) return false;
    const std::string line = DateTimeText::Now() + "\t" + Escape(name) + "\t" + Escape(detail) + "\n";
    const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size();
    // The flush comes first in the condition so that it runs even after a short write.
    return std::fflush(file_) == 0 && written;
}

}  // namespace brakmoor
