#pragma once
// Counts of the last rendered frame.

namespace brakmoor {

struct RenderStats {
    unsigned long long frame = 0;  // frames rendered so far
    int drawCalls = 0;        // every glDraw* of the frame, shadow pass included
    int shadowDrawCalls = 0;
    int shadowCastersDrawn = 0;   // instances drawn into the shadow map this frame
    int shadowCastersCulled = 0;  // outside the light's fitted box
    bool shadowMapKept = false;   // the still casters' map was copied back, not drawn
    int renderersDrawn = 0;   // mesh renderers that passed culling, per camera
    int renderersCulled = 0;
    int instances = 0;        // mesh instances drawn (batched draws hold several)
    long long triangles = 0;  // triangles of every mesh draw, shadow pass included
    int cameras = 0;
    int uiCommands = 0;
    float renderScale = 1.0f;  // the cameras' picture against the game screen
    // The game's own GPU memory as the frame ended: uploaded textures, mesh vertices and
    // indices, and the renderer's buffers and targets (shadow map, streaming buffers).
    long long gpuTextureBytes = 0;
    long long gpuMeshBytes = 0;
    long long gpuBufferBytes = 0;
};

}  // namespace brakmoor
