#pragma once
// What one engine frame draws, taken from the running scene as plain data: the shadow
// casters (still and moving), each camera's opaque batches and its back-to-front transparent entries (mesh
// batches and effect quads), its world UI lists, and the screen UI lists on top. A
// hand-written GL loop (RawFrame) draws it again, so the floor of a frame benchmark does
// exactly the engine frame's work with none of the engine around it.
//
// Capture after at least one engine frame has been drawn: the light and shadow fit come
// from that frame (RenderRegistry::lastLighting).

#include "engine/core/math.h"
#include "engine/render/billboard_buffer.h"
#include "engine/render/camera.h"
#include "engine/render/frame_lighting.h"
#include "engine/render/material.h"
#include "engine/render/rect.h"
#include "engine/render/ui_draw_list.h"

#include <vector>

namespace brakmoor {

class Mesh;
class Texture;

namespace bench {

struct CapturedMaterial {
    Color color = Color::White();
    const Texture* texture = nullptr;
    bool lit = true;
    bool curved = false;
    float curveX = 0, curveY = 0;
    bool fog = true;
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;
};

// One instanced draw: `count` matrices from `firstInstance` of FrameContent::matrices.
struct CapturedBatch {
    const Mesh* mesh = nullptr;
    int material = 0;
    int firstInstance = 0;
    int count = 0;
    bool receiveShadows = true;
};

// A camera-facing effect. Particles keep their quads (centre, half size, colour) and are
// rebuilt every frame as the engine does; trails keep the geometry they built.
struct CapturedEffect {
    struct Quad {
        Vector3 center;
        float halfSize;
        uint8_t color[4];
    };
    int material = 0;
    bool particles = false;
    std::vector<Quad> quads;
    BillboardBuffer geometry;
};

struct CapturedView {
    Rect viewport;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color background;
    Matrix4 viewProjection{1.0f};
    Vector3 position{0.0f}, right{1, 0, 0}, up{0, 1, 0};
    std::vector<CapturedBatch> opaque;
    // Back to front: an effect (index into effects) or a mesh batch (into batches).
    struct Entry {
        bool effect;
        int index;
    };
    std::vector<Entry> transparent;
    std::vector<CapturedBatch> batches;
    std::vector<CapturedEffect> effects;
    std::vector<UiDrawList> worldUi;
};

struct FrameContent {
    int width = 0, height = 0;
    FrameLighting lighting;
    std::vector<CapturedMaterial> materials;
    std::vector<Matrix4> matrices;
    // Drawn only when lighting.shadows: the still casters once, into a kept map copied
    // back every frame as the engine does, the moving ones every frame over it.
    std::vector<CapturedBatch> stillCasters, movingCasters;
    std::vector<CapturedView> views;
    std::vector<UiDrawList> screenUi;

    int drawCalls() const;
};

// The running engine's scene as its renderer draws it now, for a target of this size.
FrameContent CaptureFrame(int width, int height);

}  // namespace bench
}  // namespace brakmoor
