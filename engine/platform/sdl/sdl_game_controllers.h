#pragma once
// The game controllers SDL has open: the event pump opens and closes them as they are
// plugged in and out, the haptics rumble them. Process-wide, as SDL's devices are; room
// for a fixed few, so nothing is kept on the heap here.

#include <cstdint>

namespace brakmoor {

class SdlGameControllers {
public:
    static constexpr int kMaxOpen = 8;

    // Starts SDL's controller support once; pads plugged in before then arrive as added
    // events. False (logged once) when the platform has none.
    static bool Start();
    // True when the device was opened now: not one already open, and there was room.
    static bool Open(int deviceIndex);
    // True when it was one of ours.
    static bool Close(int32_t instanceId);
    static bool IsOpen(int32_t instanceId);
    static int openCount();
    // Every open pad at strength 0..1; false when none took it.
    static bool Rumble(float strength, uint32_t milliseconds);
};

}  // namespace brakmoor
