#pragma once
// RGBA8 rows (top first) to a PNG file.

#include <cstdint>
#include <string>
#include <vector>

namespace brakmoor {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);
// "shot.png" with index 7 gives "shot-0007.png"; a name without extension gets ".png".
std::string NumberedPath(const std::string& path, int index);

}  // namespace brakmoor
