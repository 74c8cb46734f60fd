/*
 * Keeps the window's size and place in the preferences under keys that begin with the app's
 * identifier, and parses a size given as text. Load, Save and ParseWindowSize share SaneSize as
 * their gate, so a size outside the limits is neither restored, stored nor accepted.
 */
#include "engine/platform/window_placement.h"

#include "engine/platform/app.h"
#include "engine/platform/store/prefs.h"

#include <charconv>

namespace brakmoor {

std::string WindowPlacement::Key(const char* field) { return App::Global().identifier() + ".window." + field; }

bool WindowPlacement::SaneSize(int width, int height) {
    return width >= kMinWidth && height >= kMinHeight && width <= kMaxSide && height <= kMaxSide;
}

WindowPlacement WindowPlacement::Load(const Prefs& prefs, int defaultWidth, int defaultHeight) {
    WindowPlacement placement;
    placement.width = defaultWidth;
    placement.height = defaultHeight;
    // A missing key reads as 0, which is below the minimum, so absent and broken sizes both end at
    // the default.
    const int width = prefs.GetInt(Key("width"), 0);
    const int height = prefs.GetInt(Key("height"), 0);
    if (!SaneSize(width, height)) return placement;
    placement.width = width;
    placement.height = height;
    // A place is only taken together with its size; the display brings it back on screen.
    if (prefs.HasKey(Key("x")) && prefs.HasKey(Key("y"))) {
        placement.x = prefs.GetInt(Key("x"), 0);
        placement.y = prefs.GetInt(Key("y"), 0);
    }
    return placement;
}

void WindowPlacement::Save(Prefs& prefs) const {
    if (!remember || !SaneSize(width, height)) return;
    prefs.SetInt(Key("width"), width);
    prefs.SetInt(Key("height"), height);
    // kCentred is a marker and not a coordinate, so it is not written.
    if (x != kCentred && y != kCentred) {
        prefs.SetInt(Key("x"), x);
        prefs.SetInt(Key("y"), y);
    }
}

// "540x960" splits at index 3 into 540 and 960; "540x960px" fails because the number must reach
// the end of the text. The outputs may already be changed when it returns false.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const size_t cross = text.find('x');
    if (cross == std::string::npos) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [widthEnd, widthError] = std::from_chars(begin, begin + cross, width);
    if (widthError != std::errc() || widthEnd != begin + cross) return false;
    auto [heightEnd, heightError] = std::from_chars(begin + cross + 1, end, height);
    if (heightError != std::errc() || heightEnd != end) return false;
    return WindowPlacement::SaneSize(width, height);
}

}  // namespace brakmoor
