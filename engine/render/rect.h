#pragma once
// An axis-aligned rectangle: x, y of its minimum corner, width and height.
// Data files write it as [x, y, width, height].

namespace brakmoor {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float left, float bottom, float w, float h) : x(left), y(bottom), width(w), height(h) {}
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace brakmoor
