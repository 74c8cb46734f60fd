#pragma once
// Compares two read-back frames of a render pair (the engine's frame and its hand-written
// floor): the share of pixels whose colour differs by more than rounding, and both
// frames written out as PNGs when a test wants to look.

#include "engine/render/png_writer.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace brakmoor {

inline double DifferentPixelShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance = 3) {
    if (a.size() != b.size() || a.empty()) return 1.0;
    size_t different = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(int(a[i + c]) - int(b[i + c])) > tolerance) {
                ++different;
                break;
            }
        }
    }
    return static_cast<double>(different) / static_cast<double>(a.size() / 4);
}

inline void SaveFramePair(const std::string& stem, int width, int height, const std::vector<uint8_t>& engine,
                          const std::vector<uint8_t>& raw) {
    std::string error;
    WritePng(stem + "_engine.png", width, height, engine, error);
    WritePng(stem + "_raw.png", width, height, raw, error);
}

}  // namespace brakmoor
