#pragma once
// Where the game keeps its files: the preference store, the log, analytics.
// $XDG_DATA_HOME/brakmoor, else ~/.local/share/brakmoor; --data-dir overrides.

#include <string>
#include <string_view>

namespace brakmoor {

class DataDirectory {
public:
    // The directory to use; an empty override means "the usual place". Relative
    // XDG_DATA_HOME values are ignored, as the XDG rules say.
    static std::string Resolve(std::string_view overrideDir = {});
    // Creates the directory and missing parents, private to the user (0700). Existing
    // directories keep their mode. Logs one line and returns false when it cannot.
    static bool Create(const std::string& path);
    // Resolve, then Create; empty when the directory cannot be made.
    static std::string Prepare(std::string_view overrideDir = {});
};

}  // namespace brakmoor
