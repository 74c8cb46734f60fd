// Meshes: primitives face outwards with unit normals and usual sizes, run-time meshes
// keep only consistent data, mesh files compose primitives and report their errors.

#include "engine/render/mesh.h"
#include "engine/render/mesh_file.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brakmoor {
namespace {

// Full width, height and depth, so a flat shape has a zero: height for the plane, depth for the
// quad. The name also becomes the test's suffix.
struct PrimitiveCase {
    const char* name;
    Vector3 size;  // of the bounding box
};

class Primitive : public ::testing::TestWithParam<PrimitiveCase> {};

// Every three entries of triangles() index the corners of one triangle, whose geometric normal has
// to lie on the same side as the normals stored at those corners. The counts are asserted first
// because the loop indexes normals with vertex numbers.
TEST_P(Primitive, FacesPointOutwardWithUnitNormals) {
    auto mesh = Mesh::Primitive(GetParam().name);
    ASSERT_NE(mesh, nullptr);
    ASSERT_FALSE(mesh->triangles().empty());
    ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
    ASSERT_EQ(mesh->uv().size(), mesh->vertices().size());
    for (const Vector3& n : mesh->normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    const auto& v = mesh->vertices();
    const auto& t = mesh->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        // Corner order decides the sign: for a = (0,0,0), b = (0,0,1), c = (1,0,0) the product is
        // (0,1,0), and swapping b and c turns it to (0,-1,0). A triangle without area gives zero
        // and fails the strict comparison too.
        const Vector3 facing = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // The sum is not divided by three, since only the sign of the dot product counts.
        const Vector3 normal = mesh->normals()[t[i]] + mesh->normals()[t[i + 1]] + mesh->normals()[t[i + 2]];
        // The renderer's front face: (b - a) x (c - a) along the surface normal.
        EXPECT_GT(glm::dot(facing, normal), 0.0f) << "triangle " << i / 3;
    }
}

TEST_P(Primitive, HasTheUsualSize) {
    auto mesh = Mesh::Primitive(GetParam().name);
    const Bounds& bounds = mesh->bounds();
    EXPECT_NEAR(bounds.extents.x * 2, GetParam().size.x, 1e-3f);
    EXPECT_NEAR(bounds.extents.y * 2, GetParam().size.y, 1e-3f);
    EXPECT_NEAR(bounds.extents.z * 2, GetParam().size.z, 1e-3f);
    EXPECT_NEAR(glm::length(bounds.center), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Primitive,
                         ::testing::Values(PrimitiveCase{"box", {1, 1, 1}}, PrimitiveCase{"sphere", {1, 1, 1}},
                                           PrimitiveCase{"capsule", {1, 2, 1}}, PrimitiveCase{"cylinder", {1, 2, 1}},
                                           PrimitiveCase{"plane", {10, 0, 10}}, PrimitiveCase{"quad", {1, 1, 0}}),
                         [](const ::testing::TestParamInfo<PrimitiveCase>& param) { return std::string(param.param.name); });

TEST(Mesh, UnknownPrimitiveIsNull) { EXPECT_EQ(Mesh::Primitive("teapot"), nullptr); }

TEST(Mesh, RunTimeMeshKeepsItsVerticesReadable) {
    // A flat square of side 10, as a level tool builds it.
    Mesh mesh;
    const Vector3 corners[] = {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
    mesh.SetVertices(corners);
    // Both triangles wind upwards: for 0, 2, 1 the edges are (0,0,10) and (10,0,0), whose cross
    // product is (0,100,0). The recalculated normals below point to +y because of this order.
    const uint32_t triangles[] = {0, 2, 1, 2, 3, 1};
    ASSERT_TRUE(mesh.SetTriangles(triangles));
    const Vector3 up[] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    mesh.SetNormals(up);
    ASSERT_EQ(mesh.vertices().size(), 4u);
    EXPECT_EQ(mesh.vertices()[3], Vector3(5, 0, 5));
    EXPECT_EQ(mesh.normals()[0], Vector3(0, 1, 0));
    EXPECT_NEAR(mesh.bounds().extents.x, 5.0f, 1e-6f);
    // Read after the setters have run, so that the rise seen below can only come from
    // RecalculateNormals.
    const uint32_t before = mesh.version();
    mesh.RecalculateNormals();
    EXPECT_GT(mesh.version(), before);
    EXPECT_NEAR(mesh.normals()[1].y, 1.0f, 1e-5f) << "wound to face up";
}

TEST(Mesh, RefusesTrianglesThatDoNotFit) {
    Mesh mesh;
    const Vector3 three[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.SetVertices(three);
    // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
    const uint32_t outOfRange[] = {0, 1, 3};
    EXPECT_FALSE(mesh.SetTriangles(outOfRange));
    const uint32_t notTriangles[] = {0, 1};
    EXPECT_FALSE(mesh.SetTriangles(notTriangles));
    EXPECT_TRUE(mesh.triangles().empty());
    // One normal for three vertices. The test gets no result from SetNormals, so the refusal shows
    // only in the list staying empty.
    const Vector3 wrongCount[] = {{0, 1, 0}};
    mesh.SetNormals(wrongCount);
    EXPECT_TRUE(mesh.normals().empty());
}

TEST(Mesh, ShrinkingVerticesDropsTrianglesThatNoLongerFit) {
    auto box = Mesh::Box();
    const Vector3 two[] = {{0, 0, 0}, {1, 0, 0}};
    // The box's normals and triangles were made for its old vertices. Two vertices cannot carry a
    // triangle with three different corners, and the old normals no longer match them in number.
    box->SetVertices(two);
    EXPECT_TRUE(box->triangles().empty());
    EXPECT_TRUE(box->normals().empty());
}

TEST(MeshFile, ComposesPartsWithTheirColours) {
    std::vector<std::string> errors;
    auto mesh = MeshFile::Parse(R"({"parts": [
        {"mesh": "box", "position": [0, 0.5, 0], "color": "#ff0000"},
        {"mesh": "sphere", "position": [0, 2, 0], "scale": [2, 2, 2]}]})",
                                "meshes/test.json", errors);
    ASSERT_NE(mesh, nullptr) << (errors.empty() ? "" : errors.front());
    // Parts are appended whole, with no vertices merged between them, so the counts simply add up.
    EXPECT_EQ(mesh->vertexCount(), Mesh::Box()->vertexCount() + Mesh::Sphere()->vertexCount());
    // The sphere has a diameter of 1, is scaled by 2 and centred at y = 2, so it reaches 3; the
    // box centred at 0.5 stands on 0.
    EXPECT_NEAR(mesh->bounds().max().y, 3.0f, 1e-4f);
    EXPECT_NEAR(mesh->bounds().min().y, 0.0f, 1e-4f);
    ASSERT_EQ(mesh->colors().size(), mesh->vertices().size());
    // Vertices keep the order of the parts: the first belongs to the box, the last to the sphere,
    // which names no colour and so comes out white.
    EXPECT_EQ(mesh->colors().front(), Color(1, 0, 0, 1));
    EXPECT_EQ(mesh->colors().back(), Color::White());
}

TEST(MeshFile, BuildsAFewFacetedCopyDrawnBeyondItsDistance) {
    std::vector<std::string> errors;
    auto mesh = MeshFile::Parse(R"({"coarseBeyond": 30, "parts": [
        {"mesh": "cylinder", "scale": [0.2, 1, 0.2]},
        {"mesh": "sphere", "position": [0, 2, 0], "scale": [2, 2, 2]}]})",
                                "meshes/tree.json", errors);
    ASSERT_NE(mesh, nullptr) << (errors.empty() ? "" : errors.front());
    ASSERT_NE(mesh->coarse(), nullptr);
    EXPECT_LT(mesh->coarse()->triangles().size() * 4, mesh->triangles().size());
    // The same outline: a tree far off keeps its height and width.
    EXPECT_NEAR(mesh->coarse()->bounds().max().y, mesh->bounds().max().y, 0.05f);
    EXPECT_NEAR(mesh->coarse()->bounds().extents.x, mesh->bounds().extents.x, 0.05f);
    // ForDistance returns a reference to the mesh itself or to its coarse copy, so the address
    // tells which was chosen. The probes lie just either side of 30; exactly 30 is left open.
    EXPECT_EQ(&mesh->ForDistance(29.9f), mesh.get());
    EXPECT_EQ(&mesh->ForDistance(30.1f), mesh->coarse());
    auto plain = MeshFile::Parse(R"({"parts": [{"mesh": "sphere"}]})", "meshes/ball.json", errors);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->coarse(), nullptr);
    EXPECT_EQ(&plain->ForDistance(1e6f), plain.get());
}

