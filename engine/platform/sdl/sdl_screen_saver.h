#pragma once
// The system's screen saver through SDL, the one SDL call the app's settings make.

namespace brakmoor {

// Keeps the screen awake, or leaves it to the system's own timeout; nothing before SDL's
// video has started.
void SdlKeepScreenAwake(bool keepAwake);

}  // namespace brakmoor
