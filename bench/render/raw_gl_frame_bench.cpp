// The floor of BM_ShowcaseFrame: the same meshes, materials, shadow pass, particles and
// UI quads drawn by a minimal hand-written GL loop that knows the scene in advance
// (groups and matrices fixed at set-up, one instanced draw per mesh and material). Only
// the GL context and target come from the display; the shaders are the renderer's, so
// both pay the same per-pixel cost.

#include "bench/render/bench_scene.h"
#include "bench/render/ui_quads.h"
#include "engine/render/billboard_buffer.h"
#include "engine/render/display.h"
#include "engine/render/gl_program.h"
#include "engine/render/mesh.h"
#include "engine/render/shader_sources.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

using namespace brakmoor::bench;

// Times a fixed scene drawn with direct GL calls. Set-up uploads each distinct mesh once and sorts
// the objects so that those sharing a material and mesh have their matrices side by side in one
// shared instance buffer; a Group names such a run. Each timed frame refills that buffer, draws
// the groups into a depth texture, draws them again into the display's framebuffer with that
// texture bound, then adds the blended particles and the UI quads. The passes share GL state and
// later ones rely on settings left by earlier ones, so their order matters.
constexpr int kShadowSize = 1024;

// GL names for one uploaded mesh. The count is in indices, not triangles, because it goes straight
// to the draw call: 12 triangles give 36.
struct RawMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei count = 0;
};

// A run of matrices, [first, first + count), drawn with one instanced call. The mesh pointer
// refers into the map of uploaded meshes, so that map must outlive the groups.
struct Group {
    const RawMesh* mesh;
    int material;
    int first;
    int count;
};

// Interleaves the mesh into one static buffer and records the layout in a VAO, so a draw needs
// only the VAO bound. Normals and UVs are read at each position's index, so both arrays must be at
// least as long as the positions. The instance attributes are enabled here but get their pointers
// from PointInstances, which must run before the mesh is drawn.
RawMesh Upload(const Mesh& mesh, GLuint instances) {
    // The attribute offsets below follow this layout: position at 0, normal at 12, UV at 24,
    // colour at 32, 36 bytes in total. Changing a field means changing those offsets too.
    struct Vertex {
        float p[3], n[3], uv[2];
        uint8_t c[4];
    };
    std::vector<Vertex> data;
    for (size_t i = 0; i < mesh.vertices().size(); ++i) {
        const Vector3& p = mesh.vertices()[i];
        const Vector3& n = mesh.normals()[i];
        const Vector2& uv = mesh.uv()[i];
        data.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {255, 255, 255, 255}});
    }
    RawMesh raw;
    glGenVertexArrays(1, &raw.vao);
    glGenBuffers(1, &raw.vertices);
    glGenBuffers(1, &raw.indices);
    glBindVertexArray(raw.vao);
    glBindBuffer(GL_ARRAY_BUFFER, raw.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(Vertex)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(3);
    // GL_TRUE normalizes the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(32));
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // A matrix attribute takes four consecutive slots, one per column, here 4 to 7. Divisor 1
    // advances them once per instance instead of once per vertex.
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(4 + c);
        glVertexAttribDivisor(4 + c, 1);
    }
    // The index buffer binding is stored in the bound VAO, so this must come before the VAO is
    // unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, raw.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * 4), mesh.triangles().data(),
                 GL_STATIC_DRAW);
    raw.count = static_cast<GLsizei>(mesh.triangles().size());
    glBindVertexArray(0);
    return raw;
}

// Aims slots 4 to 7 of the bound VAO at a group's first matrix; the caller must bind the mesh's
// VAO first. Moving the pointers stands in for a base-instance argument, which GLES 3.0 draws
// lack. A matrix is 64 bytes and a column 16, so with first = 3, column 2 starts at byte 3 * 64 +
// 2 * 16 = 224.
void PointInstances(GLuint instances, int first) {
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<void*>(static_cast<uintptr_t>(first * 64 + c * 16)));
    }
}

