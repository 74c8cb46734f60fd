// The shipped worlds: the scene order, what level set-up needs in each, and looks a
// player tells apart at a glance (sky, fog and ground at least ΔE 20 apart in CIELAB;
// each world's palette for the track's props and track-side dressing of its own).

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/data/json.h"
#include "engine/data/prefab_library.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/data/read_text_file.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

constexpr int kWorlds = 4;

// Returns a value, so it cannot use ASSERT: a file that is missing or malformed is recorded as a
// failure with its place, and an empty value is handed back.
JsonValue Read(const std::string& file) {
    std::string text;
    EXPECT_TRUE(ReadTextFile(TestAssetRoot() + "/" + file, text)) << file;
    JsonError error;
    auto document = ParseJson(text, error);
    EXPECT_TRUE(document) << file << ":" << error.line << ": " << error.message;
    return document ? *document : JsonValue{};
}

// Finds the first top-level object of that name; children are not searched. The pointer leads into
// the scene document, which must outlive it.
const JsonValue* Object(const JsonValue& scene, std::string_view name) {
    const JsonValue* objects = scene.Find("objects");
    if (!objects) return nullptr;
    for (const JsonValue& object : objects->items())
        if (const JsonValue* n = object.Find("name"); n && n->string() == name) return &object;
    return nullptr;
}

// Takes a null object, so it can be chained straight onto Object. Null comes back alike for a
// missing object, component or field.
const JsonValue* Field(const JsonValue* object, std::string_view type, std::string_view field) {
    if (!object || !object->Find("components")) return nullptr;
    for (const JsonValue& component : object->Find("components")->items())
        if (component.Find("type")->string() == type) return component.Find(field);
    return nullptr;
}

struct Lab {
    double l, a, b;
};

