#pragma once
// brakmoor-balance: CSV tables of the level values and upgrade values, and the short
// text of numbers, computed by the game's functions and the shipped scene data.

#include <string>
#include <vector>

namespace brakmoor {

class BalanceTool {
public:
    // Writes the result to `out`; on bad arguments one line to `error` and 1.
    static int Run(const std::vector<std::string>& args, std::string& out, std::string& error);
    static std::string Usage();
};

}  // namespace brakmoor
