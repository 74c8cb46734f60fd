/*
 * Sets the GL state that draws depend on: vertex layouts, blending, face culling, the depth-map
 * target, and the set-up for shadow and UI passes. The layout functions write into whichever
 * vertex array and array buffer are bound, so callers bind those first, as MakeStreamingArray
 * does. For UI, BeginUiDraws sets what a whole batch shares, then SetUiCommandState adjusts clip
 * and blend per command. Nothing restores the earlier state, so later passes must set what they
 * need.
 */
#include "engine/render/gl_state.h"

#include "engine/render/billboard_buffer.h"
#include "engine/render/ui_draw_list.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>

namespace brakmoor {
namespace {

// With an array buffer bound, GL reads the pointer argument as a byte offset into that buffer.
void* At(size_t offset) { return reinterpret_cast<void*>(offset); }

}  // namespace

void PointMeshVertices() {
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, At(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, At(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, At(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(3);
    // Normalised bytes reach the shader as 0 to 1, so 255 arrives as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, At(offsetof(PackedVertex, color)));
}

// A mat4 attribute takes four locations, here 4 to 7, one column of 16 bytes apiece: with offset
// 128, column 2 starts at 128 + 32 = 160. Moving the offset selects where the instances start.
// Pass enable as false when the bound vertex array already has these arrays enabled and their
// divisors set, as it remembers both.
void PointInstanceMatrices(GLuint buffer, GLintptr offset, bool enable) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint column = 0; column < 4; ++column) {
        if (enable) glEnableVertexAttribArray(4 + column);
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(kInstanceMatrixBytes),
                              At(static_cast<size_t>(offset) + sizeof(float) * 4 * column));
        // Divisor 1 advances the matrix once per instance instead of once per vertex.
        if (enable) glVertexAttribDivisor(4 + column, 1);
    }
}

void PointBillboardVertices() {
    const GLsizei stride = sizeof(BillboardVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, At(offsetof(BillboardVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, At(offsetof(BillboardVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, At(offsetof(BillboardVertex, color)));
}

void PointUiVertices() {
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    // Two floats are read from x onwards, so the field after x must stay its partner; the same
    // holds for u, and for the four bytes from r.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, At(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, At(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, At(offsetof(UiVertex, r)));
}

void MakeStreamingArray(GLuint& vao, GLuint& vertices, GLuint& indices, void (*pointVertices)()) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vertices);
    glGenBuffers(1, &indices);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    pointVertices();
    // The element buffer binding belongs to the vertex array, so it must be made while vao is
    // bound. The array stays bound on return.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
}

void SetBlendState(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 +
            // 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Blended surfaces leave depth alone, so they do not hide what is drawn behind them
            // later.
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds light to the colour and keeps the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
}

void SetFaceCulling(bool doubleSided) {
    if (doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
}

bool MakeDepthTarget(int size, bool compare, GLuint& texture, GLuint& framebuffer) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // In compare mode, linear filtering blends the results of the depth tests, which softens
    // shadow edges. Without it, ES 3.0 does not allow linear filtering of this depth format, and
    // the texture would count as incomplete.
    const GLint filter = compare ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (compare) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // The new framebuffer stays bound, and texture and framebuffer are filled in even when the
    // result is false.
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void BeginShadowMapDraws(const GlProgram& program, const Matrix4& lightViewProjection, const Vector3& bendOrigin,
                         int size, bool clear) {
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // glClear obeys the depth mask and the scissor box, so both must be set before the clear or
    // old depths could survive.
    glDepthMask(GL_TRUE);
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more on steep slopes, so that lit surfaces do not
    // shadow themselves.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(program.id);
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glUniform3fv(program.cameraPosition, 1, glm::value_ptr(bendOrigin));
}

void BeginUiDraws(const GlProgram& program, const Matrix4& transform, bool worldSpace) {
    glUseProgram(program.id);
    glUniformMatrix4fv(program.transform, 1, GL_FALSE, glm::value_ptr(transform));
    glDisable(GL_CULL_FACE);
    // UI never writes depth; in world space it is still tested, so nearer geometry can cover it.
    glDepthMask(GL_FALSE);
    if (worldSpace) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
}

void SetUiCommandState(const UiDrawCommand& command, bool worldSpace) {
    if (!worldSpace && command.clipEnabled) {
        glEnable(GL_SCISSOR_TEST);
        // A negative size is a GL error that would leave the previous box in force; clamped to 0,
        // it clips everything away.
        glScissor(command.clip.x, command.clip.y, std::max(command.clip.width, 0), std::max(command.clip.height, 0));
    } else if (!worldSpace) {
        glDisable(GL_SCISSOR_TEST);
    }
    if (command.blend) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

}  // namespace brakmoor
