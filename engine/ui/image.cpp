/*
 * Builds an image's geometry from its shape, type and fill. Setters that change what is drawn
 * store the value and mark the geometry dirty; the next build picks one path: a whole quad, nine
 * slices, a cut quad, a cut capsule or a radial fan. A rounded rectangle fetches its texture
 * during the build, so mainTexture gives the shape for the current radius only once the mesh has
 * been built.
 */
#include "engine/ui/image.h"

#include "engine/ui/ui_resources.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brakmoor {
namespace {

float ClampFill(float amount) {
    if (!(amount > 0.0f)) return 0.0f;  // NaN too
    return std::min(amount, 1.0f);
}

// A point of the [-1, 1] square at an angle (degrees, 0 = up, growing clockwise).
Vector2 SquarePoint(float degrees) {
    const float radians = degrees * Math::Deg2Rad;
    const Vector2 direction(std::sin(radians), std::cos(radians));
    // Dividing by the longer component pushes the direction out to the square's edge: 45 degrees
    // gives (0.707, 0.707) / 0.707 = (1, 1). For a unit direction it is at least about 0.707, so
    // the division is never by zero.
    const float reach = std::max(std::fabs(direction.x), std::fabs(direction.y));
    return direction / reach;
}

}  // namespace

void Image::SetType(ImageType type) {
    type_ = type;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
    fillOrigin_ = origin;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    // Setting the same amount every frame costs no rebuild. The comparison is on the unclamped
    // value, so going from 1.2 to 1.5 rebuilds although both draw full.
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool clockwise) {
    fillClockwise_ = clockwise;
    SetVerticesDirty();
}
void Image::SetSprite(std::shared_ptr<Texture> texture) {
    sprite_ = Asset<Texture>(std::move(texture), "");
    SetVerticesDirty();
}
void Image::SetRoundedRect(float cornerRadius) {
    // A radius of zero or less turns the shape off, and the image goes back to its sprite or plain
    // quad.
    spriteShape_ = cornerRadius > 0 ? SpriteShape::RoundedRect : SpriteShape::None;
    cornerRadius_ = cornerRadius;
    SetVerticesDirty();
}
void Image::SetSpriteBorder(const Vector4& border) {
    spriteBorder_ = border;
    SetVerticesDirty();
}

const Texture* Image::mainTexture() const {
    if (spriteShape_ == SpriteShape::RoundedRect) return shapeTexture_.get();
    return sprite_.get();
}

const Texture* Image::EnsureShape() {
    // Rounds up to whole pixels, at least 1, so radii 12.3 and 12.9 share the texture for 13 and
    // an animated radius fetches a new one only when it crosses a whole number.
    const int radius = std::max(1, static_cast<int>(std::ceil(cornerRadius_)));
    if (!shapeTexture_ || shapeRadius_ != radius) {
        shapeTexture_ = UiResources::Instance().RoundedRectTexture(radius);
        shapeRadius_ = radius;
    }
    return shapeTexture_.get();
}

void Image::BuildMesh(const Rect& rect, UiMesh& mesh) {
    if (spriteShape_ == SpriteShape::RoundedRect) {
        const Texture* shape = EnsureShape();
        const float corner = std::max(cornerRadius_, 0.0f);
        // The corner's share of the texture uses the rounded-up radius the texture was made for,
        // while the size on screen uses the exact cornerRadius_. The two must stay apart, or the
        // slices would cut the picture beside the end of its curve.
        const float uv = shape ? static_cast<float>(shapeRadius_) / static_cast<float>(shape->width()) : 0.0f;
        // A radial fill maps the whole texture over the rectangle, so here the corners stretch
        // with it instead of being sliced.
        if (type_ == ImageType::Filled && fillMethod_ == FillMethod::Radial360) {
            BuildFilled(rect, mesh);
        } else if (type_ == ImageType::Filled) {
            BuildCapsuleFill(rect, Vector4(corner), Vector4(uv), mesh);
        } else {
            BuildSliced(rect, Vector4(corner), Vector4(uv), mesh);
        }
        return;
    }
    // Lets go of the shape; EnsureShape tests for null, so it is fetched again if the image turns
    // back into a rounded rectangle.
    shapeTexture_.reset();
    const Texture* texture = sprite_.get();
    if (type_ == ImageType::Filled) {
        BuildFilled(rect, mesh);
    } else if (type_ == ImageType::Sliced && texture && texture->width() > 0 && texture->height() > 0) {
        const float w = static_cast<float>(texture->width());
        const float h = static_cast<float>(texture->height());
        // Turns border pixels into texture shares: 8 pixels of a texture 32 wide are 0.25. The
        // size checks above keep these divisions from being by zero.
        const Vector4 uv(spriteBorder_.x / w, spriteBorder_.y / h, spriteBorder_.z / w, spriteBorder_.w / h);
        BuildSliced(rect, spriteBorder_, uv, mesh);
    } else {
        mesh.AddQuad(rect.x, rect.y, rect.xMax(), rect.yMax(), 0, 1, 1, 0);
    }
}