void BM_ShowcaseFrameRawGL(benchmark::State& state) {
    std::string error;
    // The display supplies the GL context, so it has to open before any program or buffer is
    // created.
    auto display = Display::Open(DisplayMode::Offscreen, kWidth, kHeight, error);
    if (!display) {
        state.SkipWithError(error.c_str());
        return;
    }
    GlProgram lit, shadow, billboard, ui;
    // The chain stops at the first program that fails to build, so the reported error belongs to
    // that one.
    if (!lit.Build(shaders::kMeshVertex, shaders::kLitFragment, error) ||
        !shadow.Build(shaders::kShadowVertex, shaders::kShadowFragment, error) ||
        !billboard.Build(shaders::kBillboardVertex, shaders::kBillboardFragment, error) ||
        !ui.Build(shaders::kUiVertex, shaders::kUiFragment, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    GLuint instances = 0;
    glGenBuffers(1, &instances);
    std::map<std::string, RawMesh> meshes;
    std::vector<BenchObject> objects = BenchObjects();
    for (const BenchObject& item : objects) {
        // Objects naming the same mesh share one upload. Later inserts into a std::map don't move
        // its elements, so the addresses stored in the groups stay valid.
        if (!meshes.count(item.mesh)) meshes[item.mesh] = Upload(*Mesh::Primitive(item.mesh), instances);
    }
    // Grouping below merges only neighbours, so equal material and mesh pairs must be adjacent.
    std::sort(objects.begin(), objects.end(), [](const BenchObject& a, const BenchObject& b) {
        return a.material != b.material ? a.material < b.material : a.mesh < b.mesh;
    });
    std::vector<Matrix4> matrices;
    std::vector<Group> groups;
    for (const BenchObject& item : objects) {
        // Read right to left: scale, then rotate, then move into place.
        matrices.push_back(glm::translate(Matrix4(1.0f), item.position) * glm::mat4_cast(Math::Euler(item.euler)) *
                           glm::scale(Matrix4(1.0f), item.scale));
        const RawMesh* mesh = &meshes[item.mesh];
        // The matrix is already pushed, so a new group starts at size - 1. Sorted objects (0, A),
        // (0, A), (0, B) give one group with first 0 and count 2, then one with first 2 and count
        // 1.
        if (groups.empty() || groups.back().mesh != mesh || groups.back().material != item.material) {
            groups.push_back({mesh, item.material, static_cast<int>(matrices.size()) - 1, 0});
        }
        ++groups.back().count;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // Reserves storage without filling it; glBufferSubData in the frame loop needs the buffer to
    // have this size already.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(matrices.size() * 64), nullptr, GL_DYNAMIC_DRAW);

    GLuint shadowTexture = 0, shadowFramebuffer = 0;
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // The default minifying filter expects mipmaps, and with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Sampling now returns the result of a depth comparison rather than the stored depth, and
    // linear filtering can blend neighbouring results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    GLuint white = 0;
    // A neutral texel for the lit pass and for UI commands that carry no texture.
    const uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

    // The scene looks along +Z while the projection looks along -Z, so Z is mirrored as the last
    // step of both view matrices.
    const Matrix4 flip = glm::scale(Matrix4(1.0f), Vector3(1, 1, -1));
    const Quaternion cameraRotation = Math::Euler(CameraEuler());
    const Matrix4 view = flip * glm::inverse(glm::translate(Matrix4(1.0f), CameraPosition()) * glm::mat4_cast(cameraRotation));
    const Matrix4 viewProjection =
        glm::perspective(60.0f * Math::Deg2Rad, static_cast<float>(kWidth) / kHeight, 0.3f, 200.0f) * view;
    const Quaternion sunRotation = Math::Euler(SunEuler());
    const Matrix4 lightView = flip * glm::mat4_cast(glm::inverse(sunRotation));
    // The light's box is centred on the world point (0, 0, 20), seen in light space. It spans 70
    // units each way across, and in depth reaches 135 units from the centre towards the light and
    // 35 beyond it.
    const Vector3 center = Vector3(lightView * Vector4(0, 0, 20, 1));
    const Matrix4 lightViewProjection =
        glm::ortho(center.x - 35, center.x + 35, center.y - 35, center.y + 35, -center.z - 135, -center.z + 35) * lightView;
    // Halving and then adding 0.5 turns the -1..1 clip range into the 0..1 range of texture
    // lookups: -1 becomes 0 and 1 becomes 1.
    const Matrix4 shadowMatrix = glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f)) *
                                 lightViewProjection;
    const Vector3 lightDirection = sunRotation * Vector3(0, 0, 1);
    const Vector3 cameraRight = cameraRotation * Vector3(1, 0, 0), cameraUp = cameraRotation * Vector3(0, 1, 0);

    GLuint quadVao = 0, quadVertices = 0, quadIndices = 0;
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVertices);
    glGenBuffers(1, &quadIndices);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVertices);
    glEnableVertexAttribArray(0);
    // Stride 24 is a 12-byte position, an 8-byte UV and 4 colour bytes. The pointer remembers the
    // buffer's name, so refilling that buffer each frame needs no new set-up.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24, reinterpret_cast<void*>(20));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
    BillboardBuffer particles;
    // Each particle is a quad: 4 corners and 6 indices, two triangles sharing a diagonal.
    particles.vertices.reserve(kParticleSystems * kParticlesEach * 4);
    particles.indices.reserve(kParticleSystems * kParticlesEach * 6);

    GLuint uiVao = 0, uiVertices = 0, uiIndices = 0;
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVertices);
    glGenBuffers(1, &uiIndices);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 20, reinterpret_cast<void*>(16));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices);
    auto atlas = Texture::Solid(64, 64, 255, 255, 255, 255);
    GLuint atlasTexture = 0;
    glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas->pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    UiDrawList uiList;
    FillUiQuads(uiList, atlas.get());
    // One unit is one pixel, with the origin at the bottom left and Y going up.
    const Matrix4 screen = glm::ortho(0.0f, static_cast<float>(kWidth), 0.0f, static_cast<float>(kHeight), -1.0f, 1.0f);
    int drawCalls = 0;

    // Triangles that run clockwise on screen count as front faces; culling in the lit pass depends
    // on this.
    glFrontFace(GL_CW);
    for (auto _ : state) {
        drawCalls = 0;
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(matrices.size() * 64), matrices.data());

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glEnable(GL_DEPTH_TEST);
        // glClear obeys the depth mask, so writes must be on before the shadow map is cleared.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes stored depths slightly away from the light, more on steep slopes, so surfaces
        // don't shadow themselves. It is switched off again after this pass so the visible depths
        // are not shifted.
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(shadow.id);
        glUniformMatrix4fv(shadow.viewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        for (const Group& group : groups) {
            glBindVertexArray(group.mesh->vao);
            PointInstances(instances, group.first);
            glDrawElementsInstanced(GL_TRIANGLES, group.mesh->count, GL_UNSIGNED_INT, nullptr, group.count);
            ++drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);

        glBindFramebuffer(GL_FRAMEBUFFER, display->targetFramebuffer());
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.19f, 0.3f, 0.47f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_CULL_FACE);
        glUseProgram(lit.id);
        glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
        glUniform3fv(lit.cameraPosition, 1, glm::value_ptr(CameraPosition()));
        glUniform3fv(lit.lightDirection, 1, glm::value_ptr(lightDirection));
        glUniform3f(lit.lightColor, 1, 1, 1);
        glUniform3f(lit.ambient, 0.35f, 0.37f, 0.42f);
        // A texel is 1 / kShadowSize wide in texture coordinates, so the last value is three
        // quarters of a texel, about 0.00073, and follows the map's size.
        glUniform3f(lit.shadow, 0.75f, 1, 0.75f / kShadowSize);
        glUniform1f(lit.softShadow, 1);
        glUniform4f(lit.fogColor, 0.6f, 0.7f, 0.8f, 1);
        glUniform3f(lit.fog, 20, 80, 1);
        glUniform2f(lit.curve, 0, 0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        // Unit 0 must be active again here, because the UI pass binds its textures without
        // choosing a unit.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, white);
        for (const Group& group : groups) {
            const Color& c = kColors[group.material];
            glUniform4f(lit.color, c.r, c.g, c.b, c.a);
            glBindVertexArray(group.mesh->vao);
            PointInstances(instances, group.first);
            glDrawElementsInstanced(GL_TRIANGLES, group.mesh->count, GL_UNSIGNED_INT, nullptr, group.count);
            ++drawCalls;
        }

        // Particles: camera-facing quads rebuilt every frame, one draw per system.
        glEnable(GL_BLEND);
        // Additive blending gives the same sum in any order, so the particles need no sorting.
        // With depth writes off they are still hidden by solid objects but don't hide each other.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glUseProgram(billboard.id);
        glUniformMatrix4fv(billboard.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform4f(billboard.color, 1, 1, 1, 1);
        glUniform3f(billboard.fog, 20, 80, 1);
        glBindVertexArray(quadVao);
        for (int s = 0; s < kParticleSystems; ++s) {
            particles.Clear();
            for (int i = 0; i < kParticlesEach; ++i) {
                const Vector3 p = ParticlePosition(s, i);
                const Vector3 r = cameraRight * 0.15f, u = cameraUp * 0.15f;
                // Indices count from the quad's first corner. With 8 vertices already present, the
                // third quad gets 8, 9, 10 and 8, 10, 11.
                const auto base = static_cast<uint32_t>(particles.vertices.size());
                particles.vertices.push_back({p - r - u, {0, 0}, {255, 200, 80, 255}});
                particles.vertices.push_back({p + r - u, {1, 0}, {255, 200, 80, 255}});
                particles.vertices.push_back({p + r + u, {1, 1}, {255, 200, 80, 255}});
                particles.vertices.push_back({p - r + u, {0, 1}, {255, 200, 80, 255}});
                particles.indices.insert(particles.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            glBindBuffer(GL_ARRAY_BUFFER, quadVertices);
            // Respecifying the whole buffer lets the driver hand out new storage while an earlier
            // draw still reads the old contents. The index upload after it lands in quadIndices
            // through the bound VAO.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles.vertices.size() * 24), particles.vertices.data(),
                         GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles.indices.size() * 4),
                         particles.indices.data(), GL_STREAM_DRAW);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(particles.indices.size()), GL_UNSIGNED_INT, nullptr);
            ++drawCalls;
        }

        // UI quads on top.
        glDisable(GL_DEPTH_TEST);
        // Ordinary alpha blending replaces the additive mode. With the depth test off, later
        // commands cover earlier ones, so list order is drawing order.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(ui.id);
        glUniformMatrix4fv(ui.transform, 1, GL_FALSE, glm::value_ptr(screen));
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiList.vertices.size() * sizeof(UiVertex)),
                     uiList.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiList.indices.size() * 4), uiList.indices.data(),
                     GL_STREAM_DRAW);
        for (const UiDrawCommand& command : uiList.commands) {
            glBindTexture(GL_TEXTURE_2D, command.texture ? atlasTexture : white);
            // The last argument is a byte offset into the bound index buffer: firstIndex 6 becomes
            // byte 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(command.firstIndex) * 4));
            ++drawCalls;
        }
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        // Waits until the GPU is done, so the iteration's time includes the drawing and not just
        // the issuing of commands.
        glFinish();
    }
    // The counter restarts each frame, so this is one frame's total: two draws per group, one per
    // particle system and one per UI command.
    state.counters["drawCalls"] = drawCalls;
}
// Wall-clock time is used because waiting for the GPU may cost little CPU time.
BENCHMARK(BM_ShowcaseFrameRawGL)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brakmoor
