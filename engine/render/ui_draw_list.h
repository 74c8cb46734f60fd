#pragma once
// The renderer's contract for 2D lists drawn over or inside the world: one list of
// triangles per canvas (and one for GUI labels), handed in through RenderRegistry::uiLists.
//
// Who writes, who reads
//   The UI system brings the lists up to date in its AfterLateUpdate (after game code and
//   cameras moved for the frame) and sets RenderRegistry::uiLists; the renderer reads them
//   in its Render pass of the same frame. Lists and their buffers belong to the UI and stay
//   valid until the next AfterLateUpdate. A list is written only where its canvas changed
//   (an unchanged one stays as it is, byte for byte), and its buffers are refilled, never
//   freed, so a steady frame allocates nothing.
//
// Coordinates
//   Every vertex is a 2D point in its canvas' plane, in canvas units.
//   - Space::Screen (overlay canvases): canvas units are screen pixels, origin at the
//     bottom-left corner of the window, +y up. Draw with an orthographic projection of
//     0..screenWidth x 0..screenHeight (depth test off).
//   - Space::World (world-space canvases and camera canvases): the point (x, y) maps to
//     world space through canvasToWorld * vec4(x, y, 0, 1); world space is the engine's
//     left-handed one (the same flip to GL as every other world mesh). Draw with the
//     camera's view-projection, depth test on, depth write off, no culling (the quads
//     may face either way).
//
// Colours and textures
//   Vertex colour is RGBA8, straight (not premultiplied) alpha. The fragment colour is
//   vertexColour * texture(uv); a null texture means plain white (uv is then
//   meaningless). Glyph atlases are white with the coverage in alpha. Blend with
//   SRC_ALPHA, ONE_MINUS_SRC_ALPHA when UiDrawCommand::blend is true, else opaque.
//   uv (0,0) is the first pixel row of Texture::pixels (the texture's top row as
//   uploaded); the UI already picks v so that images show upright.
//
// Clipping
//   UiDrawCommand::clip is a scissor rectangle in window pixels (origin bottom-left) and
//   applies to Screen lists only; clipEnabled false means no scissor.
//
// Order
//   RenderRegistry::uiLists holds the lists in draw order. The renderer, for each camera in its
//   own depth order, after that camera's opaque and transparent passes, draws the
//   lists whose `camera` is that camera, in that order. After all cameras it draws the
//   Screen lists (camera == nullptr) in that order, on top of
//   everything. World lists with no camera are drawn by the main camera (the one the
//   renderer treats as Camera.main); they are skipped when there is none.

#include "engine/core/math.h"

#include <cstdint>
#include <vector>

namespace brakmoor {

class Camera;
class Texture;

struct UiVertex {
    float x = 0, y = 0;  // canvas units (see above)
    float u = 0, v = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};
static_assert(sizeof(UiVertex) == 20, "vertex layout is shared with the renderer's attribute setup");

struct UiClipRect {
    int x = 0, y = 0, width = 0, height = 0;  // window pixels, origin bottom-left
};

struct UiDrawCommand {
    const Texture* texture = nullptr;  // null: white
    uint32_t firstIndex = 0;           // into UiDrawList::indices
    uint32_t indexCount = 0;           // a multiple of 3 (triangles)
    UiClipRect clip;
    bool clipEnabled = false;
    bool blend = true;
};

struct UiDrawList {
    enum class Space { Screen, World };

    Space space = Space::Screen;
    // The camera that draws a World list; null for Screen lists (and for a world canvas
    // that has none assigned: the main camera then draws it).
    const Camera* camera = nullptr;
    Matrix4 canvasToWorld{1.0f};  // World lists only
    int sortOrder = 0;            // the canvas' sort order; already applied to the order
    int screenWidth = 0;          // window pixels the list was laid out for
    int screenHeight = 0;

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;  // indices into vertices
    std::vector<UiDrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace brakmoor
