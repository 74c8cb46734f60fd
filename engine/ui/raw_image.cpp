#include "engine/ui/raw_image.h"

namespace brakmoor {

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    texture_ = Asset<Texture>(std::move(texture), "");
    SetVerticesDirty();
}

void RawImage::SetUvRect(const Rect& rect) {
    uvRect_ = rect;
    SetVerticesDirty();
}

void RawImage::BuildMesh(const Rect& rect, UiMesh& mesh) {
    // The rect's top edge shows the uv rect's first row.
    mesh.AddQuad(rect.x, rect.y, rect.xMax(), rect.yMax(), uvRect_.x, uvRect_.yMax(), uvRect_.xMax(), uvRect_.y);
}

}  // namespace brakmoor
