/*
 * Turns a list of flags into one line of text and back, and keeps that text under a store key.
 * Save goes through Join and Load through Split. Unreadable words do not stop the reading; they
 * are counted, and the caller decides what to report.
 */
#include "game/progress/bool_list.h"

#include "engine/platform/store/prefs.h"

#include <algorithm>
#include <cctype>

namespace brakmoor {
namespace {

// The cast matters: std::isspace is undefined for a negative char.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
    // The size test comes first, as std::equal would otherwise read past a shorter word.
    return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

std::string BoolList::Join(const std::vector<bool>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += '|';
        text += values[i] ? "True" : "False";
    }
    return text;
}

// One bar more means one entry more: "True||x" gives true, false, false with unreadable at 2. At
// the last piece bar is npos, so substr takes all the rest.
std::vector<bool> BoolList::Split(std::string_view text, int& unreadable) {
    unreadable = 0;
    std::vector<bool> values;
    while (true) {
        const size_t bar = text.find('|');
        const std::string_view piece = Trim(text.substr(0, bar));
        if (EqualsIgnoringCase(piece, "true")) {
            values.push_back(true);
        } else {
            if (!EqualsIgnoringCase(piece, "false")) ++unreadable;
            values.push_back(false);
        }
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
    }
    return values;
}

bool BoolList::Save(Prefs& prefs, std::string_view key, const std::vector<bool>& values) {
    if (values.empty()) return false;
    prefs.SetString(key, Join(values));
    return true;
}

std::vector<bool> BoolList::Load(const Prefs& prefs, std::string_view key, bool defaultValue, int length,
                                 int& unreadable) {
    unreadable = 0;
    // A negative length must become 0 before the cast, which would turn it into a huge size.
    if (!prefs.HasKey(key)) return std::vector<bool>(static_cast<size_t>(std::max(length, 0)), defaultValue);
    return Split(prefs.GetString(key), unreadable);
}

}  // namespace brakmoor
