// Sections, in file order:
//   helpers          frustum, curve reach, buffer growth
//   set-up           Init: programs, buffers, reserved lists
//   the frame        Render: cameras, lighting, shadow pass, screen lists
//   per camera       DrawCamera, CollectVisible (culling into opaque and transparent)
//   materials        ProgramFor, SetBlend, UseMaterial
//   passes           DrawOpaque (instanced), DrawOutlines, DrawTransparent (back to front)
//   2D lists         DrawUi (screen and world lists handed in by RenderRegistry::uiLists)

#include "engine/render/scene_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/culling.h"
#include "engine/render/gl_state.h"
#include "engine/render/highlight_effect.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader_sources.h"
#include "engine/render/ui_draw_list.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace brakmoor {
namespace {

constexpr GLsizeiptr kMatrixBytes = kInstanceMatrixBytes;

Vector3 ToVector(const Color& c) { return {c.r, c.g, c.b}; }

// Uploads data to the start of the buffer and reallocates only when it does not fit. Growth at
// least doubles: 1000 bytes held and 1200 needed gives 2000. The capacity passed in must belong to
// this same buffer, since glBufferSubData fails past the end. The buffer stays bound to target
// afterwards.
template <class T>
void EnsureBuffer(GLenum target, GLuint buffer, GLsizeiptr& capacity, const std::vector<T>& data) {
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(data.size() * sizeof(T));
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        capacity = std::max<GLsizeiptr>(bytes, capacity * 2);
        // This drops the old contents, which is fine because the whole list is uploaded again
        // right below.
        glBufferData(target, capacity, nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(target, 0, bytes, data.data());
}

}  // namespace

// Only stores values; the GL objects are made in Init, and Render does nothing until that has
// succeeded.
SceneRenderer::SceneRenderer(GLuint targetFramebuffer, int width, int height)
    : target_(targetFramebuffer), width_(width), height_(height) {}

// Needs the GL context current, as every release here is a GL call.
SceneRenderer::~SceneRenderer() {
    resources_.reset();
    for (GlProgram* program : {&lit_, &unlit_, &shadow_, &outline_, &billboard_, &ui_}) program->Destroy();
    const GLuint buffers[] = {instanceBuffer_, billboardVertices_, billboardIndices_, uiVertices_, uiIndices_};
    glDeleteBuffers(5, buffers);
    const GLuint arrays[] = {billboardVao_, uiVao_};
    glDeleteVertexArrays(2, arrays);
    ReleaseScaledTarget();
    if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

// Needs the GL context current. Stops at the first failure with the reason in error; ready_ is set
// only at the very end, and Render checks it before touching anything made here.
bool SceneRenderer::Init(std::string& error) {
    struct Source {
        GlProgram* program;
        const char* vertex;
        const char* fragment;
        const char* name;
    };
    const Source sources[] = {
        {&lit_, shaders::kMeshVertex, shaders::kLitFragment, "lit"},
        {&unlit_, shaders::kMeshVertex, shaders::kUnlitFragment, "unlit"},
        {&shadow_, shaders::kShadowVertex, shaders::kShadowFragment, "shadow"},
        {&outline_, shaders::kOutlineVertex, shaders::kOutlineFragment, "outline"},
        {&billboard_, shaders::kBillboardVertex, shaders::kBillboardFragment, "billboard"},
        {&ui_, shaders::kUiVertex, shaders::kUiFragment, "ui"},
    };
    for (const Source& source : sources) {
        if (!source.program->Build(source.vertex, source.fragment, error)) {
            // The failing program's name goes in front of the build message, for example "lit
            // program: ...".
            error = std::string(source.name) + " program: " + error;
            return false;
        }
    }
    // Must come before GpuResources, which is handed this buffer's name.
    glGenBuffers(1, &instanceBuffer_);
    resources_ = std::make_unique<GpuResources>(instanceBuffer_);

    if (!MakeDepthTarget(kShadowSize, true, shadowTexture_, shadowFramebuffer_)) {
        error = "the shadow map target is not complete";
        return false;
    }
    // Without its copy the renderer still draws, redrawing every caster each frame.
    shadowCache_.Init(kShadowSize);
    glBindFramebuffer(GL_FRAMEBUFFER, target_);

    MakeStreamingArray(billboardVao_, billboardVertices_, billboardIndices_, PointBillboardVertices);
    MakeStreamingArray(uiVao_, uiVertices_, uiIndices_, PointUiVertices);
    glBindVertexArray(0);

    // Room for an ordinary frame, so the lists seldom allocate while drawing; a larger scene still
    // grows them.
    cameras_.reserve(8);
    opaque_.reserve(1024);
    transparent_.reserve(256);
    casters_.reserve(1024);
    instances_.reserve(1024);
    highlighted_.reserve(64);
    ready_ = true;
    return true;
}

void SceneRenderer::ReleaseScaledTarget() {
    FreeFrameTarget(scaled_);
    scaledWidth_ = scaledHeight_ = 0;
}

// Binds a smaller colour and depth target: 1280x720 at 0.5 gives 640x360, and each side is at
// least one pixel. On failure the stored size goes back to zero, so the next call tries again, and
// the caller falls back to drawing at full size.
bool SceneRenderer::UseScaledTarget(float scale) {
    const int width = std::max(1, static_cast<int>(std::lround(width_ * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(height_ * scale)));
    if (width != scaledWidth_ || height != scaledHeight_) {
        // Made again only when the scale changes, never per frame.
        ReleaseScaledTarget();
        const bool complete = MakeFrameTarget(width, height, scaled_);
        scaledWidth_ = width;
        scaledHeight_ = height;
        if (!complete) {
            ReleaseScaledTarget();
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, scaled_.framebuffer);
    // Taken from the rounded width, not from scale, so viewports fit the real target: 1001 pixels
    // at 0.5 round to 501, which makes the factor about 0.5005.
    viewportScale_ = static_cast<float>(scaledWidth_) / static_cast<float>(width_);
    return true;
}

// Draws from the start of the bound vertex array's index buffer; the caller has already set the
// program, its uniforms and the instance offset. 36 indices with 10 instances add one draw call
// and 120 triangles.
void SceneRenderer::DrawElements(GLsizei count, GLsizei instances) {
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, instances);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<long long>(count / 3) * instances;
}

// Runs the frame in a fixed order: lighting, shadow map, cameras, scaling up, screen UI. The
// shadow pass has to come before the cameras, because their materials sample its map and use the
// matrix it leaves in lighting_.
void SceneRenderer::Render() {
    stats_ = {};
    // Nothing to draw without a running engine (its scene is what the frame shows).
    if (!ready_ || !Engine::TryInstance()) return;
    // Counted after the early return, so frame numbers stay consecutive across skipped frames;
    // ShadowPass relies on that to tell whether its last run was the frame before.
    ++frame_;
    stats_.frame = frame_;
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glFrontFace(GL_CW);  // engine winding seen through the z flip
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_POLYGON_OFFSET_FILL);

    Camera::GetAllCameras(cameras_);
    Camera* main = Camera::main();
    if (!main && !cameras_.empty()) main = cameras_.front();
    GatherLighting(main);
    // lighting_.shadows is set only when there is both a main camera and an active light, so
    // neither pointer is null here.
    if (lighting_.shadows) ShadowPass(*main, *Light::Active());

    // Below full render scale the cameras draw into a smaller target, scaled up after;
    // the screen's own UI is drawn on top at full size.
    const RenderQuality* quality = RenderQuality::Find();
    const float scale = quality ? quality->ClampedScale() : 1.0f;
    viewportScale_ = 1.0f;
    // UseScaledTarget stands last because it allocates and binds: at nearly full scale, or with no
    // camera, it is not called at all.
    const bool scaled = scale < 0.999f && !cameras_.empty() && UseScaledTarget(scale);
    // The shadow pass may have left its own framebuffer bound.
    if (!scaled) glBindFramebuffer(GL_FRAMEBUFFER, target_);
    if (cameras_.empty()) {
        // Nothing looks at the world: the frame is black, UI on top.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width_, height_);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* camera : cameras_) DrawCamera(*camera);
    stats_.cameras = static_cast<int>(cameras_.size());
    if (scaled) {
        // The cameras leave their scissor rectangle on, and a blit is clipped by it; without this
        // only the last camera's part would be copied.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled_.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_);
        // Only colour is copied, smoothed by linear filtering; the scene's depth stays behind in
        // the scaled target.
        glBlitFramebuffer(0, 0, scaledWidth_, scaledHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, target_);
        viewportScale_ = 1.0f;
    }
    stats_.renderScale = scaled ? static_cast<float>(scaledWidth_) / static_cast<float>(width_) : 1.0f;

    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width_, height_);
    // One unit is one pixel with the origin at the bottom left, so screen lists can give their
    // vertices in pixels.
    const Matrix4 screen = glm::ortho(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_), -1.0f, 1.0f);
    for (const UiDrawList* list : RenderRegistry::Instance().uiLists) {
        // World-space lists are left out here, as DrawCamera has already drawn them with the
        // camera they belong to.
        if (list && list->space == UiDrawList::Space::Screen) DrawUi(*list, screen, false);
    }
    stats_.gpuTextureBytes = resources_->textureBytes();
    stats_.gpuMeshBytes = resources_->meshBytes();
    // The shadow map and its kept copy (24-bit depth in 32-bit texels) and the streaming
    // buffers at their size.
    stats_.gpuBufferBytes = 4LL * kShadowSize * kShadowSize + shadowCache_.bytes() + instanceCapacity_ + billboardVertexCapacity_ +
                            billboardIndexCapacity_ + uiVertexCapacity_ + uiIndexCapacity_;
    // Published only once the frame is finished, so readers never see half-counted numbers; a
    // frame that returned early leaves the previous values in place.
    RenderRegistry::Instance().lastFrame = stats_;
    RenderRegistry::Instance().lastLighting = lighting_;
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Starts from default values and fills in what the scene has. main may be null, which rules out
// shadows. The shadow matrices are not set here but later, by ShadowPass.
void SceneRenderer::GatherLighting(const Camera* main) {
    lighting_ = {};
    const RenderSettings* settings = RenderSettings::Active();
    if (settings) {
        lighting_.ambient = ToVector(settings->ambientLight);
        lighting_.fog = settings->fog;
        lighting_.fogColor = settings->fogColor;
        lighting_.fogStart = settings->fogStartDistance;
        lighting_.fogEnd = settings->fogEndDistance;
    }
    const Light* light = Light::Active();
    if (!light) {
        // Without a light the directional part adds nothing, and surfaces get the ambient colour
        // alone.
        lighting_.color = Vector3(0.0f);
        return;
    }
    lighting_.direction = Math::Normalized(light->transform()->forward());
    // Intensity is folded into the colour and not clamped: (1, 0.5, 0) at intensity 2 becomes (2,
    // 1, 0).
    lighting_.color = ToVector(light->color) * light->intensity;
    const RenderQuality* quality = RenderQuality::Find();
    // Every condition must hold: the light casts shadows, a camera gives the view to fit, the
    // strength is above zero and the player's setting allows them. A null quality counts as full
    // quality.
    lighting_.shadows = light->shadows != LightShadows::None && main != nullptr && light->shadowStrength > 0 &&
                        (!quality || quality->shadows);
    lighting_.softShadows = light->shadows == LightShadows::Soft;
    lighting_.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
}

// Fits the light's box, lists the casters inside it and draws them one of three ways. If the kept
// map still fits, it is restored and only moving casters are drawn. If it is worth keeping, still
// casters are drawn first and saved, then the moving ones are added. Otherwise all of them are
// drawn and the kept map is dropped.
void SceneRenderer::ShadowPass(const Camera& main, const Light& light) {
    // The slice of the main camera's view that gets shadows, held in a sphere so the
    // map keeps its size while the camera turns; its centre snaps to whole texels so
    // shadow edges do not crawl as the camera moves.
    const float near = main.nearClipPlane;
    // The slice ends at the nearer of the far plane and the shadow distance, but stays at least
    // 0.1 deep so that it never collapses: a far plane of 1000 and a shadow distance of 50 give
    // 50.
    const float far = std::max(near + 0.1f, std::min(main.farClipPlane, light.shadowDistance));
    Vector3 corners[8];
    int n = 0;
    // Two depths times two heights times two sides fill the eight corners exactly.
    for (float depth : {near, far}) {
        for (float y : {0.0f, 1.0f}) {
            for (float x : {0.0f, 1.0f}) corners[n++] = main.ViewportToWorldPoint({x, y, depth});
        }
    }
    Vector3 center(0.0f);
    for (const Vector3& c : corners) center += c * 0.125f;
    float radius = 0;
    for (const Vector3& c : corners) radius = std::max(radius, glm::length(c - center));
    // Rounding up hides small floating-point changes as the camera turns, which would otherwise
    // alter the texel size and make shadow edges shimmer: 23.2 and 23.3 both give 24.
    radius = std::ceil(radius);

    // The engine looks along +z while GL looks along -z. After the flip, z in light space grows
    // towards the light, which the depth limits below depend on.
    const Matrix4 flipZ = glm::scale(Matrix4(1.0f), Vector3(1, 1, -1));
    const Matrix4 view = flipZ * glm::mat4_cast(glm::inverse(light.transform()->rotation()));
    Vector3 lightCenter = Vector3(view * Vector4(center, 1.0f));
    // World size of one shadow texel. As an example, radius 32 on a map of 1024 gives 0.0625, and
    // a centre at 10.10 then snaps down to 10.0625.
    const float texel = 2.0f * radius / static_cast<float>(kShadowSize);
    lightCenter.x = std::floor(lightCenter.x / texel) * texel;
    lightCenter.y = std::floor(lightCenter.y / texel) * texel;
    // Casters up to 100 units towards the light still throw shadows into the slice.
    const float reachBack = 100.0f;
    // Distances along the light, the opposite sign of z: a centre at z -50 with radius 20 gives a
    // near plane of -70 and a far plane of 70. A negative near plane is fine in an orthographic
    // projection.
    const float zNear = -lightCenter.z - radius - reachBack;
    const float zFar = -lightCenter.z + radius;
    const Matrix4 projection = glm::ortho(lightCenter.x - radius, lightCenter.x + radius, lightCenter.y - radius,
                                          lightCenter.y + radius, zNear, zFar);
    const Matrix4 lightViewProjection = projection * view;
    lighting_.lightView = view;
    lighting_.lightViewProjection = lightViewProjection;
    lighting_.shadowCenter = lightCenter;
    lighting_.shadowRadius = radius;
    lighting_.shadowReachBack = reachBack;
    // Turns a bias in world units into a share of the depth range: 0.14 over a range of 140 is
    // 0.001.
    const float depthBias = light.shadowBias / (zFar - zNear);
    // Maps clip space from -1..1 to texture space 0..1, and moves the receiver slightly towards
    // the light so that a surface does not shadow itself through rounding.
    const Matrix4 toTexture = glm::translate(Matrix4(1.0f), Vector3(0.5f, 0.5f, 0.5f - depthBias)) *
                              glm::scale(Matrix4(1.0f), Vector3(0.5f));
    lighting_.shadowMatrix = toTexture * lightViewProjection;
    lighting_.bendOrigin = main.transform()->position();

    // Casters inside the fitted box, across and along the light: what lies outside its
    // depth range is clipped anyway. Casters whose pose has held a few frames are still,
    // and stay in the kept map of still casters while that map's key holds.
    casters_.clear();
    // Records what the kept map was drawn from: the fit, the bend origin and, further down, each
    // still caster that passed the tests.
    ShadowCacheKey key;
    key.lightViewProjection = lightViewProjection;
    key.bendOrigin = lighting_.bendOrigin;
    // As z grows towards the light, depthFront is the far end and depthBack the end nearest the
    // light, where the extra reach is added.
    const float depthFront = lightCenter.z - radius, depthBack = lightCenter.z + radius + reachBack;
    RenderRegistry& registry = RenderRegistry::Instance();
    for (Renderer* renderer : registry.renderers) {
        if (renderer->kind() != RendererKind::Mesh || renderer->shadowCastingMode == ShadowCastingMode::Off) continue;
        // Called before the layer and box tests, so a caster's count of still frames goes on while
        // it is out of the box. After a change of pose, eight more passes with the same version
        // make it still.
        const bool still = renderer->NoteShadowPose(renderer->transform()->version());
        if (!main.SeesLayer(renderer->gameObject()->layer())) continue;
        const auto* meshRenderer = static_cast<const MeshRenderer*>(renderer);
        const Mesh* full = meshRenderer->mesh();
        const Material* material = renderer->sharedMaterial();
        if (!full || !material || full->triangles().empty()) continue;
        const Bounds bounds = renderer->worldBounds();
        // The same mesh as the camera draws, so a far tree's shadow is its own.
        const Mesh* mesh = &full->ForDistance(glm::length(bounds.center - lighting_.bendOrigin));
        const Vector3 inLight = Vector3(view * Vector4(bounds.center, 1.0f));
        // Radius of a sphere around the whole box, widened for materials that bend: extents of (1,
        // 2, 2) give 3 before the bend is added.
        const float reach = glm::length(bounds.extents) + BendReach(*material, bounds.center, lighting_.bendOrigin);
        // Tests that sphere against the box: with radius 20 and reach 3, a centre 22 to the side
        // still counts and one 24 away is culled.
        if (std::abs(inLight.x - lightCenter.x) > radius + reach || std::abs(inLight.y - lightCenter.y) > radius + reach ||
            inLight.z + reach < depthFront || inLight.z - reach > depthBack) {
            ++stats_.shadowCastersCulled;
            continue;
        }
        Item item;
        item.renderer = renderer;
        item.material = material;
        // The address is kept until the draws below, so later calls to Prepare in the same frame
        // must leave this entry where it is.
        item.mesh = &resources_->Prepare(*mesh);
        item.model = renderer->transform()->localToWorldMatrix();
        item.still = still;
        // Moving casters stay out of the key, so they do not spoil the kept map. A still one that
        // starts to move drops out of it and so changes the key.
        if (still) key.AddCaster(*renderer, renderer->transform()->version(), *mesh, *material);
        casters_.push_back(item);
    }

    // The kept map serves while its key holds; it is kept again once the fit has held
    // for a frame (a running camera changes the fit every frame, and copying a map that
    // is never used again would only cost).
    const bool keep = keepStillShadows_ && shadowCache_.ready();
    const bool kept = keep && shadowCache_.Holds(key, frame_);
    // Storing needs the same fit as the last pass, and that pass must have been the frame directly
    // before this one.
    const bool store = keep && !kept && key.SameFit(lastShadowKey_) && lastShadowFrame_ + 1 == frame_;
    // Set only after the comparison above, which needs the previous frame's key.
    lastShadowKey_ = key;
    lastShadowFrame_ = frame_;
    if (kept) {
        // The still casters are already in the map about to be restored; drawing them again would
        // only cost time.
        casters_.erase(std::remove_if(casters_.begin(), casters_.end(), [](const Item& item) { return item.still; }),
                       casters_.end());
    } else if (!store) {
        // The copy is neither used nor replaced this frame, so it must not be taken for a current
        // one later.
        shadowCache_.Forget();
    }
    // When storing, still casters come first so that they form one range. Within that, equal
    // meshes and then equal materials stand together, which lets DrawCasters batch them. std::less
    // gives unrelated pointers a valid order, which a plain < does not promise.
    std::sort(casters_.begin(), casters_.end(), [store](const Item& a, const Item& b) {
        if (store && a.still != b.still) return a.still;
        if (a.mesh != b.mesh) return std::less<const GpuMesh*>()(a.mesh, b.mesh);
        return std::less<const Material*>()(a.material, b.material);
    });
    instances_.clear();
    // Same order as casters_, so a caster's index is also the index of its matrix in the buffer.
    for (const Item& item : casters_) instances_.push_back(item.model);
    EnsureBuffer(GL_ARRAY_BUFFER, instanceBuffer_, instanceCapacity_, instances_);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    if (kept) {
        // The restored depth goes in before the moving casters are drawn. The set-up call below is
        // given !kept, because a clear at that point would wipe out what was restored.
        shadowCache_.Restore(shadowFramebuffer_, frame_);
        stats_.shadowMapKept = true;
    }
    BeginShadowMapDraws(shadow_, lightViewProjection, lighting_.bendOrigin, kShadowSize, !kept);
    // Index of the first moving caster, found thanks to the sort above. Without a store it is 0,
    // so the first DrawCasters call draws nothing and the second draws the whole list.
    const size_t stillEnd = store ? static_cast<size_t>(std::find_if(casters_.begin(), casters_.end(),
                                                                     [](const Item& item) { return !item.still; }) -
                                                        casters_.begin())
                                  : 0;
    DrawCasters(0, stillEnd);
    // Has to sit between the two draws: any earlier and the copy lacks still casters, any later
    // and it would freeze moving ones into it.
    if (store) shadowCache_.Store(shadowFramebuffer_, key, frame_);
    DrawCasters(stillEnd, casters_.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws casters from first up to but not including last, with the shadow program already in use
// and the matrices uploaded. Neighbours with one mesh share a draw even when their materials
// differ, as long as none bends, since the curve is the only thing set from the material here.
// Three straight materials on one mesh make one draw with three instances.
void SceneRenderer::DrawCasters(size_t first, size_t last) {
    for (size_t i = first; i < last;) {
        size_t end = i + 1;
        const bool bends = casters_[i].material->curved();
        while (end < last && casters_[end].mesh == casters_[i].mesh &&
               (casters_[end].material == casters_[i].material || (!bends && !casters_[end].material->curved()))) {
            ++end;
        }
        const Material& material = *casters_[i].material;
        glUniform2f(shadow_.curve, bends ? material.curveX() : 0.0f, bends ? material.curveY() : 0.0f);
        glBindVertexArray(casters_[i].mesh->vao);
        // Points the instance attributes at this run's first matrix, so instance 0 of the draw
        // reads entry i.
        BindInstances(static_cast<GLintptr>(i) * kMatrixBytes);
        DrawElements(casters_[i].mesh->indexCount, static_cast<GLsizei>(end - i));
        ++stats_.shadowDrawCalls;
        stats_.shadowCastersDrawn += static_cast<int>(end - i);
        i = end;
    }
}

// Attribute pointers belong to the bound vertex array, so bind the mesh's own array before calling
// this.
void SceneRenderer::BindInstances(GLintptr offset) { PointInstanceMatrices(instanceBuffer_, offset); }

// Draws one camera's view into the bound framebuffer: opaque meshes, outlines, transparent items
// back to front, then its world-space UI. Transparent items come after the opaque ones so that
// they blend over a finished picture and are tested against its depth.
void SceneRenderer::DrawCamera(const Camera& camera) {
    const Rect pixels = camera.pixelRect();
    if (pixels.width <= 0 || pixels.height <= 0) return;
    // Below 1 when the cameras draw into the scaled target: a rectangle 800 pixels wide at 0.5
    // becomes 400.
    const float s = viewportScale_;
    const auto x = static_cast<GLint>(std::lround(pixels.x * s)), y = static_cast<GLint>(std::lround(pixels.y * s));
    const auto w = std::max<GLsizei>(1, static_cast<GLsizei>(std::lround(pixels.width * s)));
    const auto h = std::max<GLsizei>(1, static_cast<GLsizei>(std::lround(pixels.height * s)));
    glViewport(x, y, w, h);
    // glClear ignores the viewport; the scissor keeps this camera's clear from wiping what other
    // cameras drew elsewhere on the target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                         camera.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colour already drawn, so this camera's view is laid over that of an earlier
        // one.
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    // Set before the calls below, which read both members for culling, sorting and uniforms.
    viewProjection_ = camera.viewProjectionMatrix();
    cameraPosition_ = camera.transform()->position();
    CollectVisible(camera);
    DrawOpaque(camera);
    DrawOutlines(camera);
    DrawTransparent(camera);

    const Camera* main = Camera::main();
    for (const UiDrawList* list : RenderRegistry::Instance().uiLists) {
        if (!list || list->space != UiDrawList::Space::World) continue;
        // A list without a camera of its own goes to the main one, so it is drawn once and not
        // once per camera; if there is no main camera either, it is skipped.
        const Camera* drawer = list->camera ? list->camera : main;
        if (drawer != &camera) continue;
        DrawUi(*list, viewProjection_ * list->canvasToWorld, true);
    }
}

// Refills opaque_ and transparent_ for this camera from the enabled renderers. Needs
// viewProjection_ and cameraPosition_ to be this camera's already.
void SceneRenderer::CollectVisible(const Camera& camera) {
    opaque_.clear();
    transparent_.clear();
    const Frustum frustum(viewProjection_);
    const Vector3 forward = camera.transform()->forward();
    for (Renderer* renderer : RenderRegistry::Instance().renderers) {
        if (!camera.SeesLayer(renderer->gameObject()->layer())) continue;
        if (renderer->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
        const Material* material = renderer->sharedMaterial();
        if (!material) continue;
        const Bounds bounds = renderer->worldBounds();
        const float reach = glm::length(bounds.extents) + BendReach(*material, bounds.center, cameraPosition_);
        Item item;
        item.renderer = renderer;
        item.material = material;
        item.receiveShadows = renderer->receiveShadows;
        // Depth along the view direction rather than straight-line distance; DrawTransparent sorts
        // by it.
        item.distance = glm::dot(bounds.center - cameraPosition_, forward);
        if (renderer->kind() == RendererKind::Mesh) {
            // Only meshes are tested against the frustum; effects go on to the transparent list
            // wherever they are.
            if (!frustum.Sees(bounds.center, reach)) {
                ++stats_.renderersCulled;
                continue;
            }
            const Mesh* full = static_cast<const MeshRenderer*>(renderer)->mesh();
            if (!full || full->triangles().empty()) continue;
            const Camera* main = Camera::main();
            // Detail is picked by distance to the main camera even when another one is drawing,
            // which matches the mesh the shadow pass chose.
            const Vector3 eye = main ? main->transform()->position() : cameraPosition_;
            item.mesh = &resources_->Prepare(full->ForDistance(glm::length(bounds.center - eye)));
            item.model = renderer->transform()->localToWorldMatrix();
            ++stats_.renderersDrawn;
            (material->transparent() ? transparent_ : opaque_).push_back(item);
        } else {
            // No mesh is prepared for an effect: its geometry depends on the camera and is built
            // when it is drawn.
            item.effect = true;
            transparent_.push_back(item);
        }
    }
}

const GlProgram& SceneRenderer::ProgramFor(const Material& material) const {
    return material.shader() == MaterialShader::Lit ? lit_ : unlit_;
}

void SceneRenderer::SetBlend(const Material& material) {
    SetBlendState(material.blendMode());
    SetFaceCulling(material.doubleSided());
}

// Makes the material's program and state current. Values shared by the whole pass are sent only
// when the program changes; the material's own are sent on every call. A pass must therefore start
// with current null, or it would keep the matrix and camera position of an earlier one.
void SceneRenderer::UseMaterial(const GlProgram*& current, const Material& material, bool receiveShadows,
                                const Matrix4& viewProjection) {
    const GlProgram& program = ProgramFor(material);
    if (current != &program) {
        current = &program;
        glUseProgram(program.id);
        glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(program.cameraPosition, 1, glm::value_ptr(cameraPosition_));
        glUniform3fv(program.lightDirection, 1, glm::value_ptr(lighting_.direction));
        glUniform3fv(program.lightColor, 1, glm::value_ptr(lighting_.color));
        glUniform3fv(program.ambient, 1, glm::value_ptr(lighting_.ambient));
        glUniformMatrix4fv(program.shadowMatrix, 1, GL_FALSE, glm::value_ptr(lighting_.shadowMatrix));
        glUniform1f(program.softShadow, lighting_.softShadows ? 1.0f : 0.0f);
        glUniform4f(program.fogColor, lighting_.fogColor.r, lighting_.fogColor.g, lighting_.fogColor.b, 1.0f);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        // Back to unit 0, because the main texture below is bound to whichever unit is active.
        glActiveTexture(GL_TEXTURE0);
    }
    const Color& c = material.color();
    glUniform4f(program.color, c.r, c.g, c.b, c.a);
    // Zero is sent for straight materials too, since a uniform keeps the value the last material
    // gave it.
    glUniform2f(program.curve, material.curved() ? material.curveX() : 0.0f, material.curved() ? material.curveY() : 0.0f);
    glUniform1f(program.snow, material.snow());
    // Strength, then a switch that is 1 only if the frame has shadows and this renderer receives
    // them, then three quarters of a shadow texel in texture coordinates.
    glUniform3f(program.shadow, lighting_.shadowStrength, lighting_.shadows && receiveShadows ? 1.0f : 0.0f,
                0.75f / static_cast<float>(kShadowSize));
    glUniform3f(program.fog, lighting_.fogStart, lighting_.fogEnd, lighting_.fog && material.fog() ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, resources_->Prepare(material.mainTexture()));
    SetBlend(material);
}

// Draws the opaque list in instanced batches. The depth test settles what hides what, so the order
// is free to follow GL state instead of distance.
void SceneRenderer::DrawOpaque(const Camera&) {
    // Costliest change first: program, material, mesh, then shadow receiving. The batch loop below
    // compares the last three, so items that can share a draw have to end up side by side.
    std::sort(opaque_.begin(), opaque_.end(), [this](const Item& a, const Item& b) {
        const GlProgram* pa = &ProgramFor(*a.material);
        const GlProgram* pb = &ProgramFor(*b.material);
        if (pa != pb) return std::less<const GlProgram*>()(pa, pb);
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        if (a.mesh != b.mesh) return std::less<const GpuMesh*>()(a.mesh, b.mesh);
        return a.receiveShadows < b.receiveShadows;
    });
    instances_.clear();
    for (const Item& item : opaque_) instances_.push_back(item.model);
    EnsureBuffer(GL_ARRAY_BUFFER, instanceBuffer_, instanceCapacity_, instances_);
    glEnable(GL_DEPTH_TEST);
    const GlProgram* current = nullptr;
    for (size_t i = 0; i < opaque_.size();) {
        const Item& first = opaque_[i];
        size_t end = i + 1;
        // Three items of one kind followed by two of another become two draws, with 3 and 2
        // instances; the second reads its matrices from entry 3 onwards.
        while (end < opaque_.size() && opaque_[end].material == first.material && opaque_[end].mesh == first.mesh &&
               opaque_[end].receiveShadows == first.receiveShadows) {
            ++end;
        }
        UseMaterial(current, *first.material, first.receiveShadows, viewProjection_);
        glBindVertexArray(first.mesh->vao);
        BindInstances(static_cast<GLintptr>(i) * kMatrixBytes);
        DrawElements(first.mesh->indexCount, static_cast<GLsizei>(end - i));
        stats_.instances += static_cast<int>(end - i);
        i = end;
    }
}

// Draws a grown copy of each highlighted mesh in the effect's colour. It runs after the opaque
// pass and uses the depth that pass left behind.
void SceneRenderer::DrawOutlines(const Camera& camera) {
    RenderRegistry& registry = RenderRegistry::Instance();
    if (registry.highlights.empty()) return;
    bool programSet = false;
    for (HighlightEffect* effect : registry.highlights) {
        const float strength = effect->intensity();
        if (strength <= 0) continue;
        effect->CollectRenderers(highlighted_);
        instances_.clear();
        // These three tests must stay the same as in the drawing loop below: index counts only the
        // renderers that pass, and a difference would pair meshes with the wrong matrices.
        for (MeshRenderer* renderer : highlighted_) {
            if (!renderer->isActiveAndEnabled() || !renderer->mesh()) continue;
            if (renderer->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
            if (!camera.SeesLayer(renderer->gameObject()->layer())) continue;
            instances_.push_back(renderer->transform()->localToWorldMatrix());
        }
        if (instances_.empty()) continue;
        EnsureBuffer(GL_ARRAY_BUFFER, instanceBuffer_, instanceCapacity_, instances_);
        // Program and state are set once, at the first effect that has something to draw, and then
        // serve the remaining effects.
        if (!programSet) {
            programSet = true;
            glUseProgram(outline_.id);
            glUniformMatrix4fv(outline_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection_));
            glUniform3fv(outline_.cameraPosition, 1, glm::value_ptr(cameraPosition_));
            // The back faces of a grown copy show only as a rim around the body.
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_TRUE);
        }
        // Strength fades the rim through its alpha: 0.8 at strength 0.5 is drawn at 0.4.
        glUniform4f(outline_.color, effect->color.r, effect->color.g, effect->color.b, effect->color.a * strength);
        glUniform1f(outline_.width, effect->width);
        size_t index = 0;
        for (MeshRenderer* renderer : highlighted_) {
            if (!renderer->isActiveAndEnabled() || !renderer->mesh()) continue;
            if (renderer->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
            if (!camera.SeesLayer(renderer->gameObject()->layer())) continue;
            // The material may be null here, as these renderers did not come through
            // CollectVisible; the outline then stays straight. Otherwise it has to bend like the
            // body it surrounds.
            const Material* material = renderer->sharedMaterial();
            const bool bends = material && material->curved();
            glUniform2f(outline_.curve, bends ? material->curveX() : 0.0f, bends ? material->curveY() : 0.0f);
            const GpuMesh& mesh = resources_->Prepare(*renderer->mesh());
            glBindVertexArray(mesh.vao);
            BindInstances(static_cast<GLintptr>(index) * kMatrixBytes);
            // One instance per draw, because the curve is a uniform and may differ from one
            // renderer to the next.
            DrawElements(mesh.indexCount, 1);
            ++index;
        }
    }
    // Later passes expect back faces to be the culled ones.
    if (programSet) glCullFace(GL_BACK);
}

// Draws meshes and effects in one list from far to near, since blending depends on what is already
// behind. Meshes use the shared instance buffer; effects stream their own quads.
void SceneRenderer::DrawTransparent(const Camera& camera) {
    if (transparent_.empty()) return;
    // Distance decides first, and material and mesh only break ties. Only neighbours can share a
    // draw, so glass at 30, smoke at 20 and the same glass at 10 take three draws.
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
        if (a.distance != b.distance) return a.distance > b.distance;
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        return std::less<const GpuMesh*>()(a.mesh, b.mesh);
    });
    instances_.clear();
    // Effects take up an entry as well, though they do not read it, so that index i means the same
    // item in both lists.
    for (const Item& item : transparent_) instances_.push_back(item.model);
    EnsureBuffer(GL_ARRAY_BUFFER, instanceBuffer_, instanceCapacity_, instances_);
    glEnable(GL_DEPTH_TEST);
    // Overlays lie on the surfaces they flash over; pull them forward a little.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    // The camera's own axes, which let effects turn their quads to face it.
    BillboardView view;
    view.position = cameraPosition_;
    view.right = camera.transform()->right();
    view.up = camera.transform()->up();
    view.forward = camera.transform()->forward();
    const GlProgram* current = nullptr;
    for (size_t i = 0; i < transparent_.size();) {
        const Item& first = transparent_[i];
        if (first.effect) {
            // One buffer serves all effects in turn, so the previous effect's quads have to go
            // first.
            billboard_buffer_.Clear();
            first.renderer->BuildGeometry(view, billboard_buffer_);
            // Moved on before the empty check, as the continue below would otherwise visit the
            // same effect for ever.
            ++i;
            if (billboard_buffer_.indices.empty()) continue;
            current = &billboard_;
            glUseProgram(billboard_.id);
            glUniformMatrix4fv(billboard_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection_));
            glUniform3fv(billboard_.cameraPosition, 1, glm::value_ptr(cameraPosition_));
            const Material& material = *first.material;
            const Color& c = material.color();
            glUniform4f(billboard_.color, c.r, c.g, c.b, c.a);
            glUniform2f(billboard_.curve, material.curved() ? material.curveX() : 0.0f,
                        material.curved() ? material.curveY() : 0.0f);
            glUniform4f(billboard_.fogColor, lighting_.fogColor.r, lighting_.fogColor.g, lighting_.fogColor.b, 1.0f);
            glUniform3f(billboard_.fog, lighting_.fogStart, lighting_.fogEnd, lighting_.fog && material.fog() ? 1.0f : 0.0f);
            glBindTexture(GL_TEXTURE_2D, resources_->Prepare(material.mainTexture()));
            SetBlend(material);
            // Comes after SetBlend, which sets culling from the material; quads should show
            // whichever way they are wound.
            glDisable(GL_CULL_FACE);
            if (material.blendMode() == BlendMode::Opaque) glDepthMask(GL_TRUE);
            // Bound before the uploads, because the index buffer binding is stored in the vertex
            // array: with a mesh's array still bound, EnsureBuffer would replace that mesh's
            // indices.
            glBindVertexArray(billboardVao_);
            EnsureBuffer(GL_ARRAY_BUFFER, billboardVertices_, billboardVertexCapacity_, billboard_buffer_.vertices);
            EnsureBuffer(GL_ELEMENT_ARRAY_BUFFER, billboardIndices_, billboardIndexCapacity_, billboard_buffer_.indices);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(billboard_buffer_.indices.size()), GL_UNSIGNED_INT, nullptr);
            // Counted here by hand, so effects add to the draw calls but not to the triangles,
            // which count mesh draws.
            ++stats_.drawCalls;
            current = nullptr;  // the next mesh sets its program again
            continue;
        }
        size_t end = i + 1;
        // An effect ends the run, even at the same distance, because it needs another program and
        // its own buffers.
        while (end < transparent_.size() && !transparent_[end].effect && transparent_[end].material == first.material &&
               transparent_[end].mesh == first.mesh && transparent_[end].receiveShadows == first.receiveShadows) {
            ++end;
        }
        UseMaterial(current, *first.material, first.receiveShadows, viewProjection_);
        glBindVertexArray(first.mesh->vao);
        BindInstances(static_cast<GLintptr>(i) * kMatrixBytes);
        DrawElements(first.mesh->indexCount, static_cast<GLsizei>(end - i));
        stats_.instances += static_cast<int>(end - i);
        i = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The next clear needs depth writes on, and blended materials may have turned them off.
    glDepthMask(GL_TRUE);
}

// Draws one 2D list, command by command in list order, so later commands lie on top. transform
// takes the list's vertices to clip space; worldSpace is passed on to the state set-up.
void SceneRenderer::DrawUi(const UiDrawList& list, const Matrix4& transform, bool worldSpace) {
    if (list.commands.empty() || list.indices.empty()) return;
    BeginUiDraws(ui_, transform, worldSpace);
    // As with effects, the array is bound before the index upload so that the binding lands in the
    // UI's own array.
    glBindVertexArray(uiVao_);
    EnsureBuffer(GL_ARRAY_BUFFER, uiVertices_, uiVertexCapacity_, list.vertices);
    EnsureBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices_, uiIndexCapacity_, list.indices);
    for (const UiDrawCommand& command : list.commands) {
        if (command.indexCount == 0) continue;
        // Skips a command that reaches past the uploaded indices: first index 90 with 12 more in a
        // list of 96 would end at 102.
        if (command.firstIndex + command.indexCount > list.indices.size()) continue;
        SetUiCommandState(command, worldSpace);
        glBindTexture(GL_TEXTURE_2D, resources_->Prepare(command.texture));
        // The last argument is a byte offset into the bound index buffer, not an address in
        // memory: first index 6 gives 24, at four bytes each.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(command.firstIndex) * sizeof(uint32_t)));
        ++stats_.drawCalls;
        ++stats_.uiCommands;
    }
    // Puts depth testing and writing back on for whatever draws next, as UI commands may have
    // changed them.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace brakmoor
