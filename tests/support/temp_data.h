#pragma once
// A throw-away data folder for tests that need their own scenes, prefabs or stores.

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
    // Writes a file under the root, making folders as needed; returns its full path.
    std::string Write(std::string_view relativePath, std::string_view text) const;

private:
    std::string root_;
};

}  // namespace brakmoor
