/*
 * GLSL ES 3.00 sources for meshes, shadow depth, outlines, billboards and UI, kept as string
 * constants that the preprocessor joins into single texts. A vertex stage passes data on through
 * its out variables, which the fragment stage must declare with the same names and types; the mesh
 * vertex stage fits both the lit and the unlit fragment stage. Bend and fog are macros pasted into
 * the shaders that need them, so the formulas cannot drift apart between programs. Attribute
 * locations and uniform names are the contract with the C++ side: a change here needs the same
 * change where buffers and uniforms are set.
 */
#include "engine/render/shader_sources.h"

namespace brakmoor::shaders {

// Shifts a world position sideways and down by the square of how far its z lies beyond the
// camera's. At 100 units ahead the factor is 100 * 100 * 0.001 = 10, so uCurve (0.5, 0.2) moves
// the point 5 along x and -2 along y. Points level with or behind the camera stay put because
// ahead is held at 0.
#define BRAKMOOR_BEND                                                                   \
    "uniform vec3 uCameraPosition;\n"                                                   \
    "uniform vec2 uCurve;\n"                                                            \
    "vec3 Bend(vec3 world) {\n"                                                         \
    "    float ahead = max(world.z - uCameraPosition.z, 0.0);\n"                        \
    "    return world + vec3(uCurve.x, -uCurve.y, 0.0) * (ahead * ahead * 0.001);\n"     \
    "}\n"

// The model matrix arrives as four column attributes, so each instance can have its own. The bend
// comes before the shadow coordinate, the distance and the projection, so all three describe the
// same displaced point. The normal is neither bent nor normalized here; the lit fragment stage
// normalizes it after interpolation.
const char* const kMeshVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec2 aUv;\n"
    "layout(location = 3) in vec4 aColor;\n"
    "layout(location = 4) in vec4 aModel0;\n"
    "layout(location = 5) in vec4 aModel1;\n"
    "layout(location = 6) in vec4 aModel2;\n"
    "layout(location = 7) in vec4 aModel3;\n"
    "uniform mat4 uViewProjection;\n"
    "uniform mat4 uShadowMatrix;\n" BRAKMOOR_BEND
    "out vec3 vNormal;\n"
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "out vec4 vShadow;\n"
    "out float vDistance;\n"
    "void main() {\n"
    "    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);\n"
    "    vec3 world = Bend((model * vec4(aPosition, 1.0)).xyz);\n"
    "    vNormal = mat3(model) * aNormal;\n"
    "    vUv = aUv;\n"
    "    vColor = aColor;\n"
    "    vShadow = uShadowMatrix * vec4(world, 1.0);\n"
    "    vDistance = length(world - uCameraPosition);\n"
    "    gl_Position = uViewProjection * vec4(world, 1.0);\n"
    "}\n";

// Needs vDistance declared before the point where it is pasted. With start 50 and end 150, a
// distance of 100 gives keep = 0.5, an even mix of fog and surface color. The floor on span avoids
// a division by zero when start equals end, and uFog.z = 0 returns the color untouched.
#define BRAKMOOR_FOG                                                          \
    "uniform vec4 uFogColor;\n"                                               \
    "uniform vec3 uFog;\n" /* start, end, on */                               \
    "vec3 Fog(vec3 color) {\n"                                                \
    "    float span = max(uFog.y - uFog.x, 1e-4);\n"                          \
    "    float keep = clamp((uFog.y - vDistance) / span, 0.0, 1.0);\n"        \
    "    return mix(color, mix(uFogColor.rgb, color, keep), uFog.z);\n"       \
    "}\n"

// Lit() returns 1 for fully lit and 0 for blocked, and treats points outside the map as lit. The
// soft path averages four diagonal taps, so one blocked tap of four gives 0.75. Strength then
// scales the effect: 0.6 in full shadow leaves 0.4 of the direct light, while ambient is never
// dimmed. Back faces flip the normal so both sides light correctly. Snow starts at a normal y of
// 0.35 and is full from 0.8, replacing the base color before lighting so that it is shaded too.
const char* const kLitFragment =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp sampler2DShadow;\n"
    "in vec3 vNormal;\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "in vec4 vShadow;\n"
    "in float vDistance;\n"
    "uniform vec4 uColor;\n"
    "uniform sampler2D uTexture;\n"
    "uniform vec3 uLightDirection;\n"  // the way the light travels
    "uniform vec3 uLightColor;\n"
    "uniform vec3 uAmbient;\n"
    "uniform sampler2DShadow uShadowMap;\n"
    "uniform vec3 uShadow;\n"  // strength, on, texel size
    "uniform float uSoftShadow;\n"
    "uniform float uSnow;\n" BRAKMOOR_FOG
    "out vec4 fragColor;\n"
    "float Lit() {\n"
    "    vec3 p = vShadow.xyz / vShadow.w;\n"
    "    if (uShadow.y < 0.5 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;\n"
    "    if (uSoftShadow < 0.5) return texture(uShadowMap, p);\n"
    "    float t = uShadow.z;\n"
    "    float sum = texture(uShadowMap, p + vec3(-t, -t, 0.0)) + texture(uShadowMap, p + vec3(t, -t, 0.0))\n"
    "              + texture(uShadowMap, p + vec3(-t, t, 0.0)) + texture(uShadowMap, p + vec3(t, t, 0.0));\n"
    "    return sum * 0.25;\n"
    "}\n"
    "void main() {\n"
    "    vec4 base = uColor * vColor * texture(uTexture, vUv);\n"
    "    vec3 n = normalize(vNormal);\n"
    "    if (!gl_FrontFacing) n = -n;\n"
    "    float facing = max(dot(n, -uLightDirection), 0.0);\n"
    "    float light = facing > 0.0 ? mix(1.0, Lit(), uShadow.x) : 1.0;\n"
    "    vec3 lighting = uAmbient + uLightColor * facing * light;\n"
    // Snow lies on what faces up: a world's palette covers its props without new meshes.
    "    float cover = clamp(uSnow, 0.0, 1.0) * smoothstep(0.35, 0.8, n.y);\n"
    "    vec3 color = mix(base.rgb, vec3(0.94, 0.97, 1.0), cover) * lighting;\n"
    "    fragColor = vec4(Fog(color), clamp(base.a, 0.0, 1.0));\n"
    "}\n";

// Takes the same inputs as the lit stage so it can link with kMeshVertex, but ignores the normal
// and shadow coordinate. Light, shadow and snow have no effect; fog still does.
const char* const kUnlitFragment =
    "#version 300 es\n"
    "precision highp float;\n"
    "in vec3 vNormal;\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "in vec4 vShadow;\n"
    "in float vDistance;\n"
    "uniform vec4 uColor;\n"
    "uniform sampler2D uTexture;\n" BRAKMOOR_FOG
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec4 base = uColor * vColor * texture(uTexture, vUv);\n"
    "    fragColor = vec4(Fog(base.rgb), clamp(base.a, 0.0, 1.0));\n"
    "}\n";

// Uses the same attribute locations as kMeshVertex for position and instance matrix. Its bend must
// get the same uCurve and uCameraPosition as the lit draw, not the light's position, or shadows
// would part from the meshes that cast them.
const char* const kShadowVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 4) in vec4 aModel0;\n"
    "layout(location = 5) in vec4 aModel1;\n"
    "layout(location = 6) in vec4 aModel2;\n"
    "layout(location = 7) in vec4 aModel3;\n"
    "uniform mat4 uViewProjection;\n" BRAKMOOR_BEND
    "void main() {\n"
    "    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);\n"
    "    gl_Position = uViewProjection * vec4(Bend((model * vec4(aPosition, 1.0)).xyz), 1.0);\n"
    "}\n";

