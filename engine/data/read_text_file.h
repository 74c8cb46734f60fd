#pragma once
// Reads a whole data file into memory.

#include <string>

namespace brakmoor {

// False when the file cannot be read.
bool ReadTextFile(const std::string& path, std::string& text);

}  // namespace brakmoor