void Image::BuildSliced(const Rect& rect, const Vector4& borderUnits, const Vector4& borderUv, UiMesh& mesh,
                        const Rect* clip) const {
    Vector4 border = borderUnits;
    // Borders wider than the rect shrink together so the corners still meet.
    const float horizontal = border.x + border.z;
    const float vertical = border.y + border.w;
    // Two borders of 16 in a rectangle 20 wide are scaled by 0.625 to 10 each, which leaves the
    // middle column empty. Only the drawn size shrinks; borderUv stays, so each corner still shows
    // its full piece of the texture.
    if (horizontal > rect.width && horizontal > 0) {
        const float k = rect.width / horizontal;
        border.x *= k;
        border.z *= k;
    }
    if (vertical > rect.height && vertical > 0) {
        const float k = rect.height / vertical;
        border.y *= k;
        border.w *= k;
    }
    const std::array<float, 4> xs = {rect.x, rect.x + border.x, rect.xMax() - border.z, rect.xMax()};
    const std::array<float, 4> us = {0.0f, borderUv.x, 1.0f - borderUv.z, 1.0f};
    const std::array<float, 4> ys = {rect.y, rect.y + border.y, rect.yMax() - border.w, rect.yMax()};
    const std::array<float, 4> vs = {1.0f, 1.0f - borderUv.y, borderUv.w, 0.0f};  // v = 0 is the top row
    const Rect keep = clip ? *clip : rect;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const auto c = static_cast<size_t>(column);
            const auto r = static_cast<size_t>(row);
            // Skips empty cells, such as those of a zero border, which also keeps the divisor in
            // lerp above zero.
            if (xs[c + 1] <= xs[c] || ys[r + 1] <= ys[r]) continue;
            // Cut to what is kept, the texture cut with it.
            const float x0 = std::max(xs[c], keep.x), x1 = std::min(xs[c + 1], keep.xMax());
            const float y0 = std::max(ys[r], keep.y), y1 = std::min(ys[r + 1], keep.yMax());
            if (x1 <= x0 || y1 <= y0) continue;
            // A cell from x 0 to 16 with u 0 to 0.25, cut at x 8, ends at u 0.125, so clipping
            // trims the picture without squeezing it.
            auto lerp = [](float a, float b, float from, float to, float at) { return a + (b - a) * (at - from) / (to - from); };
            mesh.AddQuad(x0, y0, x1, y1, lerp(us[c], us[c + 1], xs[c], xs[c + 1], x0), lerp(vs[r], vs[r + 1], ys[r], ys[r + 1], y0),
                         lerp(us[c], us[c + 1], xs[c], xs[c + 1], x1), lerp(vs[r], vs[r + 1], ys[r], ys[r + 1], y1));
        }
    }
}

