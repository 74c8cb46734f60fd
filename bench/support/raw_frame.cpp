/*
 * Draws a captured frame straight through GL and counts the draws it issues. Init has to succeed
 * before Draw: it takes over the content, builds the programs, uploads meshes and textures into
 * maps keyed by address, and sizes the streaming buffers for the largest load. Draw then refills
 * the shared instance buffer, completes the shadow map, goes through the views in order (opaque
 * batches, mixed transparent entries, world UI) and ends with the screen UI. The draw helpers
 * share the GL state, so what one leaves bound or enabled matters to the next. The captured meshes
 * and textures must stay at their addresses, because batches and commands are looked up by
 * pointer.
 */
#include "bench/support/raw_frame.h"

#include "engine/render/gl_state.h"
#include "engine/render/mesh.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/shader_sources.h"
#include "engine/render/texture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace brakmoor::bench {
namespace {

constexpr int kShadowSize = SceneRenderer::kShadowSize;
constexpr GLsizeiptr kMatrixBytes = kInstanceMatrixBytes;

// Clamps before the cast, since converting an out-of-range float to a byte is undefined, and adds
// 0.5 so the truncation rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.2 gives 255.
uint8_t ToByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

GLsizeiptr Bytes(size_t count, size_t size) { return static_cast<GLsizeiptr>(count * size); }

}  // namespace

// Needs the same GL context current as Init did. GL ignores the name 0 in these delete calls, so
// names that an Init which stopped early never created have no effect.
RawFrame::~RawFrame() {
    for (GlProgram* program : {&lit_, &unlit_, &shadow_, &billboard_, &ui_}) program->Destroy();
    for (auto& [mesh, raw] : meshes_) {
        glDeleteVertexArrays(1, &raw.vao);
        glDeleteBuffers(1, &raw.vertices);
        glDeleteBuffers(1, &raw.indices);
    }
    for (auto& [texture, id] : textures_) glDeleteTextures(1, &id);
    const GLuint buffers[] = {instances_, quadVertices_, quadIndices_, uiVertices_, uiIndices_};
    glDeleteBuffers(5, buffers);
    const GLuint arrays[] = {quadVao_, uiVao_};
    glDeleteVertexArrays(2, arrays);
    const GLuint textures[] = {white_, shadowTexture_};
    glDeleteTextures(2, textures);
    if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
}

// Packs the separate vertex streams into one interleaved buffer and records its layout in a vertex
// array. instances_ must exist already, because the vertex array also points at it. A mesh used by
// many batches is uploaded once, and later changes to it are not picked up.
void RawFrame::UploadMesh(const Mesh& mesh) {
    if (meshes_.count(&mesh)) return;
    std::vector<PackedVertex> data;
    for (size_t i = 0; i < mesh.vertices().size(); ++i) {
        const Vector3& p = mesh.vertices()[i];
        // An absent stream gets a default (normal up, uv zero, white), so one vertex layout serves
        // all meshes. A stream that is present needs an entry for each vertex, since it is read
        // with the same index.
        const Vector3 n = mesh.normals().empty() ? Vector3(0, 1, 0) : mesh.normals()[i];
        const Vector2 uv = mesh.uv().empty() ? Vector2(0.0f) : mesh.uv()[i];
        const Color c = mesh.colors().empty() ? Color::White() : mesh.colors()[i];
        data.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}});
    }
    RawMesh raw;
    glGenVertexArrays(1, &raw.vao);
    glGenBuffers(1, &raw.vertices);
    glGenBuffers(1, &raw.indices);
    glBindVertexArray(raw.vao);
    glBindBuffer(GL_ARRAY_BUFFER, raw.vertices);
    glBufferData(GL_ARRAY_BUFFER, Bytes(data.size(), sizeof(PackedVertex)), data.data(), GL_STATIC_DRAW);
    // Takes no buffer argument, so it depends on raw.vertices still being bound to GL_ARRAY_BUFFER
    // here.
    PointMeshVertices();
    PointInstanceMatrices(instances_, 0, true);
    // The index buffer binding is stored in the vertex array, so it is made while raw.vao is
    // bound. Unbinding the vertex array below keeps later index buffer binds from changing this
    // mesh.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, raw.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, Bytes(mesh.triangles().size(), 4), mesh.triangles().data(), GL_STATIC_DRAW);
    // Counts indices, not triangles, as glDrawElementsInstanced expects: a quad of two triangles
    // gives 6.
    raw.count = static_cast<GLsizei>(mesh.triangles().size());
    glBindVertexArray(0);
    meshes_[&mesh] = raw;
}

