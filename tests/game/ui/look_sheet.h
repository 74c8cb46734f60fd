#pragma once
// Frames of an offscreen run laid side by side into one PNG, for the look tests that
// write pictures for docs/ when asked (an environment variable names the file).

#include "engine/render/png_writer.h"
#include "tests/support/offscreen_frame.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace brakmoor {

inline bool Near(const Color& got, const Color& want, float tolerance = 0.06f) {
    return std::fabs(got.r - want.r) < tolerance && std::fabs(got.g - want.g) < tolerance &&
           std::fabs(got.b - want.b) < tolerance;
}

inline Color Hex(unsigned rgb) {
    return Color(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1.0f);
}

class LookSheet {
public:
    LookSheet(int frames, int width, int height)
        : frames_(frames), width_(width), height_(height), rgba_(static_cast<size_t>(frames * width * height * 4), 0) {}
    void Copy(OffscreenFrame& frame, int slot) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const Color c = frame.Pixel(x, y);
                uint8_t* out = &rgba_[(static_cast<size_t>(y) * width_ * frames_ + static_cast<size_t>(slot * width_ + x)) * 4];
                out[0] = static_cast<uint8_t>(std::lround(c.r * 255));
                out[1] = static_cast<uint8_t>(std::lround(c.g * 255));
                out[2] = static_cast<uint8_t>(std::lround(c.b * 255));
                out[3] = 255;
            }
        }
    }
    bool Write(const std::string& path, std::string& error) const {
        return WritePng(path, width_ * frames_, height_, rgba_, error);
    }

private:
    int frames_;
    int width_;
    int height_;
    std::vector<uint8_t> rgba_;
};

}  // namespace brakmoor
