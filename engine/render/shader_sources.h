#pragma once
// GLSL ES 3.00 sources of the renderer's programs.

namespace brakmoor::shaders {

// Meshes: lit (directional light, shadow map, ambient, fog) and unlit; both bend with
// the curved world and take per-instance model matrices.
extern const char* const kMeshVertex;
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;
// Depth only, into the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Inverted hull outline of highlighted meshes.
extern const char* const kOutlineVertex;
extern const char* const kOutlineFragment;
// Camera-facing quads and ribbons built on the CPU (particles, trails), world space.
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
// UI triangles: 2D points through a matrix.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace brakmoor::shaders
