#pragma once
// Draws one frame of the running engine's scene into the display's target: the shadow
// map of the light, then every enabled camera in depth order (clear, opaque batches,
// highlight outlines, transparent meshes and effects back to front, that camera's world
// UI), then the screen-space UI and GUI labels on top.

#include "engine/core/math.h"
#include "engine/render/frame_lighting.h"
#include "engine/render/billboard_buffer.h"
#include "engine/render/frame_target.h"
#include "engine/render/gl.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/render_stats.h"
#include "engine/render/shadow_cache.h"
#include "engine/render/ui_draw_list.h"

#include <memory>
#include <string>
#include <vector>

namespace brakmoor {

class Camera;
class Light;
class Material;
class MeshRenderer;
class Renderer;
class RenderSettings;

class SceneRenderer {
public:
    SceneRenderer(GLuint targetFramebuffer, int width, int height);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string& error);
    void Render();
    const RenderStats& stats() const { return stats_; }
    // Off, every caster is drawn into the shadow map every frame (the picture is the same).
    void KeepStillShadows(bool keep) { keepStillShadows_ = keep; }

    // Shadow map side in texels.
    static constexpr int kShadowSize = 1024;

private:
    struct Item {
        const Renderer* renderer = nullptr;
        const Material* material = nullptr;
        const GpuMesh* mesh = nullptr;
        Matrix4 model{1.0f};
        float distance = 0;
        bool receiveShadows = true;
        bool effect = false;  // particles or trail: geometry built per camera
        bool still = false;   // a caster that has held its pose (see Renderer::stillForShadows)
    };

    void GatherLighting(const Camera* main);
    void ShadowPass(const Camera& main, const Light& light);
    void DrawCasters(size_t first, size_t last);
    void DrawCamera(const Camera& camera);
    void CollectVisible(const Camera& camera);
    void DrawOpaque(const Camera& camera);
    void DrawOutlines(const Camera& camera);
    void DrawTransparent(const Camera& camera);
    void DrawUi(const UiDrawList& list, const Matrix4& transform, bool worldSpace);

    // Instanced draws of runs of items that share mesh and material.
    void BindInstances(GLintptr offsetMatrices);
    void UseMaterial(const GlProgram*& current, const Material& material, bool receiveShadows,
                     const Matrix4& viewProjection);
    const GlProgram& ProgramFor(const Material& material) const;
    void SetBlend(const Material& material);
    void DrawElements(GLsizei count, GLsizei instances);
    // The smaller target the cameras draw into below full render scale; false when it cannot be made.
    bool UseScaledTarget(float scale);
    void ReleaseScaledTarget();

    GLuint target_;
    int width_, height_;
    bool ready_ = false;
    GlProgram lit_, unlit_, shadow_, outline_, billboard_, ui_;
    GLuint instanceBuffer_ = 0;
    GLsizeiptr instanceCapacity_ = 0;
    std::unique_ptr<GpuResources> resources_;
    GLuint shadowFramebuffer_ = 0, shadowTexture_ = 0;
    ShadowCache shadowCache_;
    bool keepStillShadows_ = true;
    ShadowCacheKey lastShadowKey_;
    uint64_t lastShadowFrame_ = 0;
    FrameTarget scaled_;
    int scaledWidth_ = 0, scaledHeight_ = 0;
    float viewportScale_ = 1.0f;
    GLuint billboardVao_ = 0, billboardVertices_ = 0, billboardIndices_ = 0;
    GLsizeiptr billboardVertexCapacity_ = 0, billboardIndexCapacity_ = 0;
    GLuint uiVao_ = 0, uiVertices_ = 0, uiIndices_ = 0;
    GLsizeiptr uiVertexCapacity_ = 0, uiIndexCapacity_ = 0;

    FrameLighting lighting_;
    Vector3 cameraPosition_{0.0f};
    Matrix4 viewProjection_{1.0f};
    RenderStats stats_;
    uint64_t frame_ = 0;

    // Reused every frame, so steady frames allocate nothing.
    std::vector<Camera*> cameras_;
    std::vector<Item> opaque_, transparent_, casters_;
    std::vector<Matrix4> instances_;
    std::vector<MeshRenderer*> highlighted_;
    BillboardBuffer billboard_buffer_;
};

}  // namespace brakmoor
