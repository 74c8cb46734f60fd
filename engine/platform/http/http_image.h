#pragma once

#include <cstdint>
#include <vector>

namespace brakmoor {

// Decoded picture, 8-bit RGBA rows from the top, ready to upload as a texture.
struct HttpImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

}  // namespace brakmoor
