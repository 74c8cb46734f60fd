// The promotion service's answer: any bytes are refused with a reason, or give a
// promotion whose every field is within its limit and free of control characters, whose
// picture is a plain file name and whose link check never fails.
#include "game/services/promotion.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_promotion: %s\n", what);
    std::abort();
}

bool Clean(const std::string& text, std::size_t limit) {
    if (text.empty() || text.size() > limit) return false;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using brakmoor::PromotionLimits;
    const std::string body(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto promotion = brakmoor::ParsePromotion(body, error);
    if (!promotion) {
        Require(!error.empty(), "refused without a reason");
        return 0;
    }
    Require(Clean(promotion->gameName, PromotionLimits::kName), "gameName");
    Require(Clean(promotion->gameDesc, PromotionLimits::kDescription), "gameDesc");
    Require(Clean(promotion->gameLink, PromotionLimits::kLink), "gameLink");
    Require(Clean(promotion->packageID, PromotionLimits::kPackage), "packageID");
    Require(Clean(promotion->imageFile, PromotionLimits::kImageFile), "imageFile");
    Require(promotion->imageFile.find('/') == std::string::npos && promotion->imageFile.front() != '.',
            "imageFile is not a plain name");
    (void)brakmoor::IsStoreLink(promotion->gameLink);
    (void)brakmoor::IsStoreLink(body);
    return 0;
}