void Image::BuildCapsuleFill(const Rect& rect, const Vector4& borderUnits, const Vector4& borderUv, UiMesh& mesh) const {
    const float fill = ClampFill(fillAmount_);
    if (fill <= 0.0f) return;
    const bool horizontal = fillMethod_ == FillMethod::Horizontal;
    const bool fromFar = fillOrigin_ == 1;  // right, or top
    const float length = horizontal ? rect.width : rect.height;
    // Capped at the length, so the capsule never grows past the rectangle it fills.
    const float ends = std::min(horizontal ? borderUnits.x + borderUnits.z : borderUnits.y + borderUnits.w, length);
    const float filled = length * fill;
    // The capsule is never shorter than its two ends; what the fill does not reach is cut.
    const float shape = std::max(filled, ends);
    // The capsule is what gets sliced, kept is the part that shows. At width 200, fill 0.1 and
    // ends of 16 each, the capsule is 32 wide and 20 of it is kept: one whole end and 4 units of
    // the other. Both must start at the same edge, so filling from the far side moves both.
    Rect capsule = rect, kept = rect;
    if (horizontal) {
        capsule.width = shape;
        kept.width = filled;
        if (fromFar) {
            capsule.x = rect.xMax() - shape;
            kept.x = rect.xMax() - filled;
        }
    } else {
        capsule.height = shape;
        kept.height = filled;
        if (fromFar) {
            capsule.y = rect.yMax() - shape;
            kept.y = rect.yMax() - filled;
        }
    }
    BuildSliced(capsule, borderUnits, borderUv, mesh, &kept);
}

void Image::BuildFilled(const Rect& rect, UiMesh& mesh) const {
    const float fill = ClampFill(fillAmount_);
    if (fill <= 0.0f) return;
    if (fillMethod_ == FillMethod::Horizontal) {
        const bool fromRight = fillOrigin_ == 1;
        const float x0 = fromRight ? rect.xMax() - rect.width * fill : rect.x;
        const float x1 = fromRight ? rect.xMax() : rect.x + rect.width * fill;
        // The texture is cut in the same proportion as the quad: 0.3 from the right shows u 0.7 to
        // 1, so the picture is uncovered, not stretched.
        const float u0 = fromRight ? 1.0f - fill : 0.0f;
        const float u1 = fromRight ? 1.0f : fill;
        mesh.AddQuad(x0, rect.y, x1, rect.yMax(), u0, 1, u1, 0);
        return;
    }
    if (fillMethod_ == FillMethod::Vertical) {
        const bool fromTop = fillOrigin_ == 1;
        const float y0 = fromTop ? rect.yMax() - rect.height * fill : rect.y;
        const float y1 = fromTop ? rect.yMax() : rect.y + rect.height * fill;
        // v runs downwards while y runs up: 0.3 from the bottom spans v 1 to 0.7, and 0.3 from the
        // top spans 0.3 to 0.
        const float v0 = fromTop ? fill : 1.0f;  // v at y0
        const float v1 = fromTop ? 0.0f : 1.0f - fill;
        mesh.AddQuad(rect.x, y0, rect.xMax(), y1, 0, v0, 1, v1);
        return;
    }
    // Radial: a fan from the centre over the square, from the origin's side.
    constexpr std::array<float, 4> kStart = {180.0f, 90.0f, 0.0f, 270.0f};  // bottom, right, top, left
    // The clamp keeps the index inside the table for any stored origin; 7 counts as 3, left.
    const float start = kStart[static_cast<size_t>(std::clamp(fillOrigin_, 0, 3))];
    const float sweep = fill * 360.0f;
    const float direction = fillClockwise_ ? 1.0f : -1.0f;
    auto toVertex = [&](Vector2 square) {
        const float u = (square.x + 1.0f) * 0.5f;
        const float v = (square.y + 1.0f) * 0.5f;
        return mesh.AddVertex(rect.x + u * rect.width, rect.y + v * rect.height, u, 1.0f - v);
    };
    const uint32_t centre = toVertex({0, 0});
    uint32_t previous = toVertex(SquarePoint(start));
    // Corners of the square lie 45 degrees off each side's middle.
    float offset = std::fmod(45.0f - std::fmod(start, 90.0f) * direction + 360.0f, 90.0f);
    // Each start is a multiple of 90, so the first corner comes 45 degrees into the sweep in
    // either direction.
    if (offset <= 0.0f) offset += 90.0f;
    // Adds each corner passed before the end. Half a fill sweeps 180 degrees, passes corners at 45
    // and 135, and closes at 180 with a third triangle. An end exactly on a corner is left to the
    // closing triangle, which would otherwise have no area.
    for (; offset < sweep; offset += 90.0f) {
        const uint32_t corner = toVertex(SquarePoint(start + offset * direction));
        mesh.AddTriangle(centre, previous, corner);
        previous = corner;
    }
    const uint32_t last = toVertex(SquarePoint(start + sweep * direction));
    mesh.AddTriangle(centre, previous, last);
}

}  // namespace brakmoor
