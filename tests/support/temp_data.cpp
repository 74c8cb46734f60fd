/*
 * Makes a uniquely named folder under the system's temporary directory, fills it on request and
 * deletes it with the object. The constructor throws when the folder cannot be made, while the
 * destructor passes error codes so that a failed clean-up does not throw.
 */
#include "tests/support/temp_data.h"

#include "tests/support/file_text.h"

#include <cstdlib>
#include <stdexcept>

namespace brakmoor {

TempData::TempData() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brakmoor-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
}

TempData::~TempData() {
    std::error_code error;
    // Tests make parts read-only; give write access back so everything can go. Links are
    // left alone: they point at the shipped data.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_symlink(error)) continue;
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     error);
    }
    // The walk above covers only what lies inside the root, so the root needs its own call.
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(root_, error);
}

std::string TempData::Write(std::string_view relativePath, std::string_view text) const {
    const std::filesystem::path path = std::filesystem::path(root_) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    WriteFile(path.string(), text);
    return path.string();
}

}  // namespace brakmoor
