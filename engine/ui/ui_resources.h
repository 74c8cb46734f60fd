#pragma once
// What every canvas of one engine shares: the two default fonts and the rounded-corner
// textures, made on first use and freed with the engine.

#include <array>
#include <map>
#include <memory>

namespace brakmoor {

class Font;
class Texture;

class UiResources {
public:
    static UiResources& Instance();

    // Null (logged once) when the font file cannot be read.
    Font* DefaultFont(bool bold);
    std::shared_ptr<Texture> RoundedRectTexture(int radius);

private:
    std::array<std::shared_ptr<Font>, 2> fonts_;
    std::array<bool, 2> fontFailed_{};
    std::map<int, std::shared_ptr<Texture>> roundedRects_;
};

}  // namespace brakmoor
