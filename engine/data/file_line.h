#pragma once
// Every data error reads "file:line: message", so editors and the checker's users can jump to it.

#include <string>
#include <string_view>

namespace brakmoor {

// Built in one buffer: chains of string + trip a false -Wrestrict in GCC 12 at -O3.
inline std::string FileLine(std::string_view file, int line, std::string_view message) {
    const std::string number = std::to_string(line);
    std::string text;
    text.reserve(file.size() + number.size() + message.size() + 3);
    text.append(file).append(":").append(number).append(": ").append(message);
    return text;
}

}  // namespace brakmoor