struct BadFile {
    const char* text;
    const char* expected;
};
class BadMeshFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadMeshFile, IsRefusedWithFileAndLine) {
    std::vector<std::string> errors;
    EXPECT_EQ(MeshFile::Parse(GetParam().text, "meshes/bad.json", errors), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("meshes/bad.json:"), std::string::npos) << errors.front();
    EXPECT_NE(errors.front().find(GetParam().expected), std::string::npos) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Files, BadMeshFile,
                         ::testing::Values(BadFile{"{\"parts\": []}", "non-empty"}, BadFile{"[1, 2]", "parts"},
                                           BadFile{"{\"parts\": [{\"mesh\": \"teapot\"}]}", "unknown primitive"},
                                           BadFile{"{\"parts\": [{\"mesh\": \"box\", \"scale\": \"big\"}]}", "scale"},
                                           BadFile{"{\"parts\": [{\"mesh\": \"box\", \"scale\": [1e30, 1, 1]}]}", "within"},
                                           BadFile{"{\"parts\": [", ""},
                                           BadFile{"{\"coarseBeyond\": -1, \"parts\": [{\"mesh\": \"box\"}]}", "coarseBeyond"},
                                           BadFile{"{\"coarseBeyond\": \"far\", \"parts\": [{\"mesh\": \"box\"}]}", "coarseBeyond"}));

TEST(MeshFile, RefusesMorePartsThanItMayHold) {
    std::string text = "{\"parts\": [";
    // The comma goes before each part but the first, which keeps the JSON well formed and leaves
    // the number of parts as the reason for the refusal.
    for (int i = 0; i < 300; ++i) text += std::string(i ? "," : "") + "{\"mesh\": \"box\"}";
    text += "]}";
    std::vector<std::string> errors;
    EXPECT_EQ(MeshFile::Parse(text, "meshes/big.json", errors), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("at most"), std::string::npos) << errors.front();
}

}  // namespace
}  // namespace brakmoor
