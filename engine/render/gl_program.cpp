/*
 * Turns a vertex and a fragment source into one linked GL program and stores the locations of the
 * uniforms it looks up by name. Build passes both sources through Compile, links the results,
 * queries the locations and ties the samplers to fixed texture units; Destroy releases the
 * program. All of it needs a current GL context, and a successful Build leaves no program in use.
 */
#include "engine/render/gl_program.h"

#include <vector>

namespace brakmoor {
namespace {

GLuint Compile(GLenum stage, const char* source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero. With no log it is 0, and the one zeroed char
    // still gives a valid empty string.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

bool GlProgram::Build(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        // No program holds the vertex shader yet, so it would leak here.
        glDeleteShader(vs);
        return false;
    }
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Attached shaders are merely flagged for deletion; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(id, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
        Destroy();
        return false;
    }
    viewProjection = glGetUniformLocation(id, "uViewProjection");
    shadowMatrix = glGetUniformLocation(id, "uShadowMatrix");
    cameraPosition = glGetUniformLocation(id, "uCameraPosition");
    curve = glGetUniformLocation(id, "uCurve");
    color = glGetUniformLocation(id, "uColor");
    texture = glGetUniformLocation(id, "uTexture");
    lightDirection = glGetUniformLocation(id, "uLightDirection");
    lightColor = glGetUniformLocation(id, "uLightColor");
    ambient = glGetUniformLocation(id, "uAmbient");
    shadowMap = glGetUniformLocation(id, "uShadowMap");
    shadow = glGetUniformLocation(id, "uShadow");
    softShadow = glGetUniformLocation(id, "uSoftShadow");
    fogColor = glGetUniformLocation(id, "uFogColor");
    fog = glGetUniformLocation(id, "uFog");
    width = glGetUniformLocation(id, "uWidth");
    transform = glGetUniformLocation(id, "uTransform");
    snow = glGetUniformLocation(id, "uSnow");
    glUseProgram(id);
    // Sampler units are stored in the program, so setting them once is enough, but glUniform1i
    // writes to the program in use.
    if (texture >= 0) glUniform1i(texture, 0);
    if (shadowMap >= 0) glUniform1i(shadowMap, 1);
    glUseProgram(0);
    return true;
}

void GlProgram::Destroy() {
    if (id) glDeleteProgram(id);
    // Clearing the id makes a second Destroy do nothing.
    id = 0;
}

}  // namespace brakmoor
