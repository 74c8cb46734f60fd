#pragma once
// Frames read back from an OffscreenFrame, side by side in one PNG: the strips in docs/.
//   FrameSheet sheet(6, 540, 960, 2);   // six slots, each shrunk to half
//   sheet.Copy(frame, 0);
//   sheet.Write("docs/level.png", error);

#include <cstdint>
#include <string>
#include <vector>

namespace brakmoor {

class OffscreenFrame;

class FrameSheet {
public:
    // Frames of width x height, each shrunk by `shrink` (the mean of shrink x shrink pixels).
    FrameSheet(int frames, int width, int height, int shrink = 1);
    void Copy(OffscreenFrame& frame, int slot);
    bool Write(const std::string& path, std::string& error) const;

private:
    int frames_;
    int width_;   // of one slot, shrunk
    int height_;
    int shrink_;
    std::vector<uint8_t> rgba_;
};

}  // namespace brakmoor
