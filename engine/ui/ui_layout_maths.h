#pragma once
// Small sums the layout's files share: an element's local matrix, the pixels a graphic
// shows at, colour bytes.

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/canvas.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace brakmoor::ui_layout {

inline Matrix4 LocalMatrix(const Transform& node) {
    Matrix4 matrix = glm::translate(Matrix4(1.0f), node.localPosition());
    matrix *= glm::mat4_cast(node.localRotation());
    return glm::scale(matrix, node.localScale());
}

// Window pixels per local unit for a graphic drawn with this matrix (1 on world canvases).
inline float PixelScale(UiDrawList::Space space, const Canvas& canvas, float frameScale, const Matrix4& matrix) {
    // Screen and camera canvases know their pixels per unit; the element's own scale
    // (the column's length) adds to it.
    const bool pixels = space == UiDrawList::Space::Screen || canvas.renderMode() == RenderMode::ScreenSpaceCamera;
    return pixels ? frameScale * glm::length(Vector3(matrix[0])) : 1.0f;
}

inline uint8_t ToByte(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

}  // namespace brakmoor::ui_layout
