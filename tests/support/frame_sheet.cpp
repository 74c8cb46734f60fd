/*
 * Packs several frames, each shrunk, side by side into one RGBA buffer and writes it as a PNG. The
 * constructor fixes the slot size and fills the buffer with zeros, Copy fills one slot from the
 * current frame, and Write saves the whole strip. Slots that were not copied stay fully
 * transparent.
 */
#include "tests/support/frame_sheet.h"

#include "engine/render/png_writer.h"
#include "tests/support/offscreen_frame.h"

#include <cmath>

namespace brakmoor {

// The slot sizes are set before rgba_, which is sized from them. The integer division drops
// leftover pixels: a width of 541 shrunk by 2 gives 270. shrink must not be zero.
FrameSheet::FrameSheet(int frames, int width, int height, int shrink)
    : frames_(frames),
      width_(width / shrink),
      height_(height / shrink),
      shrink_(shrink),
      rgba_(static_cast<size_t>(frames) * static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

void FrameSheet::Copy(OffscreenFrame& frame, int slot) {
    if (slot < 0 || slot >= frames_) return;
    const float cells = static_cast<float>(shrink_ * shrink_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float r = 0, g = 0, b = 0;
            for (int dy = 0; dy < shrink_; ++dy) {
                for (int dx = 0; dx < shrink_; ++dx) {
                    const Color c = frame.Pixel(x * shrink_ + dx, y * shrink_ + dy);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            }
            // A row runs across all slots. With six slots of width 270 it holds 1620 pixels, so
            // slot 2, x 5, y 1 is pixel 1620 + 540 + 5 = 2165, at byte 8660.
            const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width_ * frames_);
            uint8_t* out = &rgba_[(row + static_cast<size_t>(slot * width_ + x)) * 4];
            out[0] = static_cast<uint8_t>(std::lround(r / cells * 255));
            out[1] = static_cast<uint8_t>(std::lround(g / cells * 255));
            out[2] = static_cast<uint8_t>(std::lround(b / cells * 255));
            out[3] = 255;
        }
    }
}

bool FrameSheet::Write(const std::string& path, std::string& error) const {
    return WritePng(path, width_ * frames_, height_, rgba_, error);
}

}  // namespace brakmoor
