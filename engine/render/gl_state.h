#pragma once
// GL set-up the renderer shares with anything else that draws its way (the benchmarks'
// hand-written floor): the vertex layouts of its buffers, a material's blend and faces,
// the shadow map target and the state its depth draws start from, the UI's draw state.
// Each expects the GL context current and the buffer or array named bound.

#include "engine/core/math.h"
#include "engine/render/gl.h"
#include "engine/render/gl_program.h"
#include "engine/render/material.h"

namespace brakmoor {

struct UiDrawCommand;

// The mesh vertex as uploaded: position, normal, uv, colour in bytes.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
static_assert(sizeof(PackedVertex) == 36);

constexpr GLsizeiptr kInstanceMatrixBytes = sizeof(float) * 16;

// Attributes 0-3 from the bound array buffer of PackedVertex.
void PointMeshVertices();
// Attributes 4-7 (one model matrix an instance) from `buffer`, starting `offset` bytes in;
// `enable` also switches them on, advancing once an instance, when a vertex array is made.
void PointInstanceMatrices(GLuint buffer, GLintptr offset, bool enable = false);
// Attributes 0-2 from the bound array buffer of BillboardVertex, and of UiVertex.
void PointBillboardVertices();
void PointUiVertices();
// A vertex array over a new vertex and index buffer pair, laid out by `pointVertices`;
// left bound with both buffers.
void MakeStreamingArray(GLuint& vao, GLuint& vertices, GLuint& indices, void (*pointVertices)());

// Blending and depth writes of a blend mode.
void SetBlendState(BlendMode mode);
// Back faces culled unless the material is double-sided.
void SetFaceCulling(bool doubleSided);

// A depth texture of `size` a side and its framebuffer; `compare` makes it a shadow map
// (filtered depth comparisons for the lit shader's lookups). False when not complete.
bool MakeDepthTarget(int size, bool compare, GLuint& texture, GLuint& framebuffer);
// The bound shadow framebuffer ready for casters: depth only, faces both ways, pushed
// back a little against acne; cleared unless it already holds kept depth.
void BeginShadowMapDraws(const GlProgram& program, const Matrix4& lightViewProjection, const Vector3& bendOrigin,
                         int size, bool clear);

// The UI program over a list: no culling or depth writes; depth-tested in the world only.
void BeginUiDraws(const GlProgram& program, const Matrix4& transform, bool worldSpace);
// One UI command's clip (on screen) and blend.
void SetUiCommandState(const UiDrawCommand& command, bool worldSpace);

}  // namespace brakmoor
