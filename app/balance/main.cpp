// brakmoor-balance: see balance_tool.h.

#include "app/balance/balance_tool.h"

#include <cstdio>
#include <string>
#include <vector>

// Dropping argv[0] puts the command first in args. Errors go to stderr, so they stay out of a
// redirected table.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string out;
    std::string error;
    const int status = brakmoor::BalanceTool::Run(args, out, error);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fwrite(error.data(), 1, error.size(), stderr);
    return status;
}
