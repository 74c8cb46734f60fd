#pragma once
// Renders the running engine's scene offscreen (SDL's offscreen driver, no display) and
// reads pixels back, for pixel-probe tests. Make one after the Engine (GameHarness) and
// drop it before; frames are drawn by engine frames (game.Step) or by Render().
//
//   GameHarness game({.scene = "showcase"});
//   OffscreenFrame frame;              // 540 x 960 unless told otherwise
//   ASSERT_TRUE(frame.ok()) << frame.error();
//   game.Step(2);
//   Color c = frame.Pixel(270, 480);   // x from the left, y from the top

#include "engine/core/math.h"
#include "engine/render/render_stats.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brakmoor {

class Camera;
class Display;
class GameObject;
class RenderSystem;

class OffscreenFrame {
public:
    explicit OffscreenFrame(int width = 540, int height = 960);
    ~OffscreenFrame();

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    int width() const;
    int height() const;

    // Draws the scene as it stands, without running an engine frame.
    void Render();
    // Colour of the last drawn frame at a pixel (x from the left, y from the top), 0..1.
    Color Pixel(int x, int y);
    // Mean colour of a square of (2 * radius + 1) pixels around a point.
    Color Average(int x, int y, int radius);
    // The pixel where a camera sees a world point.
    Color PixelAt(const Camera& camera, const Vector3& world);
    // How far apart two colours are, summed over red, green and blue.
    static float Difference(const Color& a, const Color& b);
    // Draws the scene as it stands, then once more with the thing's renderers switched
    // off: the most any of the pixels where the camera sees the given points of it
    // changed (0 when it is not drawn there). It is drawn again whole before this returns.
    float Shows(const Camera& camera, GameObject& thing, const std::vector<Vector3>& points);
    bool Save(const std::string& path);
    const RenderStats& stats() const;

    Display& display() { return *display_; }
    RenderSystem& renderer() { return *renderer_; }

private:
    void ReadIfStale();

    std::unique_ptr<Display> display_;
    std::unique_ptr<RenderSystem> renderer_;
    std::vector<uint8_t> pixels_;
    unsigned long long readFrame_ = ~0ull;
    bool ok_ = false;
    std::string error_;
};

}  // namespace brakmoor
