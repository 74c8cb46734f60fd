// stb_image_write compiled here with static linkage so it clashes with no other copy.
#include "engine/render/png_writer.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wnull-dereference"  // stb's zlib writer, seen only at -O3
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace brakmoor {

// Fails without touching the disk unless the buffer fits the size exactly: a 2 x 3 picture needs 2
// * 3 * 4 = 24 bytes. The product is taken in size_t, so a large picture does not overflow int.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "no picture to write";
        return false;
    }
    if (path.empty()) {
        error = "no file name";
        return false;
    }
    // Cleared first, so a non-zero value after the write does not come from some earlier call.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write \"" + path + "\"" + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

std::string NumberedPath(const std::string& path, int index) {
    char number[32];
    std::snprintf(number, sizeof(number), "-%04d", index);
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot counts as an extension only inside the last path part and not as its first character:
    // "a.b/shot" and "out/.shot" both get ".png" appended. Without a slash, npos + 1 wraps to 0,
    // which covers ".shot" too.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) {
        return path + number + ".png";
    }
    return path.substr(0, dot) + number + path.substr(dot);
}

}  // namespace brakmoor
