#pragma once
// The promotion service's answer: one small JSON object (docs/cross-promotion.md)
//   {"gameName": "...", "gameDesc": "...", "gameLink": "https://...",
//    "packageID": "com.example.game", "imageFile": "game.png"}
// Everything is checked before the game uses any of it: every field present, a string,
// short, free of control characters; the image a plain file name.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brakmoor {

struct Promotion {
    std::string gameName;
    std::string gameDesc;
    std::string gameLink;
    std::string packageID;
    std::string imageFile;
};

struct PromotionLimits {
    static constexpr std::size_t kName = 80;
    static constexpr std::size_t kDescription = 600;
    static constexpr std::size_t kLink = 2048;
    static constexpr std::size_t kPackage = 200;
    static constexpr std::size_t kImageFile = 128;
};

// Nothing, with error naming the field, when the body is not a complete promotion.
std::optional<Promotion> ParsePromotion(std::string_view body, std::string& error);

// An absolute https address with a host: the only kind of link "PlayNow" opens.
bool IsStoreLink(std::string_view link);

}  // namespace brakmoor
