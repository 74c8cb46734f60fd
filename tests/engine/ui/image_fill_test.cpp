// Filled images cover the share of their rectangle that fillAmount asks for, clamped.

#include "engine/platform/app.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_test_tree.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brakmoor {
namespace {

// Adds up half the absolute cross product of each triangle's edges, so winding does not matter and
// opposite windings cannot cancel out. The triangle (-100, -20), (100, -20), (100, 20) gives 200 *
// 40 / 2 = 4000, half of a 200 by 40 bar. Overlapping triangles count twice.
float CoveredArea(const UiMesh& mesh) {
    float area = 0;
    // Written as i + 2 < size because size() - 2 would wrap around for an empty mesh; this way an
    // empty fill has area 0.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const UiVertex& a = mesh.vertices[mesh.indices[i]];
        const UiVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const UiVertex& c = mesh.vertices[mesh.indices[i + 2]];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// The origin is a plain number whose meaning depends on the method: 1 starts a horizontal fill at
// the right but a vertical one at the top.
struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    float covered;  // share of the rectangle
    float cornerRadius = 0;  // a rounded bar: a capsule cut where the fill ends
};

void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

class ImageFill : public testing::TestWithParam<FillCase> {};

// Asks the image for its mesh directly, with a rectangle of the test's choosing, so no frame has
// to run. The area is that of the triangles: a capsule's round corners come from clear texture
// pixels, so rounded cases expect the same share as square ones.
TEST_P(ImageFill, CoversItsShare) {
    GameHarness game;
    const FillCase& c = GetParam();
    Canvas* canvas = ui_test::MakeCanvas("Canvas");
    Image* bar = ui_test::MakeImage("Bar", canvas->transform(), {.size = {200, 40}});
    if (c.cornerRadius > 0) bar->SetRoundedRect(c.cornerRadius);
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(c.method);
    bar->SetFillOrigin(c.origin);
    bar->SetFillAmount(c.amount);
    // The setter does not clamp: 1.7 reads back as 1.7 though the mesh covers just the whole bar.
    // NaN needs its own branch because it never equals itself.
    EXPECT_EQ(std::isnan(c.amount) || bar->fillAmount() == c.amount, true) << "the value is kept as given";
    const Rect rect(-100, -20, 200, 40);
    const UiMesh& mesh = bar->Mesh(rect);
    // The whole bar is 8000 square units, so a quarter is 2000 and the tolerance allows 0.8.
    EXPECT_NEAR(CoveredArea(mesh) / (200 * 40), c.covered, 1e-4f);
    // The right area could still lie in the wrong place, so the vertices are also held inside the
    // rectangle's width and the texture.
    for (const UiVertex& v : mesh.vertices) {
        EXPECT_GE(v.x, rect.x - 1e-3f);
        EXPECT_LE(v.x, rect.xMax() + 1e-3f);
        EXPECT_GE(v.u, -1e-6f);
        EXPECT_LE(v.u, 1 + 1e-6f);
    }
}

// The radial amounts are multiples of an eighth on purpose. There the sweep ends at a corner or
// the middle of a side, and area matches amount: an eighth is a triangle of 100 by 20, or 1000 of
// 8000. Other amounts would cover a different share. CapsuleShorterThanItsEnds is 10 units wide,
// less than one 20-unit corner.
INSTANTIATE_TEST_SUITE_P(
    Ui, ImageFill,
    testing::Values(FillCase{"HorizontalQuarter", FillMethod::Horizontal, 0, 0.25f, 0.25f},
                    FillCase{"HorizontalFromTheRight", FillMethod::Horizontal, 1, 0.6f, 0.6f},
                    FillCase{"AboveOneIsFull", FillMethod::Horizontal, 0, 1.7f, 1.0f},
                    FillCase{"NegativeIsEmpty", FillMethod::Horizontal, 0, -0.5f, 0.0f},
                    FillCase{"NotANumberIsEmpty", FillMethod::Horizontal, 0, std::numeric_limits<float>::quiet_NaN(),
                             0.0f},
                    FillCase{"VerticalHalf", FillMethod::Vertical, 0, 0.5f, 0.5f},
                    FillCase{"VerticalFromTheTop", FillMethod::Vertical, 1, 0.3f, 0.3f},
                    FillCase{"RadialEighth", FillMethod::Radial360, 0, 0.125f, 0.125f},
                    FillCase{"RadialHalf", FillMethod::Radial360, 2, 0.5f, 0.5f},
                    FillCase{"RadialFiveEighths", FillMethod::Radial360, 1, 0.625f, 0.625f},
                    FillCase{"RadialFull", FillMethod::Radial360, 3, 1.0f, 1.0f},
                    FillCase{"RadialAboveOne", FillMethod::Radial360, 0, 3.0f, 1.0f},
                    FillCase{"CapsuleHalf", FillMethod::Horizontal, 0, 0.5f, 0.5f, 20},
                    FillCase{"CapsuleShorterThanItsEnds", FillMethod::Horizontal, 0, 0.05f, 0.05f, 20},
                    FillCase{"CapsuleFromTheRight", FillMethod::Horizontal, 1, 0.3f, 0.3f, 20},
                    FillCase{"CapsuleUpwards", FillMethod::Vertical, 0, 0.75f, 0.75f, 10},
                    FillCase{"CapsuleFull", FillMethod::Horizontal, 0, 1.0f, 1.0f, 20}),
    [](const testing::TestParamInfo<FillCase>& param) { return std::string(param.param.name); });

// A half fill must crop the texture, not squeeze it: the 200-unit bar ends at x = 100 with u =
// 0.5. The fill method and origin are left at their defaults, so this also relies on those being
// horizontal from the left.
TEST(ImageFill, HorizontalFillKeepsTheTextureUnstretched) {
    GameHarness game;
    Canvas* canvas = ui_test::MakeCanvas("Canvas");
    Image* bar = ui_test::MakeImage("Bar", canvas->transform(), {.size = {200, 40}});
    bar->SetType(ImageType::Filled);
    bar->SetFillAmount(0.5f);
    const UiMesh& mesh = bar->Mesh(Rect(0, 0, 200, 40));
    float maxU = 0, maxX = 0;
    for (const UiVertex& v : mesh.vertices) {
        maxU = std::max(maxU, v.u);
        maxX = std::max(maxX, v.x);
    }
    EXPECT_FLOAT_EQ(maxX, 100);
    EXPECT_FLOAT_EQ(maxU, 0.5f);
}

// The ends of a rounded fill keep the corner's full texture whatever the amount: the end
// slices sit at the fill's ends, not stretched over the whole fill.
TEST(ImageShape, ARoundedFillKeepsItsEndSlices) {
    GameHarness game;
    Canvas* canvas = ui_test::MakeCanvas("Canvas");
    Image* bar = ui_test::MakeImage("Bar", canvas->transform(), {.size = {600, 40}});
    bar->SetRoundedRect(20);
    bar->SetType(ImageType::Filled);
    // Even the smallest amount gives 60 units, room for both 20-unit ends. One image serves all
    // three, so each new amount must also reach a mesh that was already built.
    for (const float amount : {0.1f, 0.5f, 1.0f}) {
        bar->SetFillAmount(amount);
        const UiMesh& mesh = bar->Mesh(Rect(0, 0, 600, 40));
        float endX = 0, endU = 0;
        bool startSlice = false;
        for (const UiVertex& v : mesh.vertices) {
            endX = std::max(endX, v.x);
            endU = std::max(endU, v.u);
            startSlice = startSlice || std::fabs(v.x - 20) < 1e-4f;
        }
        EXPECT_FLOAT_EQ(endX, 600 * amount) << amount;
        EXPECT_FLOAT_EQ(endU, 1.0f) << amount << ": the far end is the texture's far edge";
        EXPECT_TRUE(startSlice) << amount << ": the start's corner slice is 20 units wide";
    }
}

// Three columns by three rows of quads, each of two triangles, make the 54 indices. The total area
// shows that the slices together fill the 600 by 100 panel.
TEST(ImageShape, RoundedRectKeepsCornerSizeWhenStretched) {
    GameHarness game;
    Canvas* canvas = ui_test::MakeCanvas("Canvas");
    Image* panel = ui_test::MakeImage("Panel", canvas->transform(), {.size = {600, 100}});
    panel->SetRoundedRect(20);
    const UiMesh& mesh = panel->Mesh(Rect(0, 0, 600, 100));
    // Stops the test here if there is no texture, since the last check reads a pixel through this
    // pointer.
    ASSERT_NE(panel->mainTexture(), nullptr);
    EXPECT_EQ(mesh.indices.size(), 9u * 6u) << "nine slices";
    EXPECT_NEAR(CoveredArea(mesh), 600 * 100, 0.01f);
    bool cornerEdge = false;
    for (const UiVertex& v : mesh.vertices) cornerEdge = cornerEdge || std::fabs(v.x - 20) < 1e-4f;
    EXPECT_TRUE(cornerEdge) << "the corner slice is 20 units wide whatever the width";
    EXPECT_EQ(panel->mainTexture()->PixelAt(0, 0) & 0xFFu, 0u) << "the outer corner pixel is clear";
}

}  // namespace
}  // namespace brakmoor
