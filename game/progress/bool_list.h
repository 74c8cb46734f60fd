#pragma once
// The stored form of a list of flags: "True|False|False", one word per entry in
// order, joined by "|". Reading takes any letter case and ignores white space around
// each word; the list gets one entry per piece.

#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

class Prefs;

class BoolList {
public:
    BoolList() = delete;

    static std::string Join(const std::vector<bool>& values);
    // A piece that is not a true/false word reads as false and counts in `unreadable`.
    static std::vector<bool> Split(std::string_view text, int& unreadable);

    // An empty list is never stored: the key stays as it was and the result is false.
    static bool Save(Prefs& prefs, std::string_view key, const std::vector<bool>& values);
    // `length` entries of `defaultValue` when the key is absent.
    static std::vector<bool> Load(const Prefs& prefs, std::string_view key, bool defaultValue, int length,
                                  int& unreadable);
};

}  // namespace brakmoor
