#pragma once
// The geometry one graphic draws, in its own local units (relative to its pivot), kept
// between frames and rebuilt only when the graphic changes.

#include "engine/render/ui_draw_list.h"

#include <cstdint>
#include <vector>

namespace brakmoor {

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    void Reserve(size_t vertexCount, size_t indexCount) {
        vertices.reserve(vertexCount);
        indices.reserve(indexCount);
    }
    // Corners bottom-left, top-right; uv of the bottom-left and top-right corners.
    void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.push_back({x0, y0, u0, v0});
        vertices.push_back({x0, y1, u0, v1});
        vertices.push_back({x1, y1, u1, v1});
        vertices.push_back({x1, y0, u1, v0});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    uint32_t AddVertex(float x, float y, float u, float v) {
        vertices.push_back({x, y, u, v});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
};

}  // namespace brakmoor
