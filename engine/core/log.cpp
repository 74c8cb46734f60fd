#include "engine/core/log.h"

#include "engine/core/text_escape.h"

#include "engine/core/log_capture.h"
#include "engine/core/object.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace brakmoor {
namespace {

struct LogState {
    std::mutex mutex;  // lines may come from a worker (HTTP) thread; the game thread is the usual writer
    int file = -1;  // a raw descriptor: stdio could leave a line's end in its buffer
    bool echo = true;
    LogLevel echoLeast = LogLevel::Info;
    bool keepEarly = false;          // set with the stderr level: the caller opens a file later
    bool fileEverOpened = false;
    std::vector<std::string> early;  // lines before the first file, for it
    int nextSinkId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

LogState& State() {
    // Created on first use, so logging also works from constructors that run before main.
    static LogState state;
    return state;
}

const char* LevelText(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

void WriteWhole(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text.remove_prefix(static_cast<size_t>(written));
    }
}

constexpr size_t kEarlyLines = 64;

}  // namespace

void Log::Write(LogLevel level, const Object* context, std::string_view text) {
    std::string line = LevelText(level);
    if (context) {
        line += '[';
        line += context->name();
        line += "] ";
    }
    line += text;
    // A NUL from data would end the line early, a newline would forge a second one.
    EscapeLineControls(line);
    line += '\n';

    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Each line goes out whole, its newline included, in one write: a process ended
    // between two writes never runs its last line into the next process's first.
    if (state.echo && level >= state.echoLeast) WriteWhole(STDERR_FILENO, line);
    if (state.file >= 0) {
        WriteWhole(state.file, line);
    } else if (state.keepEarly && !state.fileEverOpened && state.early.size() < kEarlyLines) {
        state.early.push_back(line);
    }
    line.pop_back();
    for (auto& [id, sink] : state.sinks) {
        sink(level, line);
    }
}

bool Log::OpenFile(const std::string& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file >= 0) {
        ::close(state.file);
        state.file = -1;
    }
    if (path.empty()) return true;
    state.file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (state.file < 0) return false;
    state.fileEverOpened = true;
    for (const std::string& line : state.early) WriteWhole(state.file, line);
    state.early = {};
    return true;
}

void Log::CloseFile() { OpenFile({}); }

void Log::SetEchoToStderr(bool echo) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}

void Log::SetStderrLevel(LogLevel least) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echoLeast = least;
    state.keepEarly = true;
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const int id = state.nextSinkId++;
    state.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Sinks run under the same lock, so once this returns the sink isn't running on another thread
    // and won't be called again.
    std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture(bool echo) {
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        previousEcho_ = state.echo;
        state.echo = echo;
    }
    // Sits outside the block above because AddSink takes the same lock. The sink holds this, so it
    // has to be removed before the object goes away.
    sinkId_ = Log::AddSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId_);
    // Puts back the setting found at construction, so nested captures must end in reverse order.
    Log::SetEchoToStderr(previousEcho_);
}

int LogCapture::Count(std::string_view text) const {
    int count = 0;
    for (const auto& line : lines_) {
        // Counts lines, not occurrences: a line holding the text twice adds one.
        if (line.find(text) != std::string::npos) ++count;
    }
    return count;
}

}  // namespace brakmoor
