#pragma once
// Where the desktop window opens: the size and place it had when the player last left
// it, kept in the preference store under keys of its own, or 540x960 centred.

#include <string>

namespace brakmoor {

class Prefs;

struct WindowPlacement {
    static constexpr int kCentred = -0x7fffffff;
    static constexpr int kMinWidth = 90;  // a sixth of the game screen
    static constexpr int kMinHeight = 160;
    static constexpr int kMaxSide = 16384;

    int x = kCentred;
    int y = kCentred;
    int width = 540;
    int height = 960;
    bool remember = true;  // false: a size asked for on the command line, not saved

    // The saved placement, or the default size centred when none (or a broken one) is stored.
    static WindowPlacement Load(const Prefs& prefs, int defaultWidth, int defaultHeight);
    void Save(Prefs& prefs) const;
    static std::string Key(const char* field);
    static bool SaneSize(int width, int height);
};

// Parses "WxH" (for --window); false when it is not two whole sizes in range.
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace brakmoor
