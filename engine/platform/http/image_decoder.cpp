// stb_image compiled here with static linkage, PNG and JPEG only, from memory only,
// so it cannot clash with another module's copy.
#include "engine/platform/http/image_decoder.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

namespace brakmoor {
namespace {

bool LooksLikePng(std::string_view bytes) { return bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }
bool LooksLikeJpeg(std::string_view bytes) { return bytes.size() >= 3 && std::memcmp(bytes.data(), "\xff\xd8\xff", 3) == 0; }

// The caller must make sure four bytes exist from at onwards. The cast to unsigned char comes
// first so that a byte such as 0xff widens to 255 and not to a sign-extended value; 00 00 01 00
// gives 256.
uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// stb_image gives up on a PNG past its own size limit and then says "unknown image type";
// the header's IHDR chunk tells the size first.
bool PngSize(std::string_view bytes, uint32_t& width, uint32_t& height) {
    // Eight signature bytes and a four-byte chunk length come before the chunk type at 12. Width
    // follows at 16 and height at 20, so 24 bytes must be there.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return false;
    width = BigEndian32(bytes, 16);
    height = BigEndian32(bytes, 20);
    return true;
}

std::string OverTheLimit(uint64_t width, uint64_t height) {
    return "image of " + std::to_string(width) + "x" + std::to_string(height) + " is too large (over the decode limit of " +
           std::to_string(ImageDecoder::kMaxPixels) + " pixels)";
}

}  // namespace

// On failure this returns nullopt with the reason in error, and tooLarge separates a size refusal
// from unreadable data. On success error is left as it was.
std::optional<HttpImage> ImageDecoder::Decode(std::string_view bytes, std::string& error, bool& tooLarge) {
    tooLarge = false;
    if (!LooksLikePng(bytes) && !LooksLikeJpeg(bytes)) {
        error = "not a PNG or JPEG image";
        return std::nullopt;
    }
    // stb_image takes the length as an int, so this check has to come before the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        tooLarge = true;
        error = "image file too large";
        return std::nullopt;
    }
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass. Exactly
    // 4096 x 4096 is still accepted.
    if (uint32_t pngWidth = 0, pngHeight = 0; LooksLikePng(bytes) && PngSize(bytes, pngWidth, pngHeight) &&
                                                 uint64_t{pngWidth} * pngHeight > kMaxPixels) {
        tooLarge = true;
        error = OverTheLimit(pngWidth, pngHeight);
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        error = std::string("cannot read the image header: ") + stbi_failure_reason();
        return std::nullopt;
    }
    // For a JPEG this is the first look at its dimensions, and it comes before the full decode
    // allocates any pixels.
    if (width <= 0 || height <= 0 || static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > kMaxPixels) {
        tooLarge = true;
        error = OverTheLimit(static_cast<uint64_t>(width), static_cast<uint64_t>(height));
        return std::nullopt;
    }
    // The final 4 asks for RGBA whatever the file holds, so the buffer has four bytes per pixel
    // even when channels says 3. The deleter frees it on all paths out.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(data, length, &width, &height, &channels, 4),
                                                     stbi_image_free);
    if (!pixels) {
        error = std::string("cannot decode the image: ") + stbi_failure_reason();
        return std::nullopt;
    }
    HttpImage image;
    image.width = width;
    image.height = height;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    image.rgba.assign(pixels.get(), pixels.get() + size);
    return image;
}

}  // namespace brakmoor