// Expects "#rrggbb": the pairs start at 1, 3 and 5, after the hash. The path is sRGB to linear
// light, to XYZ, to Lab.
Lab ToLab(const std::string& hex) {
    auto channel = [&](int at) {
        const double c = std::stoi(hex.substr(static_cast<size_t>(at), 2), nullptr, 16) / 255.0;
        // Undoes the sRGB curve, which is a straight line near black and a power above it. The XYZ
        // matrix is only valid for linear values.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = channel(1), g = channel(3), b = channel(5);
    // Divided by the D65 white point, so that white comes out as 1 on each axis and its lightness
    // as 116 - 16 = 100.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // The cube root is too steep near zero, so a straight line replaces it there. Black gives
    // 16/116, hence a lightness of exactly 0.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE(const std::string& first, const std::string& second) {
    const Lab p = ToLab(first), q = ToLab(second);
    // The plain straight-line distance in Lab (CIE76). Black and white are 100 apart.
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

struct Look {
    std::string sky, fog, ground;
};

Look LookOf(int world) {
    const JsonValue scene = Read("scenes/world_" + std::to_string(world) + ".json");
    Look look;
    if (const JsonValue* sky = Field(Object(scene, "Main Camera"), "Camera", "backgroundColor")) look.sky = sky->string();
    if (const JsonValue* fog = Field(Object(scene, "Render Settings"), "RenderSettings", "fogColor")) look.fog = fog->string();
    // The ground's colour is one step further away: the scene names a material file, and that file
    // holds the colour. Whatever is not found stays empty and is caught by the caller's length
    // check.
    if (const JsonValue* material = Field(Object(scene, "Ground"), "MeshRenderer", "material")) {
        const JsonValue file = Read(material->string());
        if (const JsonValue* color = file.Find("color")) look.ground = color->string();
    }
    return look;
}

TEST(WorldScenes, StartUpFirstThenOneScenePerWorldThenTheShowcase) {
    const JsonValue index = Read("scenes/index.json");
    const auto& scenes = index.Find("scenes")->items();
    // The start-up scene and the showcase come on top of the worlds, so 4 worlds make 6 entries.
    ASSERT_EQ(scenes.size(), static_cast<size_t>(kWorlds + 2));
    EXPECT_EQ(scenes[0].string(), "startup");
    for (int w = 1; w <= kWorlds; ++w) EXPECT_EQ(scenes[static_cast<size_t>(w)].string(), "world_" + std::to_string(w));
    EXPECT_EQ(scenes.back().string(), "showcase");
}

TEST(WorldScenes, AnyTwoWorldsDifferInSkyFogAndGroundByAtLeastDeltaE20) {
    std::array<Look, kWorlds> looks;
    for (int w = 1; w <= kWorlds; ++w) {
        looks[static_cast<size_t>(w - 1)] = LookOf(w);
        const Look& look = looks[static_cast<size_t>(w - 1)];
        // Seven characters are "#" and six digits. This has to come before any DeltaE, since ToLab
        // cuts the string at fixed places and would throw on a shorter one.
        ASSERT_EQ(look.sky.size(), 7u) << "world " << w << " sky " << look.sky;
        ASSERT_EQ(look.fog.size(), 7u) << "world " << w << " fog " << look.fog;
        ASSERT_EQ(look.ground.size(), 7u) << "world " << w << " ground " << look.ground;
    }
    for (int i = 0; i < kWorlds; ++i) {
        // Starting at i + 1 compares each pair once and no world with itself: 6 pairs for 4
        // worlds.
        for (int j = i + 1; j < kWorlds; ++j) {
            const Look& a = looks[static_cast<size_t>(i)];
            const Look& b = looks[static_cast<size_t>(j)];
            EXPECT_GE(DeltaE(a.sky, b.sky), 20) << "sky of worlds " << i + 1 << " and " << j + 1;
            EXPECT_GE(DeltaE(a.fog, b.fog), 20) << "fog of worlds " << i + 1 << " and " << j + 1;
            EXPECT_GE(DeltaE(a.ground, b.ground), 20) << "ground of worlds " << i + 1 << " and " << j + 1;
        }
    }
}

// What a world does to the track: its palette (the props' tint and the snow lying on
// them) and the prefabs of its own track-side dressing.
struct Dressing {
    std::string tint;
    // A palette that names no snow counts as having none.
    double snow = 0;
    std::set<std::string> roadside;
};

Dressing DressingOf(int world) {
    const JsonValue scene = Read("scenes/world_" + std::to_string(world) + ".json");
    Dressing dressing;
    if (const JsonValue* tint = Field(Object(scene, "Palette"), "WorldPalette", "tint")) dressing.tint = tint->string();
    if (const JsonValue* snow = Field(Object(scene, "Palette"), "WorldPalette", "snow")) dressing.snow = snow->number();
    for (const JsonValue& object : scene.Find("objects")->items()) {
        const JsonValue* prefab = object.Find("prefab");
        if (!prefab || !prefab->string().starts_with("track/roadside/")) continue;
        const JsonValue strip = Read("prefabs/" + prefab->string() + ".json");
        // The scene places whole strips, so the props are read from the children of each strip's
        // prefab. The set keeps a prop once however often it is repeated.
        for (const JsonValue& child : strip.Find("children")->items())
            if (const JsonValue* placed = child.Find("prefab")) dressing.roadside.insert(placed->string());
    }
    return dressing;
}

TEST(WorldScenes, EachWorldDressesTheTrackItsOwnWay) {
    std::array<Dressing, kWorlds> worlds;
    for (int w = 1; w <= kWorlds; ++w) {
        Dressing& dressing = worlds[static_cast<size_t>(w - 1)];
        dressing = DressingOf(w);
        ASSERT_EQ(dressing.tint.size(), 7u) << "world " << w << " has a palette";
        EXPECT_GE(dressing.roadside.size(), 2u) << "world " << w << " has track-side dressing";
    }
    EXPECT_GE(worlds[2].snow, 0.5) << "snow lies on the snowfield's props";
    for (int i = 0; i < kWorlds; ++i) {
        // Index 2 is world 3, as the array counts from 0.
        if (i != 2) {
            EXPECT_EQ(worlds[static_cast<size_t>(i)].snow, 0) << "no snow in world " << i + 1;
        }
        for (int j = i + 1; j < kWorlds; ++j) {
            const Dressing& a = worlds[static_cast<size_t>(i)];
            const Dressing& b = worlds[static_cast<size_t>(j)];
            // Two palettes may have similar tints as long as their snow differs. With equal snow
            // the tints must be at least 8 apart, a lower bar than the 20 for sky, fog and ground.
            EXPECT_TRUE(a.snow != b.snow || DeltaE(a.tint, b.tint) >= 8)
                << "palettes of worlds " << i + 1 << " and " << j + 1;
            for (const std::string& prop : a.roadside)
                EXPECT_FALSE(b.roadside.contains(prop)) << prop << " beside the track of worlds " << i + 1 << " and " << j + 1;
        }
    }
    // The dusk world's props take dusk tones: darker and bluer than the meadow's.
    EXPECT_LT(ToLab(worlds[3].tint).l, ToLab(worlds[0].tint).l - 15);
    // In Lab a lower b means further from yellow and closer to blue.
    EXPECT_LT(ToLab(worlds[3].tint).b, ToLab(worlds[0].tint).b);
}

// Loading a world paints the shared props' material its way, so a switch repaints the
// pooled track: snow in the snowfield, gone again in the ashlands, in dusk tones there.
TEST(WorldScenes, ASwitchOfWorldRepaintsTheTracksProps) {
    GameHarness game({.scene = "startup"});
    std::vector<std::string> errors;
    const GameObject* tree = game.engine().scenes().prefabs().Get("track/props/tree", errors);
    ASSERT_NE(tree, nullptr);
    GameObject* placed = Instantiate(*tree);
    DontDestroyOnLoad(placed);  // as the pooled segments' props are
    const MeshRenderer* renderer = placed->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Fetched once, before any world loads. The checks below read through this same pointer, so
    // they show that the shared material is repainted in place and not swapped for another.
    const Material* material = renderer->sharedMaterial();
    ASSERT_NE(material, nullptr);
    ASSERT_TRUE(game.LoadScene("world_3"));
    // The expected value is read from the world's own file, so retuning the snow there does not
    // break the test.
    EXPECT_FLOAT_EQ(material->GetFloat("Snow"), static_cast<float>(DressingOf(3).snow));
    ASSERT_TRUE(game.LoadScene("world_4"));
    EXPECT_EQ(material->GetFloat("Snow"), 0.0f);
    const Lab dusk = ToLab(DressingOf(4).tint);
    const Color shown = material->color();
    auto hex = [](float c) {
        const char* digits = "0123456789abcdef";
        // Turns a component from 0 to 1 into two hex digits, so the colour can go through ToLab
        // again: 0.5 * 255 rounds to 128, which is "80".
        const int v = static_cast<int>(std::lround(c * 255));
        return std::string{digits[v / 16], digits[v % 16]};
    };
    const Lab painted = ToLab("#" + hex(shown.r) + hex(shown.g) + hex(shown.b));
    // Compares lightness alone; the margin of 1 absorbs the rounding to 8 bits.
    EXPECT_NEAR(painted.l, dusk.l, 1.0);
}

class WorldScene : public testing::TestWithParam<int> {};

TEST_P(WorldScene, LoadsWithItsStartPointsTrackAndHelipad) {
    GameHarness game({.scene = "startup"});
    // Loaded after the start-up scene, as the worlds rely on what it keeps alive.
    ASSERT_TRUE(game.LoadScene("world_" + std::to_string(GetParam())));
    for (const char* path : {"Level/PlayerStart", "Level/HeliStart", "Level/CamStart", "Track/Start Pad/end_point",
                             "Helipad", "Main Camera", "Sun", "Ground"}) {
        EXPECT_NE(game.Find(path), nullptr) << path;
    }
}

// Range leaves out its upper end, so the + 1 is needed to include the last world.
INSTANTIATE_TEST_SUITE_P(Worlds, WorldScene, testing::Range(1, kWorlds + 1));

}  // namespace
}  // namespace brakmoor
