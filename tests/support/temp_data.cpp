/*
 * Makes a uniquely named folder under the system's temporary directory, writes test files into it,
 * and deletes it with its contents on destruction.
 */
#include "tests/support/temp_data.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace brakmoor {

TempData::TempData() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brakmoor-test-XXXXXX").string();
    // mkdtemp replaces the X characters in the buffer itself, so root_ is taken from pattern only
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
}

TempData::~TempData() {
    std::error_code error;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(root_, error);
}

std::string TempData::Write(std::string_view relativePath, std::string_view text) const {
    // An absolute path would replace the root instead of extending it, so the argument must be
    // relative.
    const std::filesystem::path path = std::filesystem::path(root_) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return path.string();
}

}  // namespace brakmoor
