/*
 * Hands out the engine's shared default fonts and rounded-corner textures, loading or making each
 * on first request and keeping it for later ones.
 */
#include "engine/ui/ui_resources.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/rounded_rect_texture.h"

namespace brakmoor {

UiResources& UiResources::Instance() { return Engine::Instance().Module<UiResources>(); }

Font* UiResources::DefaultFont(bool bold) {
    const size_t index = bold ? 1 : 0;
    // A failed load is remembered, so the file is not tried again and the error is logged once per
    // weight.
    if (!fonts_[index] && !fontFailed_[index]) {
        std::string error;
        fonts_[index] = Font::Load(bold ? Font::kBoldPath : Font::kRegularPath, error);
        if (!fonts_[index]) {
            fontFailed_[index] = true;
            Log::Error("ui: {}; texts will not show", error);
        }
    }
    return fonts_[index].get();
}

std::shared_ptr<Texture> UiResources::RoundedRectTexture(int radius) {
    auto& slot = roundedRects_[radius];
    if (!slot) slot = MakeRoundedRectTexture(radius);
    return slot;
}

}  // namespace brakmoor
