/*
 * Holds mesh geometry as parallel arrays with a triangle index list, and builds the primitive
 * shapes. The shapes are put together in Builder, which fixes the winding and then hands its
 * arrays to the Mesh setters. Those setters keep two rules the GPU upload relies on: an optional
 * array is either empty or as long as the vertices, and no index points past the last vertex.
 * Changes to the geometry end in Changed(), which lets an uploaded copy be seen as out of date.
 */
#include "engine/render/mesh.h"

#include "engine/data/asset.h"
#include "engine/data/json.h"
#include "engine/render/mesh_file.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brakmoor {
namespace {

// Builds primitives without caring about winding, then turns every triangle so that
// its (b - a) x (c - a) points along its vertices' normals: that is the front.
class Builder {
public:
    // Returns the new vertex's index. Equal positions are not merged, which lets faces that meet
    // at an edge keep their own normals and uvs.
    uint32_t Vertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
        vertices.push_back(position);
        normals.push_back(normal);
        uvs.push_back(uv);
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    // Compares the winding's direction with the summed normals and swaps two corners if they
    // disagree. For (0,0,0), (1,0,0), (0,1,0) with normals along -z, the cross product is (0,0,1)
    // and the dot product is -3, so b and c change places.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vector3 facing = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        const Vector3 normal = normals[a] + normals[b] + normals[c];
        if (glm::dot(facing, normal) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // The corners must go round the edge in order, either way; the split runs along the diagonal
    // from a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat face: corner, two edge vectors, normal.
    void Face(const Vector3& corner, const Vector3& u, const Vector3& v, const Vector3& normal) {
        const uint32_t a = Vertex(corner, normal, {0, 0});
        const uint32_t b = Vertex(corner + u, normal, {1, 0});
        const uint32_t c = Vertex(corner + u + v, normal, {1, 1});
        const uint32_t d = Vertex(corner + v, normal, {0, 1});
        Quad(a, b, c, d);
    }
    // Rings of a surface of revolution about y: profile points (radius, height, normal
    // in the r-y plane), joined ring to ring.
    void Revolve(const std::vector<Vector3>& profile, const std::vector<Vector2>& profileNormals, int segments) {
        // Vertices may have been added already, so ring indices are counted from here.
        const uint32_t first = static_cast<uint32_t>(vertices.size());
        // The seam has two vertices at the same place, one with u = 0 and one with u = 1; sharing
        // one would squeeze the whole texture backwards into the last segment.
        const int columns = segments + 1;
        for (size_t ring = 0; ring < profile.size(); ++ring) {
            for (int s = 0; s <= segments; ++s) {
                const float angle = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * Math::Pi;
                const float cosine = std::cos(angle), sine = std::sin(angle);
                const Vector3& p = profile[ring];
                const Vector2& n = profileNormals[ring];
                // The profile's third number is the texture's v, not part of the position.
                Vertex({p.x * cosine, p.y, p.x * sine}, Math::Normalized({n.x * cosine, n.y, n.x * sine}),
                       {static_cast<float>(s) / static_cast<float>(segments), p.z});
            }
        }
        for (size_t ring = 0; ring + 1 < profile.size(); ++ring) {
            for (int s = 0; s < segments; ++s) {
                // With 8 segments there are 9 columns, so ring 1, segment 2 gives a = 11, b = 12,
                // c = 21 and d = 20, all counted from first.
                const uint32_t a = first + static_cast<uint32_t>(ring * columns + s);
                const uint32_t b = a + 1;
                const uint32_t c = a + static_cast<uint32_t>(columns) + 1;
                const uint32_t d = a + static_cast<uint32_t>(columns);
                // Degenerate triangles at the poles are skipped.
                if (profile[ring].x > 1e-6f) Triangle(a, b, c);
                // The upper pole's radius comes from the sine of a rounded Pi and is not exactly
                // zero, which is why the test uses a small threshold.
                if (profile[ring + 1].x > 1e-6f) Triangle(a, c, d);
            }
        }
    }
    // A fan around a centre vertex. The first pass only places a rim vertex, and the last repeats
    // that position to close the circle. The rim has its own vertices with the flat normal, so the
    // edge against a cylinder's side stays sharp.
    void Disc(float y, float radius, const Vector3& normal, int segments) {
        const uint32_t center = Vertex({0, y, 0}, normal, {0.5f, 0.5f});
        uint32_t previous = 0;
        for (int s = 0; s <= segments; ++s) {
            const float angle = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * Math::Pi;
            const Vector3 p{radius * std::cos(angle), y, radius * std::sin(angle)};
            const uint32_t current = Vertex(p, normal, {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
            if (s > 0) Triangle(center, previous, current);
            previous = current;
        }
    }
    std::shared_ptr<Mesh> Finish(const std::string& name) {
        auto mesh = std::make_shared<Mesh>();
        // Vertices go first: the other setters check against the vertex count and would turn their
        // data away on a still empty mesh.
        mesh->SetVertices(vertices);
        mesh->SetNormals(normals);
        mesh->SetUVs(uvs);
        mesh->SetTriangles(indices);
        mesh->SetName(name);
        return mesh;
    }

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;
};

// Registers the loader as a side effect of static initialisation, so that assets of type Mesh
// resolve through Mesh::Load.
[[maybe_unused]] const bool registered = [] {
    AssetLibrary::RegisterLoader<Mesh>(
        [](const std::string& path, std::string& error) { return Mesh::Load(path, error); });
    return true;
}();

}  // namespace

// Frees the GPU copy and, with it, the owner's pointer to this mesh, which would otherwise dangle.
Mesh::~Mesh() {
    if (gpuOwner_) gpuOwner_->ReleaseMesh(*this);
}

// Builds a new mesh on each call. Names must match exactly, and null means the name is no
// primitive, which Load takes as a cue to try a file.
std::shared_ptr<Mesh> Mesh::Primitive(const std::string& name) {
    if (name == "box" || name == "cube") return Box();
    if (name == "sphere") return Sphere();
    if (name == "capsule") return Capsule();
    if (name == "cylinder") return Cylinder();
    if (name == "plane") return Plane();
    if (name == "quad") return Quad();
    return nullptr;
}

// Same size and place as the full shape with fewer triangles: the sphere here has 6 rings of 9
// vertices and 64 triangles. Boxes and quads have nothing to spare and come back as Primitive
// makes them.
std::shared_ptr<Mesh> Mesh::CoarsePrimitive(const std::string& name) {
    if (name == "sphere") return Sphere(8, 5);
    if (name == "capsule") return Capsule(8, 2);
    if (name == "cylinder") return Cylinder(8);
    if (name == "plane") return Plane(1);
    return Primitive(name);
}

// Leaves the version alone, since this mesh's own vertices are unchanged and need no new upload.
void Mesh::SetCoarse(std::shared_ptr<Mesh> coarse, float beyond) {
    coarse_ = std::move(coarse);
    coarseBeyond_ = beyond;
}

// A unit cube about the origin. Its six faces have four vertices each, 24 rather than 8, so the
// normals stay flat at the edges.
std::shared_ptr<Mesh> Mesh::Box() {
    Builder b;
    const float h = 0.5f;
    b.Face({h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
    b.Face({-h, -h, h}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0});
    b.Face({-h, h, -h}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    b.Face({-h, -h, h}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0});
    b.Face({h, -h, h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    b.Face({-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    return b.Finish("box");
}

// Radius 0.5, with rings running from the bottom pole to the top. At least two are needed: with
// one, both rings would be poles and no triangle would be left.
std::shared_ptr<Mesh> Mesh::Sphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<Vector3> profile;
    std::vector<Vector2> normals;
    for (int r = 0; r <= rings; ++r) {
        const float angle = static_cast<float>(r) / static_cast<float>(rings) * Math::Pi;
        const float radius = std::sin(angle) * 0.5f;
        const float y = -std::cos(angle) * 0.5f;
        profile.push_back({radius, y, static_cast<float>(r) / static_cast<float>(rings)});
        normals.push_back({std::sin(angle), -std::cos(angle)});
    }
    Builder b;
    b.Revolve(profile, normals, segments);
    return b.Finish("sphere");
}

std::shared_ptr<Mesh> Mesh::Capsule(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<Vector3> profile;
    std::vector<Vector2> normals;
    // Bottom cap, then the top cap: the band between them is the straight side.
    for (int half = 0; half < 2; ++half) {
        for (int r = 0; r <= rings; ++r) {
            // The bottom half sweeps from 0 to a quarter turn and the top half from there to a
            // half turn. Both reach radius 0.5 where they meet the side, at y = -0.5 and y = 0.5,
            // so Revolve joins them into a straight wall and the whole is 2 units tall.
            const float angle = (static_cast<float>(r) / static_cast<float>(rings) + static_cast<float>(half)) *
                                Math::Pi * 0.5f;
            const float radius = std::sin(angle) * 0.5f;
            const float y = -std::cos(angle) * 0.5f + (half == 0 ? -0.5f : 0.5f);
            // v follows height, not the ring number, so the texture is not stretched along the
            // wall, which takes v from 0.25 to 0.75.
            profile.push_back({radius, y, (y + 1.0f) * 0.5f});
            normals.push_back({std::sin(angle), -std::cos(angle)});
        }
    }
    Builder b;
    b.Revolve(profile, normals, segments);
    return b.Finish("capsule");
}

// Two units tall with radius 0.5. The side's normals have no vertical part, and the caps are
// separate discs.
std::shared_ptr<Mesh> Mesh::Cylinder(int segments) {
    segments = std::max(segments, 3);
    Builder b;
    b.Revolve({{0.5f, -1.0f, 0.0f}, {0.5f, 1.0f, 1.0f}}, {{1, 0}, {1, 0}}, segments);
    b.Disc(1.0f, 0.5f, {0, 1, 0}, segments);
    b.Disc(-1.0f, 0.5f, {0, -1, 0}, segments);
    return b.Finish("cylinder");
}

// A 10 by 10 square facing up, centred on the origin. Two divisions give a step of 5, 9 vertices
// and 8 triangles; the uvs span 0..1 once over the whole square.
std::shared_ptr<Mesh> Mesh::Plane(int divisions) {
    divisions = std::max(divisions, 1);
    Builder b;
    const float step = 10.0f / static_cast<float>(divisions);
    for (int z = 0; z <= divisions; ++z) {
        for (int x = 0; x <= divisions; ++x) {
            b.Vertex({-5.0f + step * static_cast<float>(x), 0, -5.0f + step * static_cast<float>(z)}, {0, 1, 0},
                     {static_cast<float>(x) / static_cast<float>(divisions),
                      static_cast<float>(z) / static_cast<float>(divisions)});
        }
    }
    const uint32_t columns = static_cast<uint32_t>(divisions) + 1;
    for (uint32_t z = 0; z < static_cast<uint32_t>(divisions); ++z) {
        for (uint32_t x = 0; x < static_cast<uint32_t>(divisions); ++x) {
            const uint32_t a = z * columns + x;
            b.Quad(a, a + 1, a + columns + 1, a + columns);
        }
    }
    return b.Finish("plane");
}

// A unit square in the xy plane whose front faces -z. The corners are given in the opposite
// winding, and Builder turns the triangles round.
std::shared_ptr<Mesh> Mesh::Quad() {
    Builder b;
    b.Face({-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    return b.Finish("quad");
}

// Primitive names are tried before the file system, so they need no extension; anything else must
// end in ".json".
std::shared_ptr<Mesh> Mesh::Load(const std::string& path, std::string& error) {
    if (auto primitive = Primitive(path)) return primitive;
    if (!path.ends_with(".json")) {
        error = "not a primitive (box, sphere, capsule, cylinder, plane, quad) nor a mesh file";
        return nullptr;
    }
    return MeshFile::Load(path, error);
}

void Mesh::SetVertices(std::span<const Vector3> vertices) {
    vertices_.assign(vertices.begin(), vertices.end());
    // Arrays of another length no longer match vertex for vertex and are dropped; with an
    // unchanged count they stay, so moving vertices keeps normals and uvs. After changing the
    // count, set these arrays again.
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (uv_.size() != vertices_.size()) uv_.clear();
    if (colors_.size() != vertices_.size()) colors_.clear();
    // One index out of range drops the whole list, as the triangles were made for other vertices.
    // Going from 4 vertices to 3 loses a quad's triangles.
    for (uint32_t index : indices_) {
        if (index >= vertices_.size()) {
            indices_.clear();
            break;
        }
    }
    RecalculateBounds();
    Changed();
}

// A wrong length is ignored without a report and the old normals stay. An empty span therefore
// does not remove them from a mesh that has vertices.
void Mesh::SetNormals(std::span<const Vector3> normals) {
    if (normals.size() != vertices_.size()) return;
    normals_.assign(normals.begin(), normals.end());
    Changed();
}

void Mesh::SetUVs(std::span<const Vector2> uv) {
    if (uv.size() != vertices_.size()) return;
    uv_.assign(uv.begin(), uv.end());
    Changed();
}

void Mesh::SetColors(std::span<const Color> colors) {
    if (colors.size() != vertices_.size()) return;
    colors_.assign(colors.begin(), colors.end());
    Changed();
}

// Checks the whole list before storing any of it, so on false the old triangles are intact. Set
// the vertices first: with 4 of them, index 4 is already refused.
bool Mesh::SetTriangles(std::span<const uint32_t> indices) {
    if (indices.size() % 3 != 0) return false;
    for (uint32_t index : indices) {
        if (index >= vertices_.size()) return false;
    }
    indices_.assign(indices.begin(), indices.end());
    Changed();
    return true;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    indices_.clear();
    bounds_ = {};
    Changed();
}

// Sums the face directions at each vertex and normalises at the end. The cross product's length is
// twice the triangle's area, so large faces weigh more. Triangles that share a vertex are smoothed
// together; a hard edge needs separate vertices.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(vertices_.size(), Vector3(0.0f));
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const Vector3& a = vertices_[indices_[i]];
        const Vector3 facing = glm::cross(vertices_[indices_[i + 1]] - a, vertices_[indices_[i + 2]] - a);
        for (size_t k = 0; k < 3; ++k) sums[indices_[i + k]] += facing;
    }
    for (Vector3& n : sums) n = Math::Normalized(n);
    normals_ = std::move(sums);
    Changed();
}

// Does not move the version itself; its callers here do that afterwards. Extents are half sizes: x
// from 1 to 5 gives centre 3 and extent 2.
void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from an inverted box so the first vertex sets both ends. lowest() is needed because
    // min() is the smallest positive float, which would be wrong for meshes wholly below zero.
    Vector3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const Vector3& v : vertices_) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    bounds_.center = (low + high) * 0.5f;
    bounds_.extents = (high - low) * 0.5f;
}

// Bakes a transformed, tinted copy of the other mesh onto the end of this one. Arrays that this
// mesh lacks are first filled with defaults for its existing vertices, so that the values added
// next line up with their vertices.
void Mesh::Append(const Mesh& other, const Matrix4& transform, const Color& color) {
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    const bool hadColors = !colors_.empty() || base == 0;
    if (!hadColors) colors_.assign(base, Color::White());
    if (normals_.size() != base) normals_.assign(base, Vector3(0, 1, 0));
    if (uv_.size() != base) uv_.assign(base, Vector2(0.0f));
    // The inverse transpose keeps normals at right angles to surfaces under uneven scale: doubling
    // x turns (1, 1, 0) into (0.5, 1, 0) before normalising. The transform must be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (int i = 0; i < other.vertexCount(); ++i) {
        const size_t at = static_cast<size_t>(i);
        vertices_.push_back(Vector3(transform * Vector4(other.vertices_[at], 1.0f)));
        normals_.push_back(other.normals_.empty() ? Vector3(0, 1, 0) : Math::Normalized(normalMatrix * other.normals_[at]));
        uv_.push_back(other.uv_.empty() ? Vector2(0.0f) : other.uv_[at]);
        // The tint multiplies the other mesh's own colours, so a channel of 0.5 tinted by 0.5 ends
        // as 0.25.
        const Color tint = other.colors_.empty() ? Color::White() : other.colors_[at];
        colors_.push_back({tint.r * color.r, tint.g * color.g, tint.b * color.b, tint.a * color.a});
    }
    // A mirroring transform turns faces inside out; swap two corners to keep the front.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    for (size_t i = 0; i + 2 < other.indices_.size(); i += 3) {
        // The other mesh counts from 0, so its indices are moved past the vertices already here:
        // with base 24, index 3 becomes 27.
        indices_.push_back(base + other.indices_[i]);
        indices_.push_back(base + other.indices_[mirrored ? i + 2 : i + 1]);
        indices_.push_back(base + other.indices_[mirrored ? i + 1 : i + 2]);
    }
    RecalculateBounds();
    Changed();
}

// Bookkeeping for the GPU owner, callable on a const mesh because the geometry does not change. A
// null owner with handle 0 means there is no copy.
void Mesh::SetGpuCopy(MeshGpuOwner* owner, uint32_t handle, uint32_t version) const {
    gpuOwner_ = owner;
    gpuHandle_ = handle;
    gpuVersion_ = version;
}

}  // namespace brakmoor
