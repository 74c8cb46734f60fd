/*
 * Opens an offscreen display, draws the scene into it and hands pixels back as colours. Drawing
 * and reading are separate steps: a probe copies the whole frame into pixels_ only when the
 * renderer's frame number differs from the one last copied, so many probes of one frame share one
 * read-back. If the display or the renderer fails to open, ok_ stays false, Render does nothing
 * and Pixel returns the clear colour.
 */
#include "tests/support/offscreen_frame.h"

#include "engine/render/camera.h"
#include "engine/core/game_object.h"
#include "engine/render/display.h"
#include "engine/render/renderer.h"
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {

OffscreenFrame::OffscreenFrame(int width, int height) {
    display_ = Display::Open(DisplayMode::Offscreen, width, height, error_);
    if (!display_) return;
    renderer_ = std::make_unique<RenderSystem>(*display_);
    ok_ = renderer_->ok();
    if (!ok_) error_ = renderer_->error();
}

OffscreenFrame::~OffscreenFrame() {
    // The renderer was built on a reference to the display, so it has to go while the display
    // still exists.
    renderer_.reset();
    display_.reset();
}

int OffscreenFrame::width() const { return display_ ? display_->width() : 0; }
int OffscreenFrame::height() const { return display_ ? display_->height() : 0; }

void OffscreenFrame::Render() {
    if (ok_) renderer_->Render();
}

void OffscreenFrame::ReadIfStale() {
    if (!ok_) return;
    if (readFrame_ == renderer_->lastFrame().frame && !pixels_.empty()) return;
    display_->ReadPixels(pixels_);
    readFrame_ = renderer_->lastFrame().frame;
}

Color OffscreenFrame::Pixel(int x, int y) {
    ReadIfStale();
    if (!ok_ || x < 0 || y < 0 || x >= width() || y >= height() || pixels_.empty()) return Color::Clear();
    // Rows are packed at four bytes a pixel: in a frame 540 wide, pixel (2, 1) starts at byte (540
    // + 2) * 4 = 2168.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)) * 4;
    return {pixels_[at] / 255.0f, pixels_[at + 1] / 255.0f, pixels_[at + 2] / 255.0f, pixels_[at + 3] / 255.0f};
}

Color OffscreenFrame::Average(int x, int y, int radius) {
    Color sum(0, 0, 0, 0);
    int count = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            // Clamping repeats border pixels instead of mixing in the clear colour: at x = 0 with
            // radius 1, column 0 counts twice in a row and column 1 once.
            const Color c = Pixel(std::clamp(x + dx, 0, width() - 1), std::clamp(y + dy, 0, height() - 1));
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
            ++count;
        }
    }
    return {sum.r / count, sum.g / count, sum.b / count, sum.a / count};
}

Color OffscreenFrame::PixelAt(const Camera& camera, const Vector3& world) {
    const Vector3 screen = camera.WorldToScreenPoint(world);
    // Screen points count from the bottom; pixel rows from the top.
    return Pixel(static_cast<int>(std::floor(screen.x)), height() - 1 - static_cast<int>(std::floor(screen.y)));
}

float OffscreenFrame::Difference(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

float OffscreenFrame::Shows(const Camera& camera, GameObject& thing, const std::vector<Vector3>& points) {
    Render();
    std::vector<Color> drawn;
    for (const Vector3& point : points) drawn.push_back(PixelAt(camera, point));
    std::vector<Renderer*> renderers;
    thing.GetComponentsInChildren(renderers);
    // Renderers that were already off leave the list, so the loop that switches them back on
    // cannot show something the test had hidden.
    std::erase_if(renderers, [](const Renderer* renderer) { return !renderer->enabled(); });
    for (Renderer* renderer : renderers) renderer->SetEnabled(false);
    Render();
    float most = 0;
    size_t i = 0;
    for (const Vector3& point : points) most = std::max(most, Difference(drawn[i++], PixelAt(camera, point)));
    for (Renderer* renderer : renderers) renderer->SetEnabled(true);
    Render();
    return most;
}

bool OffscreenFrame::Save(const std::string& path) {
    std::string error;
    return ok_ && display_->SaveScreenshot(path, error);
}

// The static empty record keeps the returned reference valid when no renderer was made.
const RenderStats& OffscreenFrame::stats() const {
    static const RenderStats none;
    return renderer_ ? renderer_->lastFrame() : none;
}

}  // namespace brakmoor

