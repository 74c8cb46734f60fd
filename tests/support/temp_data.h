#pragma once
// A throw-away folder for tests that need their own scenes, prefabs, stores or files,
// removed with everything in it (read-only parts included).

#include <filesystem>
#include <string>
#include <string_view>

namespace brakmoor {

class TempData {
public:
    TempData();
    ~TempData();
    TempData(const TempData&) = delete;
    TempData& operator=(const TempData&) = delete;

    const std::string& root() const { return root_; }
    // The full path of a name under the root; nothing is made.
    std::string File(std::string_view name) const { return root_ + "/" + std::string(name); }
    // Writes a file under the root, making folders as needed; returns its full path.
    std::string Write(std::string_view relativePath, std::string_view text) const;

private:
    std::string root_;
};

}  // namespace brakmoor