// Empty because only depth is wanted, and that is written without any color output.
const char* const kShadowFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "void main() {}\n";

// Pushes each vertex out along its normal, normalized so model scale does not change the rim
// width. With uWidth 2 at distance 50 the push is 2 * 50 * 0.01 = 1 world unit; distances under 1
// count as 1, so the rim never vanishes up close. The bend comes last so the rim follows the bent
// mesh.
const char* const kOutlineVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 4) in vec4 aModel0;\n"
    "layout(location = 5) in vec4 aModel1;\n"
    "layout(location = 6) in vec4 aModel2;\n"
    "layout(location = 7) in vec4 aModel3;\n"
    "uniform mat4 uViewProjection;\n"
    "uniform float uWidth;\n" BRAKMOOR_BEND
    "void main() {\n"
    "    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);\n"
    "    vec3 world = (model * vec4(aPosition, 1.0)).xyz;\n"
    "    vec3 normal = normalize(mat3(model) * aNormal);\n"
    // Width grows with distance so the rim keeps its look on screen.
    "    float scale = uWidth * max(length(world - uCameraPosition), 1.0) * 0.01;\n"
    "    gl_Position = uViewProjection * vec4(Bend(world + normal * scale), 1.0);\n"
    "}\n";

// No fog here, so an outline keeps its full color at any distance.
const char* const kOutlineFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "uniform vec4 uColor;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = uColor; }\n";

// Positions are already in world space, so there is no model matrix. UV and color sit at locations
// 1 and 2, unlike the mesh layout, so the two vertex formats are not interchangeable. The bend
// keeps effects in place beside bent meshes.
const char* const kBillboardVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 1) in vec2 aUv;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "uniform mat4 uViewProjection;\n" BRAKMOOR_BEND
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "out float vDistance;\n"
    "void main() {\n"
    "    vec3 world = Bend(aPosition);\n"
    "    vUv = aUv;\n"
    "    vColor = aColor;\n"
    "    vDistance = length(world - uCameraPosition);\n"
    "    gl_Position = uViewProjection * vec4(world, 1.0);\n"
    "}\n";

const char* const kBillboardFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "in float vDistance;\n"
    "uniform vec4 uColor;\n"
    "uniform sampler2D uTexture;\n" BRAKMOOR_FOG
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec4 base = uColor * vColor * texture(uTexture, vUv);\n"
    "    fragColor = vec4(Fog(base.rgb), clamp(base.a, 0.0, 1.0));\n"
    "}\n";

// uTransform takes flat positions at z = 0 straight to clip space, so one program can serve screen
// and world UI depending on the matrix. Neither bend nor fog applies.
const char* const kUiVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec2 aPosition;\n"
    "layout(location = 1) in vec2 aUv;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "uniform mat4 uTransform;\n"
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "void main() {\n"
    "    vUv = aUv;\n"
    "    vColor = aColor;\n"
    "    gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);\n"
    "}\n";

// A white texel leaves the vertex color unchanged, so plain shapes can share this program with
// textured ones.
const char* const kUiFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "uniform sampler2D uTexture;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vColor * texture(uTexture, vUv); }\n";

}  // namespace brakmoor::shaders
