/*
 * Draws a chosen part of a texture as a single quad. The setters mark the vertices dirty, and
 * BuildMesh fits the rectangle before adding the quad.
 */
#include "engine/ui/raw_image.h"

#include <cmath>

namespace brakmoor {

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    texture_ = Asset<Texture>(std::move(texture), "");
    SetVerticesDirty();
}

void RawImage::SetUvRect(const Rect& rect) {
    uvRect_ = rect;
    SetVerticesDirty();
}

void RawImage::SetPreserveAspect(bool value) {
    preserveAspect_ = value;
    SetVerticesDirty();
}

Rect RawImage::Fitted(const Rect& rect) const {
    const Texture* texture = texture_.get();
    if (!preserveAspect_ || !texture || texture->width() <= 0 || texture->height() <= 0) return rect;
    // Proportions come from the texels shown, with fabs letting a negative uv size through. A
    // 200x100 texture shown whole has aspect 2, so in a 100x100 rect the height becomes 50 and y
    // moves up by 25.
    const float aspect = (std::fabs(uvRect_.width) * static_cast<float>(texture->width())) /
                         (std::fabs(uvRect_.height) * static_cast<float>(texture->height()));
    // A uv height of zero divides by zero, in which case the full rect is used.
    if (!std::isfinite(aspect) || aspect <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    float width = rect.width, height = rect.height;
    if (width > height * aspect) width = height * aspect;
    else height = width / aspect;
    return {rect.x + (rect.width - width) * 0.5f, rect.y + (rect.height - height) * 0.5f, width, height};
}

void RawImage::BuildMesh(const Rect& rect, UiMesh& mesh) {
    const Rect shown = Fitted(rect);
    // The rect's top edge shows the uv rect's first row.
    mesh.AddQuad(shown.x, shown.y, shown.xMax(), shown.yMax(), uvRect_.x, uvRect_.yMax(), uvRect_.xMax(), uvRect_.y);
}

}  // namespace brakmoor
