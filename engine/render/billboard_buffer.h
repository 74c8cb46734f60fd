#pragma once
// Geometry that effects (particles, trails) build on the CPU each frame for one camera:
// world-space vertices with uv and colour, and triangle indices.

#include "engine/core/math.h"

#include <cstdint>
#include <vector>

namespace brakmoor {

struct BillboardVertex {
    Vector3 position{0.0f};
    Vector2 uv{0.0f};
    uint8_t color[4] = {255, 255, 255, 255};
};
static_assert(sizeof(BillboardVertex) == 24, "vertex layout is shared with the renderer's attribute setup");

struct BillboardBuffer {
    std::vector<BillboardVertex> vertices;
    std::vector<uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Colour channels 0..1 to bytes, clamped.
    static void Pack(const Color& color, uint8_t out[4]);
};

// What the renderer tells an effect about the camera it builds for.
struct BillboardView {
    Vector3 position{0.0f};
    Vector3 right{1, 0, 0};
    Vector3 up{0, 1, 0};
    Vector3 forward{0, 0, 1};
};

}  // namespace brakmoor
