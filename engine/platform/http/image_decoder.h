#pragma once
// PNG and JPEG bytes to RGBA pixels (stb_image). Other formats are refused.

#include "engine/platform/http/http_image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brakmoor {

class ImageDecoder {
public:
    // Decoded pixels stay below this many (4096 x 4096) so a tiny file cannot claim gigabytes.
    static constexpr std::size_t kMaxPixels = 4096u * 4096u;

    static std::optional<HttpImage> Decode(std::string_view bytes, std::string& error, bool& tooLarge);
};

}  // namespace brakmoor
