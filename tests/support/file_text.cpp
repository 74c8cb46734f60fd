/*
 * Moves whole files in binary mode, so no line ending is translated; reading a file that can't be
 * opened gives an empty string, and writing returns no result.
 */
#include "tests/support/file_text.h"

#include <fstream>
#include <iterator>

namespace brakmoor {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace brakmoor
