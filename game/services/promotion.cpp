/*
 * Turns the service's answer into a Promotion or a single error text. ParsePromotion checks the
 * JSON, then runs each field through the kFields table, and finally tests the image name. It does
 * not judge the link: the caller does that with IsStoreLink, which works on any string.
 */
#include "game/services/promotion.h"

#include "engine/data/json.h"

#include <algorithm>
#include <array>

namespace brakmoor {
namespace {

bool HasControlCharacters(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would count as below
        // 0x20; 0xC3, for example, would be -61.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

// The name is appended to an upload path, so it must not change directory: "game.png" passes,
// "../game.png" fails on its first dot and "a/game.png" on the slash.
bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

struct FieldRule {
    std::string_view key;
    std::string Promotion::*member;
    std::size_t limit;
};

// The order here is the order of checking, so with several bad fields the error names the first in
// this table. A new field needs a row here to be read at all.
constexpr std::array<FieldRule, 5> kFields = {{
    {"gameName", &Promotion::gameName, PromotionLimits::kName},
    {"gameDesc", &Promotion::gameDesc, PromotionLimits::kDescription},
    {"gameLink", &Promotion::gameLink, PromotionLimits::kLink},
    {"packageID", &Promotion::packageID, PromotionLimits::kPackage},
    {"imageFile", &Promotion::imageFile, PromotionLimits::kImageFile},
}};

}  // namespace

std::optional<Promotion> ParsePromotion(std::string_view body, std::string& error) {
    JsonError jsonError;
    const std::optional<JsonValue> root = ParseJson(body, jsonError);
    if (!root) {
        error = "response is not JSON (line " + std::to_string(jsonError.line) + ": " + jsonError.message + ")";
        return std::nullopt;
    }
    if (!root->isObject()) {
        error = "response is not a JSON object";
        return std::nullopt;
    }
    Promotion promotion;
    for (const FieldRule& rule : kFields) {
        const std::string key(rule.key);
        // The loop looks up known keys only, so extra keys in the answer are ignored.
        const JsonValue* value = root->Find(rule.key);
        if (!value) {
            error = "response has no " + key;
            return std::nullopt;
        }
        if (!value->isString()) {
            error = key + " is not a string";
            return std::nullopt;
        }
        const std::string& text = value->string();
        // The limit counts bytes, not letters: a name of 80 ASCII letters fits, but one of 41
        // two-byte letters, 82 bytes, does not.
        if (text.empty() || text.size() > rule.limit) {
            error = key + " is empty or longer than " + std::to_string(rule.limit) + " bytes";
            return std::nullopt;
        }
        if (HasControlCharacters(text)) {
            error = key + " holds control characters";
            return std::nullopt;
        }
        promotion.*rule.member = text;
    }
    if (!IsPlainFileName(promotion.imageFile)) {
        error = "imageFile is not a plain file name";
        return std::nullopt;
    }
    return promotion;
}

bool IsStoreLink(std::string_view link) {
    constexpr std::string_view kScheme = "https://";
    // The scheme alone is 8 characters, so a link of that length or less has no host.
    if (link.size() <= kScheme.size() || HasControlCharacters(link)) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        const char c = link[i];
        // Schemes ignore case, so capitals are lowered by hand, independent of the locale.
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != kScheme[i]) return false;
    }
    const std::string_view rest = link.substr(kScheme.size());
    const std::size_t hostEnd = rest.find_first_of("/?#");
    // Without a delimiter hostEnd is npos and the whole rest is the host. A port stays in it:
    // "host:8080/a" gives "host:8080".
    const std::string_view host = rest.substr(0, hostEnd);
    // A host of its own: no user part (which would hide the real host) and no spaces.
    return !host.empty() && host.find('@') == std::string_view::npos &&
           host.find(' ') == std::string_view::npos && host.front() != ':' && host.front() != '.';
}

}  // namespace brakmoor
