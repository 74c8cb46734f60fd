/*
 * Builds a separate mesh on each CreateMesh call from shared static arrays, which Initialize fills
 * on first use.
 */
#include "game/tools/mesh_creator.h"

#include "engine/render/mesh.h"

namespace brakmoor {

std::array<Vector3, 4> MeshCreator::meshVertices{};
std::array<uint32_t, 6> MeshCreator::meshTriangles{};
std::array<Vector3, 4> MeshCreator::meshNormals{};
std::array<Vector2, 4> MeshCreator::meshUV{};
// True means the arrays still wait to be filled; Initialize clears it.
bool MeshCreator::isInitialize = true;

void MeshCreator::Initialize() {
    if (!isInitialize) return;
    isInitialize = false;
    meshVertices = {Vector3(-5, 0, -5), Vector3(5, 0, -5), Vector3(-5, 0, 5), Vector3(5, 0, 5)};
    // Both triangles share the edge between corners 1 and 2 and wind the same way, so both face up
    // like the normals.
    meshTriangles = {0, 2, 1, 2, 3, 1};
    meshNormals.fill(Vector3(0, 1, 0));
    meshUV.fill(Vector2(0, 0));
}

std::shared_ptr<Mesh> MeshCreator::CreateMesh() {
    Initialize();
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(meshVertices);
    mesh->SetNormals(meshNormals);
    mesh->SetUVs(meshUV);
    mesh->SetTriangles(meshTriangles);
    return mesh;
}

}  // namespace brakmoor
