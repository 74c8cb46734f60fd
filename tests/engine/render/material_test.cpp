// Materials from data, their named properties, and a renderer's own copy made once.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/data/asset.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/texture.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace brakmoor {
namespace {

// Checks how materials and textures are read, how bad input is refused, and how renderers share or
// copy a material. Reading gives either a finished object or null with an error text. Materials
// loaded through the library are shared by path, and a mesh renderer draws with the shared one
// until material() is called, which gives it a copy of its own. The renderer tests write small
// files to a temporary folder, while two tests read the game's own assets through an Engine rooted
// there.
TEST(Material, ReadsEveryKey) {
    std::vector<std::string> errors;
    auto material = Material::Parse(R"(// a comment
        {"shader": "unlit", "color": "#ff8000", "blend": "additive", "curved": false, "fog": false,
         "doubleSided": true, "floats": {"Glow": 2.5, "CurveY": 3}})",
                                    "materials/m.json", errors);
    ASSERT_NE(material, nullptr) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(material->shader(), MaterialShader::Unlit);
    EXPECT_EQ(material->blendMode(), BlendMode::Additive);
    // There is no key for this in the text: it follows from the additive blend mode.
    EXPECT_TRUE(material->transparent());
    // The green byte 80 in hex is 128, so the channel is 128 / 255, about 0.502.
    EXPECT_NEAR(material->color().g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(material->curved());
    EXPECT_FALSE(material->fog());
    EXPECT_TRUE(material->doubleSided());
    EXPECT_EQ(material->GetFloat("Glow"), 2.5f);
    EXPECT_EQ(material->curveY(), 3.0f);
    // A missing property reads as zero without an error, so a caller who must tell it from a
    // stored zero needs HasProperty.
    EXPECT_EQ(material->GetFloat("Missing"), 0.0f);
}

TEST(Material, CurvePropertiesExistOnEveryLoadedMaterial) {
    std::vector<std::string> errors;
    // An empty object is a valid material, as no key is required.
    auto material = Material::Parse("{}", "materials/plain.json", errors);
    ASSERT_NE(material, nullptr);
    EXPECT_TRUE(material->HasProperty("CurveX"));
    EXPECT_TRUE(material->HasProperty("CurveY"));
    material->SetFloat("CurveX", -1.5f);
    // The accessor and the named property read the same value, so setting one by name changes the
    // other.
    EXPECT_EQ(material->curveX(), -1.5f);
    EXPECT_EQ(material->GetFloat("CurveX"), -1.5f);
}

// The expected text is a fragment looked for in the first error only, so rewording a message can
// break a case here.
struct BadMaterial {
    const char* text;
    const char* expected;
};
class BadMaterialFile : public ::testing::TestWithParam<BadMaterial> {};

TEST_P(BadMaterialFile, IsRefusedWithFileAndLine) {
    std::vector<std::string> errors;
    EXPECT_EQ(Material::Parse(GetParam().text, "materials/bad.json", errors), nullptr);
    ASSERT_FALSE(errors.empty());
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the message begins with the file name.
    EXPECT_EQ(errors.front().rfind("materials/bad.json:", 0), 0u) << errors.front();
    EXPECT_NE(errors.front().find(GetParam().expected), std::string::npos) << errors.front();
}

// 1e400 is beyond the range of a double, which ends near 1.8e308, so it stands for a number that
// is well written but cannot be held as a finite value.
INSTANTIATE_TEST_SUITE_P(Files, BadMaterialFile,
                         ::testing::Values(BadMaterial{R"({"shader": "toon"})", "expected one of"},
                                           BadMaterial{R"({"blend": 3})", "expected one of"},
                                           BadMaterial{R"({"colour": "#ffffff"})", "unknown material key"},
                                           BadMaterial{R"({"color": "red"})", "colour"},
                                           BadMaterial{R"({"floats": {"Glow": "high"}})", "number"},
                                           BadMaterial{R"({"texture": "textures/none.png"})", "cannot load"},
                                           BadMaterial{R"({"floats": {"CurveY": 1e400}})", "finite"},
                                           BadMaterial{"[]", "object"}));

class RendererMaterial : public ::testing::Test {
protected:
    TempData data;
    // A pointer, because the engine is built in SetUp after the files are written. It is declared
    // after data, so the folder outlives the engine that reads from it.
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        data.Write("materials/red.json", R"({"color": "#ff0000"})");
        data.Write("materials/blue.json", R"({"color": "#0000ff"})");
        engine = std::make_unique<Engine>(EngineOptions{.assetRoot = data.root()});
    }
    void TearDown() override { engine.reset(); }
    std::shared_ptr<Material> Load(const std::string& path) {
        std::string error;
        auto material = AssetLibrary::Load<Material>(path, error);
        // EXPECT is used because googletest's fatal assertions work only in functions returning
        // void. On failure the caller still gets the null pointer.
        EXPECT_NE(material, nullptr) << error;
        return material;
    }
};

TEST_F(RendererMaterial, OwnCopyIsMadeOnFirstAccessAndReused) {
    auto shared = Load("materials/red.json");
    MeshRenderer* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    MeshRenderer* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared.get()) << "no copy until asked";
    Material* own = a->material();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(a->material(), own) << "the same copy every time";
    // Once the copy exists, sharedMaterial() returns it too, so changes made through that pointer
    // no longer reach other renderers.
    EXPECT_EQ(a->sharedMaterial(), own) << "and it is what draws";
    Color flash = own->color();
    flash.a = -0.08f;  // faded past zero by the hit flash
    own->SetColor(flash);
    // Colour channels are kept as given, with no clamping to the range 0 to 1, so a fade may pass
    // below zero and still be read back exactly.
    EXPECT_EQ(a->material()->color().a, -0.08f);
    EXPECT_EQ(shared->color().a, 1.0f) << "the shared material is untouched";
    EXPECT_EQ(b->sharedMaterial(), shared.get());
}

TEST_F(RendererMaterial, SharedPropertiesReachEveryRendererUsingThem) {
    auto shared = Load("materials/red.json");
    // Both calls return the same object, so a property set on it is seen by whoever loads that
    // path later.
    EXPECT_EQ(Load("materials/red.json"), shared) << "loaded once per path";
    shared->SetFloat("CurveY", 2.0f);
    MeshRenderer* renderer = GameObject::Create("A")->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    EXPECT_EQ(renderer->sharedMaterial()->curveY(), 2.0f);
}

TEST_F(RendererMaterial, ParticleRendererMaterialCanBeSwapped) {
    auto red = Load("materials/red.json");
    auto blue = Load("materials/blue.json");
    auto* renderer = GameObject::Create("Upgrade")->AddComponent<ParticleSystemRenderer>();
    renderer->SetMaterial(red);
    EXPECT_EQ(renderer->sharedMaterial(), red.get());
    // Called only for its side effect: it gives the renderer an own copy, which the swap below
    // then has to replace.
    renderer->material();
    renderer->SetMaterial(blue);
    EXPECT_EQ(renderer->sharedMaterial(), blue.get()) << "a swap replaces an own copy too";
}

// Every material and mesh file the game ships loads.
TEST(GameData, EveryMaterialAndMeshFileLoads) {
    Engine engine(EngineOptions{.assetRoot = BRAKMOOR_TEST_ASSETS});
    int files = 0;
    for (const char* folder : {"materials", "meshes"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(BRAKMOOR_TEST_ASSETS) + "/" + folder)) {
            if (entry.path().extension() != ".json") continue;
            const std::string path = std::string(folder) + "/" + entry.path().filename().string();
            std::string error;
            // folder is a plain character pointer, so one side is made a std::string to compare
            // the text and not the addresses.
            const bool loaded = folder == std::string("materials") ? Material::Load(path, error) != nullptr
                                                                   : Mesh::Load(path, error) != nullptr;
            EXPECT_TRUE(loaded) << path << ": " << error;
            ++files;
        }
    }
    // Without this the test would pass on empty folders, having checked nothing.
    EXPECT_GT(files, 0);
}

TEST(Texture, PixelsVersionAndLimits) {
    const uint8_t two[] = {255, 0, 0, 255, 0, 255, 0, 128};
    auto texture = Texture::FromPixels(2, 1, two);
    ASSERT_NE(texture, nullptr);
    // Four bytes make a pixel, in the order red, green, blue, alpha, and pack with red highest: 0,
    // 255, 0, 128 gives 00FF0080.
    EXPECT_EQ(texture->PixelAt(1, 0), 0x00FF0080u);
    // The width is 2, so column 2 is one past the end and reads as 0 instead of failing.
    EXPECT_EQ(texture->PixelAt(2, 0), 0u);
    const uint32_t version = texture->version();
    const uint8_t one[] = {1, 2, 3, 4};
    // A 2 by 2 picture needs 16 bytes and only 4 are given. A refused change must also leave the
    // version alone, since the version marks real changes of the pixels.
    EXPECT_FALSE(texture->SetPixels(2, 2, one)) << "byte count does not match";
    EXPECT_EQ(texture->version(), version);
    EXPECT_TRUE(texture->SetPixels(1, 1, one));
    EXPECT_GT(texture->version(), version);
    EXPECT_EQ(Texture::FromPixels(0, 1, {}), nullptr);
    EXPECT_EQ(Texture::Solid(Texture::kMaxSize + 1, 1, 0, 0, 0, 0), nullptr);
}

TEST(Texture, DecodeRefusesWhatIsNotAPicture) {
    std::string error;
    EXPECT_EQ(Texture::Decode("not a picture", error), nullptr);
    EXPECT_FALSE(error.empty());
    // Emptied so that the last check sees only what the second call reports.
    error.clear();
    // The length is given because the data contains zero bytes, at which a plain C string would
    // end. The picture breaks off after 16 bytes, so a right beginning alone must not be accepted.
    EXPECT_EQ(Texture::Decode(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(Texture, TheGameParticleTextureLoads) {
    Engine engine(EngineOptions{.assetRoot = BRAKMOOR_TEST_ASSETS});
    std::string error;
    auto texture = Texture::Load("textures/soft_dot.png", error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->width(), 32);
    EXPECT_GT(texture->PixelAt(16, 16) & 0xFF, 240u) << "opaque in the middle";
    EXPECT_EQ(texture->PixelAt(0, 0) & 0xFF, 0u) << "clear in the corner";
}

}  // namespace
}  // namespace brakmoor
