#pragma once
// Any texture drawn into the rectangle, e.g. one downloaded over HTTP; uvRect picks the
// part shown (x, y, width, height in 0..1, y from the top row). With preserveAspect the
// part keeps its proportions, as large as fits and centred, the rest of the rectangle bare.

#include "engine/data/asset.h"
#include "engine/render/rect_field.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

#include <memory>

namespace brakmoor {

class RawImage : public Graphic {
    BRAKMOOR_REFLECT(RawImage)
public:
    const std::shared_ptr<Texture>& texture() const { return texture_.shared(); }
    void SetTexture(std::shared_ptr<Texture> texture);
    const Rect& uvRect() const { return uvRect_; }
    void SetUvRect(const Rect& rect);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value);

    const Texture* mainTexture() const override { return texture_.get(); }

protected:
    void BuildMesh(const Rect& rect, UiMesh& mesh) override;

private:
    Rect Fitted(const Rect& rect) const;

    Asset<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
    bool preserveAspect_ = false;
};

BRAKMOOR_COMPONENT(RawImage, BRAKMOOR_BASE(Graphic), BRAKMOOR_FIELD_AS(texture, texture_), BRAKMOOR_FIELD_AS(uvRect, uvRect_),
                   BRAKMOOR_FIELD_AS(preserveAspect, preserveAspect_));

}  // namespace brakmoor
