/*
 * Fills an RGBA buffer pixel by pixel, testing 16 points in each against the corner circles and
 * storing the share inside as alpha. The radius is clamped to 1..256 first, which also bounds the
 * buffer. The result is null when Texture::FromPixels gives none.
 */
#include "engine/ui/rounded_rect_texture.h"

#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brakmoor {

std::shared_ptr<Texture> MakeRoundedRectTexture(int radius) {
    radius = std::clamp(radius, 1, 256);
    // Radius 8 gives 18: corners on pixels 0 to 7 and 10 to 17, flat pixels 8 and 9.
    const int side = 2 * radius + 2;
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * static_cast<size_t>(side) * 4);
    const float r = static_cast<float>(radius);
    constexpr int kSamples = 4;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples;
                    const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples;
                    // Distance past the corner circle's centre, per axis, in the nearest corner.
                    const float dx = std::max(0.0f, std::max(r - px, px - (static_cast<float>(side) - r)));
                    const float dy = std::max(0.0f, std::max(r - py, py - (static_cast<float>(side) - r)));
                    inside += dx * dx + dy * dy <= r * r ? 1 : 0;
                }
            }
            uint8_t* pixel = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)) * 4];
            // White even where alpha is 0, so bilinear filtering brings no dark fringe into the
            // edge.
            pixel[0] = pixel[1] = pixel[2] = 255;
            // With 8 of the 16 samples inside, 8 * 255 / 16 gives 127.
            pixel[3] = static_cast<uint8_t>(inside * 255 / (kSamples * kSamples));
        }
    }
    auto texture = Texture::FromPixels(side, side, rgba);
    if (texture) {
        texture->SetName("rounded-rect@" + std::to_string(radius));
        texture->SetFilterMode(FilterMode::Bilinear);
        texture->SetWrapMode(TextureWrapMode::Clamp);
    }
    return texture;
}

}  // namespace brakmoor
