#pragma once
// A hash of the values a data folder holds: every file's path under the folder and, for
// JSON, the parsed values (keys, strings, numbers, in order), so comments and layout do
// not change it while any value does. Other files count by their bytes. A recording
// names it, so a replay on other data is caught before it runs.

#include <cstdint>
#include <string>

namespace brakmoor {

uint64_t HashDataValues(const std::string& root);

}  // namespace brakmoor
