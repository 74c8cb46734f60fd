#pragma once
// A coloured picture: plain white, a texture (a "sprite" file path in data), or a
// generated rounded rectangle; drawn whole (Simple), as nine slices that keep the
// corners' size (Sliced, and always for rounded rectangles), or partly (Filled:
// horizontal, vertical or radial, by fillAmount). fillAmount keeps any value it is
// given (the game sets it above 1) and is clamped to 0..1 only when drawn.
// A rounded rectangle filled along a side is a capsule at every amount: its ends keep
// their radius, and a fill shorter than both ends is the start of the shortest capsule,
// cut where the fill ends.

#include "engine/data/asset.h"
#include "engine/data/field_traits.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

#include <memory>

namespace brakmoor {

enum class ImageType { Simple, Sliced, Filled };
BRAKMOOR_ENUM(ImageType, Simple, Sliced, Filled)
enum class FillMethod { Horizontal, Vertical, Radial360 };
BRAKMOOR_ENUM(FillMethod, Horizontal, Vertical, Radial360)
enum class SpriteShape { None, RoundedRect };
BRAKMOOR_ENUM(SpriteShape, None, RoundedRect)

// fillOrigin values: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
// Radial360 Bottom 0, Right 1, Top 2, Left 3.
class Image : public Graphic {
    BRAKMOOR_REFLECT(Image)
public:
    ImageType type() const { return type_; }
    void SetType(ImageType type);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise);

    // The picture; null for plain white.
    const std::shared_ptr<Texture>& sprite() const { return sprite_.shared(); }
    void SetSprite(std::shared_ptr<Texture> texture);
    SpriteShape spriteShape() const { return spriteShape_; }
    // A rounded rectangle with corners of this radius in canvas units; 0 for none.
    void SetRoundedRect(float cornerRadius);
    float cornerRadius() const { return cornerRadius_; }
    // Texture pixels kept unscaled at each edge when Sliced: left, bottom, right, top.
    const Vector4& spriteBorder() const { return spriteBorder_; }
    void SetSpriteBorder(const Vector4& border);

    const Texture* mainTexture() const override;

protected:
    void BuildMesh(const Rect& rect, UiMesh& mesh) override;

private:
    const Texture* EnsureShape();
    // Nine slices of rect; only what lies inside clip (by default all of it) is kept.
    void BuildSliced(const Rect& rect, const Vector4& borderUnits, const Vector4& borderUv, UiMesh& mesh,
                     const Rect* clip = nullptr) const;
    void BuildCapsuleFill(const Rect& rect, const Vector4& borderUnits, const Vector4& borderUv, UiMesh& mesh) const;
    void BuildFilled(const Rect& rect, UiMesh& mesh) const;

    Asset<Texture> sprite_;
    SpriteShape spriteShape_ = SpriteShape::None;
    float cornerRadius_ = 16.0f;
    Vector4 spriteBorder_{0.0f};
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;

    std::shared_ptr<Texture> shapeTexture_;
    int shapeRadius_ = 0;
};

BRAKMOOR_COMPONENT(Image, BRAKMOOR_BASE(Graphic), BRAKMOOR_FIELD_AS(sprite, sprite_), BRAKMOOR_FIELD_AS(spriteShape, spriteShape_),
                   BRAKMOOR_FIELD_AS(cornerRadius, cornerRadius_), BRAKMOOR_FIELD_AS(spriteBorder, spriteBorder_), BRAKMOOR_FIELD_AS(imageType, type_),
                   BRAKMOOR_FIELD_AS(fillMethod, fillMethod_), BRAKMOOR_FIELD_AS(fillOrigin, fillOrigin_),
                   BRAKMOOR_FIELD_AS(fillAmount, fillAmount_), BRAKMOOR_FIELD_AS(fillClockwise, fillClockwise_));

}  // namespace brakmoor
