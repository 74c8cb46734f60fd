#pragma once
// Whole files as bytes, for tests that look at what the code under test wrote.

#include <string>
#include <string_view>

namespace brakmoor {

// The whole contents of a file, or empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Replaces the file's contents with bytes.
void WriteFile(const std::string& path, std::string_view bytes);

}  // namespace brakmoor
