#pragma once
// A text label in DejaVu Sans (regular or bold): font size in canvas units, colour,
// alignment in its rectangle, wrapping at spaces, vertical truncation and best fit.
// Its glyph quads are laid out again only when the text, a setting or the rectangle's
// size changes; setting the same text again costs a comparison.

#include "engine/data/field_traits.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

#include <string>
#include <string_view>

namespace brakmoor {

BRAKMOOR_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
              LowerCenter, LowerRight)
BRAKMOOR_ENUM(HorizontalWrapMode, Wrap, Overflow)
BRAKMOOR_ENUM(VerticalWrapMode, Truncate, Overflow)

enum class FontStyle { Normal, Bold };
BRAKMOOR_ENUM(FontStyle, Normal, Bold)

class Font;

class Text : public Graphic {
    BRAKMOOR_REFLECT(Text)
public:
    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    bool resizeTextForBestFit() const { return resizeTextForBestFit_; }
    void SetResizeTextForBestFit(bool bestFit);
    int resizeTextMinSize() const { return resizeTextMinSize_; }
    int resizeTextMaxSize() const { return resizeTextMaxSize_; }
    void SetResizeTextRange(int minSize, int maxSize);

    // The size best fit chose in the last layout (fontSize without best fit).
    float usedFontSize() const { return layout_.usedFontSize(); }
    // Width of the text on one line at fontSize.
    float preferredWidth();
    const TextLayout& layout() const { return layout_; }
    // How many times the glyphs were laid out.
    int layoutCount() const { return layouts_; }

    const Texture* mainTexture() const override;

protected:
    void BuildMesh(const Rect& rect, UiMesh& mesh) override;
    void OnPixelScaleChanged() override;
    void ReserveRoom(UiMesh& mesh) override;

private:
    Font* CurrentFont();
    TextSettings Settings() const;

    std::string text_;
    FontStyle fontStyle_ = FontStyle::Normal;
    int fontSize_ = 14;
    float lineSpacing_ = 1.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit_ = false;
    int resizeTextMinSize_ = 10;
    int resizeTextMaxSize_ = 40;

    TextLayout layout_;
    const Texture* atlasTexture_ = nullptr;
    int atlasPixelSize_ = 0;
    int layouts_ = 0;
};

BRAKMOOR_COMPONENT(Text, BRAKMOOR_BASE(Graphic), BRAKMOOR_FIELD_AS(text, text_), BRAKMOOR_FIELD_AS(fontStyle, fontStyle_),
                   BRAKMOOR_FIELD_AS(fontSize, fontSize_), BRAKMOOR_FIELD_AS(lineSpacing, lineSpacing_),
                   BRAKMOOR_FIELD_AS(alignment, alignment_), BRAKMOOR_FIELD_AS(horizontalOverflow, horizontalOverflow_),
                   BRAKMOOR_FIELD_AS(verticalOverflow, verticalOverflow_),
                   BRAKMOOR_FIELD_AS(resizeTextForBestFit, resizeTextForBestFit_),
                   BRAKMOOR_FIELD_AS(resizeTextMinSize, resizeTextMinSize_), BRAKMOOR_FIELD_AS(resizeTextMaxSize, resizeTextMaxSize_));

}  // namespace brakmoor
