#pragma once
// The floor of the frame benchmarks: draws a captured frame (frame_capture.h) with a
// minimal hand-written GL loop. Everything known in advance is done at set-up (meshes
// and textures uploaded, batches and matrices fixed, the still casters drawn once into a
// kept shadow map); each frame does only what any renderer must: copy that map back,
// upload the instance matrices, the effect quads and the UI vertices, and issue the same
// draws in the same order with the renderer's shaders, so both pay the same per-pixel
// cost. The GL set-up the two share is engine/render/gl_state.h.

#include "bench/support/frame_capture.h"
#include "engine/render/gl.h"
#include "engine/render/gl_program.h"
#include "engine/render/shadow_cache.h"

#include <map>
#include <string>

namespace brakmoor::bench {

class RawFrame {
public:
    RawFrame() = default;
    ~RawFrame();
    RawFrame(const RawFrame&) = delete;
    RawFrame& operator=(const RawFrame&) = delete;

    // Needs the GL context current; false with error set when a program does not build.
    bool Init(FrameContent content, std::string& error);
    // One frame into the framebuffer; returns the draw calls issued.
    int Draw(GLuint target);

private:
    struct RawMesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei count = 0;
    };
    void UploadMesh(const Mesh& mesh);
    GLuint TextureFor(const Texture* texture);
    void PointInstances(int first);
    void DrawCasters(const std::vector<CapturedBatch>& casters);
    // The still casters drawn once into the kept map, as the engine keeps them.
    void KeepStillCasters();
    void SetFrameUniforms(const GlProgram& program, const CapturedView& view);
    void DrawBatch(const CapturedBatch& batch, const CapturedView& view, const GlProgram*& current);
    void DrawEffect(const CapturedEffect& effect, const CapturedView& view);
    void DrawUi(const UiDrawList& list, const Matrix4& transform, bool worldSpace);

    FrameContent content_;
    GlProgram lit_, unlit_, shadow_, billboard_, ui_;
    std::map<const Mesh*, RawMesh> meshes_;
    std::map<const Texture*, GLuint> textures_;
    GLuint white_ = 0, instances_ = 0;
    GLuint shadowTexture_ = 0, shadowFramebuffer_ = 0;
    ShadowCache kept_;
    GLuint quadVao_ = 0, quadVertices_ = 0, quadIndices_ = 0;
    GLuint uiVao_ = 0, uiVertices_ = 0, uiIndices_ = 0;
    BillboardBuffer quads_;
    int drawCalls_ = 0;
};

}  // namespace brakmoor::bench
