/*
 * Builds RGBA8 textures from raw pixels, a single colour, encoded bytes or a file, and tracks what
 * has been uploaded of them. Load goes through Decode, and Decode and Solid go through FromPixels,
 * so SetPixels checks the size of each picture. Pixel and sampler changes raise separate counters,
 * to be compared with the ones recorded by SetGpuCopy.
 */
#include "engine/render/texture.h"

#include "engine/data/asset.h"
#include "engine/data/asset_root.h"
#include "engine/data/read_text_file.h"
#include "engine/platform/http/image_decoder.h"


namespace brakmoor {
namespace {

// Limiting the sides first keeps the product in range: at most 4096 * 4096 * 4 = 67108864 bytes.
bool SizeFits(int width, int height, size_t bytes) {
    if (width <= 0 || height <= 0 || width > Texture::kMaxSize || height > Texture::kMaxSize) return false;
    return bytes == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

// Registered once for the process; the library is linked whole, so this always runs.
[[maybe_unused]] const bool registered = [] {
    AssetLibrary::RegisterLoader<Texture>(
        [](const std::string& path, std::string& error) { return Texture::Load(path, error); });
    return true;
}();

}  // namespace

Texture::~Texture() {
    // The owner is null when nothing was uploaded or the copy was cleared; otherwise it must still
    // be alive here.
    if (gpuOwner_) gpuOwner_->ReleaseTexture(*this);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::span<const uint8_t> rgba) {
    auto texture = std::make_shared<Texture>();
    if (!texture->SetPixels(width, height, rgba)) return nullptr;
    return texture;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Checked ahead of FromPixels because a negative side cast to size_t would ask for a huge
    // buffer.
    if (width <= 0 || height <= 0 || width > kMaxSize || height > kMaxSize) return nullptr;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    return FromPixels(width, height, pixels);
}

std::shared_ptr<Texture> Texture::Decode(std::string_view bytes, std::string& error) {
    bool tooLarge = false;
    auto image = ImageDecoder::Decode(bytes, error, tooLarge);
    if (!image) return nullptr;
    auto texture = FromPixels(image->width, image->height, image->rgba);
    // FromPixels gives no reason for a refusal, so the message is made here.
    if (!texture) error = "image of " + std::to_string(image->width) + "x" + std::to_string(image->height) +
                          " is larger than a texture may be";
    return texture;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string& error) {
    std::string bytes;
    if (ReadDataFile(AssetFilePath(path), bytes, error) != FileRead::Ok) return nullptr;
    auto texture = Decode(bytes, error);
    if (texture) texture->SetName(path);
    return texture;
}

uint32_t Texture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    // Red ends up in the top byte: 0x11, 0x22, 0x33, 0x44 pack to 0x11223344.
    return static_cast<uint32_t>(pixels_[at]) << 24 | static_cast<uint32_t>(pixels_[at + 1]) << 16 |
           static_cast<uint32_t>(pixels_[at + 2]) << 8 | pixels_[at + 3];
}

bool Texture::SetPixels(int width, int height, std::span<const uint8_t> rgba) {
    if (!SizeFits(width, height, rgba.size())) return false;
    width_ = width;
    height_ = height;
    // The bytes are copied, so the caller may free its buffer; rgba must not be a view of pixels_
    // itself, which assign does not allow.
    pixels_.assign(rgba.begin(), rgba.end());
    ++version_;
    return true;
}

void Texture::SetFilterMode(FilterMode mode) {
    if (mode == filterMode_) return;
    filterMode_ = mode;
    // version_ stays as it is, since the pixels need no new upload for this.
    ++samplerVersion_;
}

void Texture::SetWrapMode(TextureWrapMode mode) {
    if (mode == wrapMode_) return;
    wrapMode_ = mode;
    ++samplerVersion_;
}

void Texture::SetGpuCopy(TextureGpuOwner* owner, uint32_t handle, uint32_t version, uint32_t samplerVersion) const {
    gpuOwner_ = owner;
    gpuHandle_ = handle;
    gpuVersion_ = version;
    gpuSamplerVersion_ = samplerVersion;
}

}  // namespace brakmoor
