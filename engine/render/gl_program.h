#pragma once
// A linked GLSL program and the uniform locations the renderer sets (-1 when the
// program has no such uniform; GL ignores those).

#include "engine/render/gl.h"

#include <string>

namespace brakmoor {

struct GlProgram {
    GLuint id = 0;
    GLint viewProjection = -1, shadowMatrix = -1, cameraPosition = -1, curve = -1;
    GLint color = -1, texture = -1, lightDirection = -1, lightColor = -1, ambient = -1;
    GLint shadowMap = -1, shadow = -1, softShadow = -1, fogColor = -1, fog = -1;
    GLint width = -1, transform = -1, snow = -1;

    // Compiles and links; false with error set (the info logs) when GL refuses.
    bool Build(const char* vertex, const char* fragment, std::string& error);
    void Destroy();
};

}  // namespace brakmoor
