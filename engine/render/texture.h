#pragma once
// A 2D picture: RGBA8 pixels kept on the CPU (first row = top of the picture) plus the
// GPU copy the renderer makes of them. Changing pixels raises version(); the renderer
// re-uploads a texture whose version differs from the one it uploaded.
//
// Data files name textures by path (Asset<Texture>): PNG or JPEG under the asset root,
// decoded with stb_image.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture;

// Whoever uploads textures (the GL renderer) is told when one goes, so it can free the
// GPU copy; it detaches itself from every texture it uploaded before it goes itself.
class TextureGpuOwner {
public:
    virtual void ReleaseTexture(const Texture& texture) = 0;

protected:
    ~TextureGpuOwner() = default;
};

class Texture {
public:
    // Largest accepted side, so a tiny file cannot claim gigabytes.
    static constexpr int kMaxSize = 4096;

    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // rgba holds width * height * 4 bytes, top row first; null when the size is out of
    // range or the byte count does not match.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::span<const uint8_t> rgba);
    // A width x height texture of one colour.
    static std::shared_ptr<Texture> Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // PNG or JPEG bytes; null with error set otherwise.
    static std::shared_ptr<Texture> Decode(std::string_view bytes, std::string& error);
    // A file under the asset root (what the Asset<Texture> loader does).
    static std::shared_ptr<Texture> Load(const std::string& path, std::string& error);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // RGBA of one pixel (x from the left, y from the top); zeros outside.
    uint32_t PixelAt(int x, int y) const;

    // Replaces size and pixels; false (and nothing changes) when they do not fit.
    bool SetPixels(int width, int height, std::span<const uint8_t> rgba);
    // Writes into the pixels in place (a glyph atlas filling in); call MarkChanged after.
    std::span<uint8_t> mutablePixels() { return pixels_; }
    void MarkChanged() { ++version_; }
    uint32_t version() const { return version_; }

    FilterMode filterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode);
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode);
    // Grows when filter or wrap change, so the renderer re-applies sampler state.
    uint32_t samplerVersion() const { return samplerVersion_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The renderer's GPU copy: an opaque handle and the version it holds.
    uint32_t gpuHandle() const { return gpuHandle_; }
    uint32_t gpuVersion() const { return gpuVersion_; }
    uint32_t gpuSamplerVersion() const { return gpuSamplerVersion_; }
    TextureGpuOwner* gpuOwner() const { return gpuOwner_; }
    // Const: the GPU copy is the renderer's bookkeeping, also of textures lent as const.
    void SetGpuCopy(TextureGpuOwner* owner, uint32_t handle, uint32_t version, uint32_t samplerVersion) const;
    void ClearGpuCopy() const { SetGpuCopy(nullptr, 0, 0, 0); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint32_t version_ = 1;
    uint32_t samplerVersion_ = 1;
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Clamp;
    std::string name_;
    mutable TextureGpuOwner* gpuOwner_ = nullptr;
    mutable uint32_t gpuHandle_ = 0;
    mutable uint32_t gpuVersion_ = 0;
    mutable uint32_t gpuSamplerVersion_ = 0;
};

}  // namespace brakmoor