// Uploads a texture on first use and finds it by address afterwards; null or zero-width textures
// fall back to the white texel. Init calls it for each material and UI command, so during Draw it
// is only a lookup. An upload changes the binding of the active unit, so callers bind the returned
// id themselves.
GLuint RawFrame::TextureFor(const Texture* texture) {
    if (!texture || texture->width() == 0) return white_;
    auto found = textures_.find(texture);
    if (found != textures_.end()) return found->second;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
    // Only level 0 is uploaded, so the minifying filter has to be one without mipmaps; GL's
    // default filter would leave the texture incomplete.
    const GLint filter = texture->filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture->wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    textures_[texture] = id;
    return id;
}

// The order counts: the white texel comes before any TextureFor, the instance buffer before any
// UploadMesh, and both the meshes and the shadow targets before KeepStillCasters. After a false
// return the object is only fit to be destroyed.
bool RawFrame::Init(FrameContent content, std::string& error) {
    content_ = std::move(content);
    // The chain stops at the first program that fails, so error describes that one and the later
    // programs are not built.
    if (!lit_.Build(shaders::kMeshVertex, shaders::kLitFragment, error) ||
        !unlit_.Build(shaders::kMeshVertex, shaders::kUnlitFragment, error) ||
        !shadow_.Build(shaders::kShadowVertex, shaders::kShadowFragment, error) ||
        !billboard_.Build(shaders::kBillboardVertex, shaders::kBillboardFragment, error) ||
        !ui_.Build(shaders::kUiVertex, shaders::kUiFragment, error)) {
        return false;
    }
    const uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenBuffers(1, &instances_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Reserves storage only; the matrices are written by KeepStillCasters and Draw. The minimum of
    // one matrix avoids a zero-sized buffer when nothing is instanced.
    glBufferData(GL_ARRAY_BUFFER, Bytes(std::max<size_t>(content_.matrices.size(), 1), kMatrixBytes), nullptr, GL_DYNAMIC_DRAW);
    // These are maxima, not sums, because each effect or UI list overwrites its buffer from offset
    // 0 just before it is drawn. Lists of 400 and 1000 vertices need room for 1000.
    size_t quadCount = 0, uiVertices = 0, uiIndices = 0;
    const auto countUi = [&](const UiDrawList& list) {
        uiVertices = std::max(uiVertices, list.vertices.size());
        uiIndices = std::max(uiIndices, list.indices.size());
        for (const UiDrawCommand& command : list.commands) TextureFor(command.texture);
    };
    for (const CapturedMaterial& material : content_.materials) TextureFor(material.texture);
    for (const CapturedBatch& batch : content_.stillCasters) UploadMesh(*batch.mesh);
    for (const CapturedBatch& batch : content_.movingCasters) UploadMesh(*batch.mesh);
    for (const CapturedView& view : content_.views) {
        for (const CapturedBatch& batch : view.opaque) UploadMesh(*batch.mesh);
        for (const CapturedBatch& batch : view.batches) UploadMesh(*batch.mesh);
        for (const CapturedEffect& effect : view.effects) {
            // Ready-made geometry is measured in quads of 4 vertices and 6 indices, and the + 1
            // covers the division's remainder. With 10 vertices and 30 indices this gives max(3,
            // 6) = 6 quads, which is room for 24 vertices and 36 indices.
            quadCount = std::max({quadCount, effect.quads.size(), effect.geometry.vertices.size() / 4 + 1,
                                  effect.geometry.indices.size() / 6 + 1});
        }
        for (const UiDrawList& list : view.worldUi) countUi(list);
    }
    for (const UiDrawList& list : content_.screenUi) countUi(list);

    if (!MakeDepthTarget(kShadowSize, true, shadowTexture_, shadowFramebuffer_) || !kept_.Init(kShadowSize)) {
        error = "the shadow map targets are not complete";
        return false;
    }
    // With shadows off the kept map stays unfilled; Draw then skips the shadow pass and DrawBatch
    // switches shadow sampling off.
    if (content_.lighting.shadows) KeepStillCasters();

    // The two glBufferData calls that follow rely on this leaving the new vertex array and its
    // vertex buffer bound. The same holds for the UI buffers below.
    MakeStreamingArray(quadVao_, quadVertices_, quadIndices_, PointBillboardVertices);
    glBufferData(GL_ARRAY_BUFFER, Bytes(quadCount * 4, sizeof(BillboardVertex)), nullptr, GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, Bytes(quadCount * 6, 4), nullptr, GL_DYNAMIC_DRAW);
    quads_.vertices.reserve(quadCount * 4);
    quads_.indices.reserve(quadCount * 6);

    MakeStreamingArray(uiVao_, uiVertices_, uiIndices_, PointUiVertices);
    glBufferData(GL_ARRAY_BUFFER, Bytes(uiVertices, sizeof(UiVertex)), nullptr, GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, Bytes(uiIndices, 4), nullptr, GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    return true;
}

// An instanced draw starts at instance 0, so a batch is selected by moving the matrix attributes
// to its first matrix: first = 10 starts 10 * kMatrixBytes into the buffer. The pointers are
// stored in the bound vertex array, so the batch's mesh must be bound first, and the call is
// repeated for each batch because batches can share a mesh.
void RawFrame::PointInstances(int first) { PointInstanceMatrices(instances_, first * kMatrixBytes); }

// Expects BeginShadowMapDraws to have made shadow_ current, as glUniform2f writes to the program
// in use. The curve is set for each batch because it comes from the material. The mesh lookup
// throws if Init did not upload the mesh.
void RawFrame::DrawCasters(const std::vector<CapturedBatch>& casters) {
    for (const CapturedBatch& batch : casters) {
        const CapturedMaterial& m = content_.materials[static_cast<size_t>(batch.material)];
        glUniform2f(shadow_.curve, m.curveX, m.curveY);
        const RawMesh& mesh = meshes_.at(batch.mesh);
        glBindVertexArray(mesh.vao);
        PointInstances(batch.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr, batch.count);
        ++drawCalls_;
    }
}

void RawFrame::KeepStillCasters() {
    const FrameLighting& l = content_.lighting;
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Init has only reserved the instance buffer at this point, so the matrices have to be written
    // before anything is drawn from it.
    glBufferSubData(GL_ARRAY_BUFFER, 0, Bytes(content_.matrices.size(), kMatrixBytes), content_.matrices.data());
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    BeginShadowMapDraws(shadow_, l.lightViewProjection, l.bendOrigin, kShadowSize, true);
    DrawCasters(content_.stillCasters);
    glDisable(GL_POLYGON_OFFSET_FILL);
    kept_.Store(shadowFramebuffer_, {}, 0);
    // DrawCasters has counted these draws, but they belong to set-up and not to a frame.
    drawCalls_ = 0;
}

// Sets what stays the same for all batches of one view. The program is made current first, because
// the glUniform calls write to the current program. Values that vary by material or batch are left
// to DrawBatch.
void RawFrame::SetFrameUniforms(const GlProgram& program, const CapturedView& view) {
    const FrameLighting& l = content_.lighting;
    glUseProgram(program.id);
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(program.cameraPosition, 1, glm::value_ptr(view.position));
    glUniform3fv(program.lightDirection, 1, glm::value_ptr(l.direction));
    glUniform3fv(program.lightColor, 1, glm::value_ptr(l.color));
    glUniform3fv(program.ambient, 1, glm::value_ptr(l.ambient));
    glUniformMatrix4fv(program.shadowMatrix, 1, GL_FALSE, glm::value_ptr(l.shadowMatrix));
    glUniform1f(program.softShadow, l.softShadows ? 1.0f : 0.0f);
    glUniform4f(program.fogColor, l.fogColor.r, l.fogColor.g, l.fogColor.b, 1.0f);
}

// current remembers whose uniforms are loaded for this view, so a run of batches with the same
// kind of material loads them once: lit, lit, unlit makes two switches. The caller must set it to
// null whenever the view changes or another program has been used in between.
void RawFrame::DrawBatch(const CapturedBatch& batch, const CapturedView& view, const GlProgram*& current) {
    const CapturedMaterial& m = content_.materials[static_cast<size_t>(batch.material)];
    const FrameLighting& l = content_.lighting;
    const GlProgram& program = m.lit ? lit_ : unlit_;
    if (current != &program) {
        current = &program;
        SetFrameUniforms(program, view);
    }
    glUniform4f(program.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform2f(program.curve, m.curveX, m.curveY);
    // The second value is an on/off switch that needs both the frame's shadows and the batch's own
    // flag. The third is three quarters of a shadow texel, since one texel spans 1 / kShadowSize
    // of the map.
    glUniform3f(program.shadow, l.shadowStrength, l.shadows && batch.receiveShadows ? 1.0f : 0.0f, 0.75f / kShadowSize);
    glUniform3f(program.fog, l.fogStart, l.fogEnd, l.fog && m.fog ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m.texture));
    SetBlendState(m.blend);
    SetFaceCulling(m.doubleSided);
    const RawMesh& mesh = meshes_.at(batch.mesh);
    glBindVertexArray(mesh.vao);
    PointInstances(batch.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr, batch.count);
    ++drawCalls_;
}

// Particles are expanded here for each view, because their corners depend on the camera's right
// and up vectors; other effects bring finished geometry. It leaves billboard_ as the current
// program and culling off.
void RawFrame::DrawEffect(const CapturedEffect& effect, const CapturedView& view) {
    const CapturedMaterial& m = content_.materials[static_cast<size_t>(effect.material)];
    const FrameLighting& l = content_.lighting;
    const BillboardBuffer* geometry = &effect.geometry;
    if (effect.particles) {
        quads_.Clear();
        for (const CapturedEffect::Quad& quad : effect.quads) {
            // With right (1,0,0), up (0,1,0), halfSize 0.5 and centre (0,0,5), the corners run
            // from (-0.5,-0.5,5) through (0.5,-0.5,5) and (0.5,0.5,5) to (-0.5,0.5,5).
            const Vector3 r = view.right * quad.halfSize, u = view.up * quad.halfSize;
            // Taken before the four corners are added, so the indices refer to this quad: the
            // second quad has base 4 and uses 4, 5, 6 and 4, 6, 7.
            const auto base = static_cast<uint32_t>(quads_.vertices.size());
            BillboardVertex v;
            std::copy(quad.color, quad.color + 4, v.color);
            v.position = quad.center - r - u;
            v.uv = {0, 0};
            quads_.vertices.push_back(v);
            v.position = quad.center + r - u;
            v.uv = {1, 0};
            quads_.vertices.push_back(v);
            v.position = quad.center + r + u;
            v.uv = {1, 1};
            quads_.vertices.push_back(v);
            v.position = quad.center - r + u;
            v.uv = {0, 1};
            quads_.vertices.push_back(v);
            quads_.indices.insert(quads_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        geometry = &quads_;
    }
    glUseProgram(billboard_.id);
    glUniformMatrix4fv(billboard_.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(billboard_.cameraPosition, 1, glm::value_ptr(view.position));
    glUniform4f(billboard_.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform2f(billboard_.curve, m.curveX, m.curveY);
    glUniform4f(billboard_.fogColor, l.fogColor.r, l.fogColor.g, l.fogColor.b, 1.0f);
    glUniform3f(billboard_.fog, l.fogStart, l.fogEnd, l.fog && m.fog ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m.texture));
    SetBlendState(m.blend);
    glDisable(GL_CULL_FACE);
    // An opaque effect writes depth even though it is drawn among the transparent entries.
    if (m.blend == BlendMode::Opaque) glDepthMask(GL_TRUE);
    // The vertex array brings its index buffer along, but GL_ARRAY_BUFFER is not part of it and
    // has to be bound separately for the upload.
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVertices_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, Bytes(geometry->vertices.size(), sizeof(BillboardVertex)), geometry->vertices.data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, Bytes(geometry->indices.size(), 4), geometry->indices.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(geometry->indices.size()), GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

// Uploads the whole list once, then draws each command as a slice of its indices, so textures and
// state can change between commands without another upload. An empty list returns before any GL
// state is touched.
void RawFrame::DrawUi(const UiDrawList& list, const Matrix4& transform, bool worldSpace) {
    if (list.commands.empty() || list.indices.empty()) return;
    BeginUiDraws(ui_, transform, worldSpace);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, Bytes(list.vertices.size(), sizeof(UiVertex)), list.vertices.data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, Bytes(list.indices.size(), 4), list.indices.data());
    for (const UiDrawCommand& command : list.commands) {
        // Skips commands that are empty or reach past the list: with 90 indices, a command
        // starting at 84 with 12 indices ends at 96 and is not drawn.
        if (command.indexCount == 0 || command.firstIndex + command.indexCount > list.indices.size()) continue;
        SetUiCommandState(command, worldSpace);
        glBindTexture(GL_TEXTURE_2D, TextureFor(command.texture));
        // The offset into the bound index buffer is in bytes, so firstIndex 84 becomes 336.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(command.firstIndex) * 4));
        ++drawCalls_;
    }
    // Gives depth testing and depth writes back to whatever is drawn next.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// Sets its own winding, depth and culling state, so it does not depend on what was drawn into the
// context before. The returned count includes the moving casters but not the still ones from
// set-up.
int RawFrame::Draw(GLuint target) {
    drawCalls_ = 0;
    const FrameLighting& l = content_.lighting;
    glFrontFace(GL_CW);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, Bytes(content_.matrices.size(), kMatrixBytes), content_.matrices.data());

    if (l.shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        // The copy must come before the moving casters are drawn, since it replaces the depth in
        // the map and would erase them.
        kept_.Restore(shadowFramebuffer_, 0);
        BeginShadowMapDraws(shadow_, l.lightViewProjection, l.bendOrigin, kShadowSize, false);
        DrawCasters(content_.movingCasters);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    // The shadow map stays on unit 1 for the whole frame. Unit 0 is made active again because the
    // later glBindTexture calls act on the active unit and would otherwise replace the shadow map.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
    if (content_.views.empty()) {
        // glClear obeys the scissor box and the depth mask, so both are reset to clear the whole
        // target. Without views nothing else would clear it before the screen UI.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, content_.width, content_.height);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const CapturedView& view : content_.views) {
        const auto x = static_cast<GLint>(view.viewport.x), y = static_cast<GLint>(view.viewport.y);
        const auto w = static_cast<GLsizei>(view.viewport.width), h = static_cast<GLsizei>(view.viewport.height);
        glViewport(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        // The viewport does not limit glClear, but the scissor does, so a view covering half the
        // target leaves the other half alone.
        glScissor(x, y, w, h);
        glDepthMask(GL_TRUE);
        // A skybox view is cleared to its plain background colour. With any flag not handled here,
        // the view draws over the existing colour and depth.
        if (view.clearFlags == CameraClearFlags::Skybox || view.clearFlags == CameraClearFlags::SolidColor) {
            glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (view.clearFlags == CameraClearFlags::Depth) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glEnable(GL_DEPTH_TEST);
        // Null makes the first batch load the uniforms again, since they hold this view's camera.
        const GlProgram* current = nullptr;
        for (const CapturedBatch& batch : view.opaque) DrawBatch(batch, view, current);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative offsets pull these surfaces slightly towards the viewer, so one lying on an
        // opaque surface passes the depth test instead of flickering against it.
        glPolygonOffset(-1.0f, -2.0f);
        current = nullptr;
        // Blending depends on order, so batches and effects are drawn interleaved as captured;
        // index points into the list that the effect flag selects.
        for (const CapturedView::Entry& entry : view.transparent) {
            if (entry.effect) {
                DrawEffect(view.effects[static_cast<size_t>(entry.index)], view);
                // DrawEffect has switched to billboard_. Without this reset, the next batch could
                // skip glUseProgram and write its uniforms to the wrong program.
                current = nullptr;
            } else {
                DrawBatch(view.batches[static_cast<size_t>(entry.index)], view, current);
            }
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
        for (const UiDrawList& list : view.worldUi) DrawUi(list, view.viewProjection * list.canvasToWorld, true);
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, content_.width, content_.height);
    // Maps pixels to clip space with the origin at the bottom left: at width 540, x = 0 becomes
    // -1, 270 becomes 0 and 540 becomes 1.
    const Matrix4 screen =
        glm::ortho(0.0f, static_cast<float>(content_.width), 0.0f, static_cast<float>(content_.height), -1.0f, 1.0f);
    for (const UiDrawList& list : content_.screenUi) DrawUi(list, screen, false);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return drawCalls_;
}

}  // namespace brakmoor::bench
