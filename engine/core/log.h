#pragma once
// Plain text log lines to stderr and to a log file; tests capture lines.
// Formatting uses fmt; logging is for rare events, never the per-frame path.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace brakmoor {

class Object;

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, nullptr, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, nullptr, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, nullptr, fmt::format(format, std::forward<Args>(args)...));
    }
    // A line about one scene object or component: its name is shown with the text.
    template <class... Args>
    static void InfoFor(const Object* context, fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, context, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void ErrorFor(const Object* context, fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, context, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void WarningFor(const Object* context, fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, context, fmt::format(format, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, const Object* context, std::string_view text);

    // Appends every line to this file as well (the data directory's log). Empty closes it.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    // Silences stderr (tests that expect errors keep their output readable).
    static void SetEchoToStderr(bool echo);
    // The least level echoed to stderr (Info: every line); the file and sinks get all.
    // From this call on, the first lines written before a file opens are kept for it.
    static void SetStderrLevel(LogLevel least);

    using Sink = std::function<void(LogLevel, std::string_view line)>;
    // Extra receivers of every formatted line; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

}  // namespace brakmoor
