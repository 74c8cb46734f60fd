// Mesh files: any text is refused with reasons or gives a mesh that the renderer can
// upload as it is: whole triangles indexing existing vertices, one normal, uv and colour
// per vertex, finite positions.
#include "engine/render/mesh_file.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_mesh_file: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    auto mesh = brakmoor::MeshFile::Parse(text, "meshes/fuzz.json", errors);
    if (!mesh) {
        Require(!errors.empty(), "refused without a reason");
        return 0;
    }
    Require(errors.empty(), "a mesh and errors at once");
    const size_t count = mesh->vertices().size();
    Require(count > 0, "an empty mesh");
    Require(mesh->normals().size() == count && mesh->uv().size() == count && mesh->colors().size() == count,
            "per-vertex data of another length");
    Require(mesh->triangles().size() % 3 == 0, "a partial triangle");
    for (uint32_t index : mesh->triangles()) Require(index < count, "index past the vertices");
    for (const auto& v : mesh->vertices()) Require(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z), "a vertex not finite");
    return 0;
}
