// brakmoor-bake: see bake_tool.h.

#include "app/bake/bake_tool.h"

#include <cstdio>
#include <string>
#include <vector>

// The program's name is left out, because Run expects exactly the two folders. Both texts are
// written whatever the status; an empty one prints nothing.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string out;
    std::string error;
    const int status = brakmoor::BakeTool::Run(args, out, error);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fwrite(error.data(), 1, error.size(), stderr);
    return status;
}
