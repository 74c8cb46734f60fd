#pragma once
// The save inspector's commands, apart from main() so that its messages are plain
// values: the text for stdout, one line for stderr, and the exit code.

#include <string>
#include <vector>

namespace brakmoor {

class PrefsTool {
public:
    struct Result {
        int exitCode = 0;
        std::string out;    // for stdout
        std::string error;  // one line for stderr when exitCode is 1
        std::vector<std::string> notes;  // things the store logged on the way (a damaged file set aside)
    };

    static Result Run(const std::vector<std::string>& arguments);
    static std::string HelpText();
};

}  // namespace brakmoor
