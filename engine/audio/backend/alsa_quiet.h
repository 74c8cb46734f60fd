#pragma once
// ALSA prints its own error lines to stderr when it finds no sound card (eight of them
// on a machine without one). The game already says so in one log line of its own, so
// ALSA's are dropped. Safe to call more than once.

namespace brakmoor {

void QuietAlsaErrors();

}  // namespace brakmoor
