// brakmoor-prefs [--data-dir DIR] list | get KEY | set KEY VALUE --int|--float|--text
//                | delete KEY | delete-all | check
#include "app/prefs/prefs_tool.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const brakmoor::PrefsTool::Result result = brakmoor::PrefsTool::Run(arguments);
    std::fwrite(result.out.data(), 1, result.out.size(), stdout);
    for (const std::string& note : result.notes) std::fprintf(stderr, "note: %s\n", note.c_str());
    if (result.exitCode != 0) std::fprintf(stderr, "brakmoor-prefs: %s\n", result.error.c_str());
    return result.exitCode;
}
