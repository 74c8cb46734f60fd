#pragma once
// An append-only file of event lines: "<local time>\t<name>\t<detail>". Tabs,
// newlines, carriage returns, NULs and backslashes inside fields are escaped so each
// event stays one line of text.

#include <cstdio>
#include <string>
#include <string_view>

namespace brakmoor {

class EventLogFile {
public:
    EventLogFile() = default;
    ~EventLogFile();
    EventLogFile(const EventLogFile&) = delete;
    EventLogFile& operator=(const EventLogFile&) = delete;

    // Opens for appending (mode 0600 when created); false with `error` set when it cannot.
    bool Open(const std::string& path, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    bool Write(std::string_view name, std::string_view detail = {});

    static std::string Escape(std::string_view field);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace brakmoor
