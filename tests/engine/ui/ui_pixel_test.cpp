// UI drawn by the real renderer into an offscreen frame, read back pixel by pixel.

#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_tree.h"
#include "tests/support/game_harness.h"
#include "tests/support/offscreen_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace brakmoor {
namespace {

// Builds small canvases, lets the real renderer draw them into an offscreen frame and compares
// single pixels with the expected colours. Each test makes the harness, then the frame, then the
// UI, and steps the game before it reads anything. Positions are worked out by hand: at 540 pixels
// wide a canvas unit is half a pixel, and rows of the frame count from the top. Colours match when
// red, green and blue are each within 0.05, which allows for rounding; alpha is not compared.
bool Near(const Color& got, const Color& want) {
    return std::fabs(got.r - want.r) < 0.05f && std::fabs(got.g - want.g) < 0.05f && std::fabs(got.b - want.b) < 0.05f;
}

struct WindowSize {
    int width, height;
};

// GoogleTest prints the parameter with this, so a failure names the size, such as 540x960, instead
// of raw bytes.
void PrintTo(const WindowSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

class UiPixels : public testing::TestWithParam<WindowSize> {};

TEST_P(UiPixels, AnchoredImageCoversItsPixels) {
    const auto [width, height] = GetParam();
    GameHarness game;
    OffscreenFrame frame(width, height);
    ASSERT_TRUE(frame.ok()) << frame.error();
    Canvas* canvas = ui_test::MakeCanvas("Canvas");
    const Color red{0.9f, 0.1f, 0.1f, 1};
    // Anchor and pivot both sit in the lower-right corner, so the offset of -40, 40 leaves a
    // margin of 40 units to the right and below. The image reaches from 340 to 40 units off the
    // right edge and from 40 to 240 units up.
    Image* image = ui_test::MakeImage("Badge", canvas->transform(),
                                      {.anchorMin = {1, 0}, .anchorMax = {1, 0}, .pivot = {1, 0},
                                       .position = {-40, 40}, .size = {300, 200}});
    image->SetColor(red);
    game.Step(2);

    // Reference 1080 wide, matching width: canvas units are width / 1080 pixels.
    const float s = static_cast<float>(width) / 1080.0f;
    // At 540x960 the scale is 0.5 and the edges are 370, 520, 20 and 120. At 720x1560 it is 2/3,
    // so 493.3 and 693.3 round to 493 and 693, and 26.7 to 27.
    const int left = static_cast<int>(std::lround(width - 340 * s));
    const int right = static_cast<int>(std::lround(width - 40 * s));
    const int bottom = static_cast<int>(std::lround(40 * s));
    const int top = static_cast<int>(std::lround(240 * s));
    // The edges above are measured from the bottom but the frame's rows from the top, so 20 up in
    // a 960 pixel frame is row 939.
    auto pixel = [&](int x, int yFromBottom) { return frame.Pixel(x, height - 1 - yFromBottom); };
    const Color black = Color::Black();
    EXPECT_TRUE(Near(pixel((left + right) / 2, (bottom + top) / 2), red)) << "middle";
    // The probes stay a few pixels off the edges, where rounding could go either way. The right
    // and top edges are the first pixels outside, so -3 there is as deep as +2 here: the third
    // pixel in.
    EXPECT_TRUE(Near(pixel(left + 2, bottom + 2), red)) << "inside the lower-left corner";
    EXPECT_TRUE(Near(pixel(right - 3, top - 3), red)) << "inside the upper-right corner";
    EXPECT_TRUE(Near(pixel(left - 3, bottom + 10), black)) << "left of it";
    EXPECT_TRUE(Near(pixel(right + 3, bottom + 10), black)) << "right of it";
    EXPECT_TRUE(Near(pixel(left + 10, bottom - 3), black)) << "below it";
    EXPECT_TRUE(Near(pixel(left + 10, top + 3), black)) << "above it";
}

// The second window is taller in proportion and its scale is not a round one, so it shows that
// width alone sets the scale and that fractional edges land correctly.
INSTANTIATE_TEST_SUITE_P(Ui, UiPixels, testing::Values(WindowSize{540, 960}, WindowSize{720, 1560}));

TEST(UiPixels, CameraCanvasDrawsAtItsPlaneOverTheScene) {
    GameHarness game;
    OffscreenFrame frame(540, 960);
    ASSERT_TRUE(frame.ok()) << frame.error();
    GameObject* eye = GameObject::Create("GuiCamera");
    auto* camera = eye->AddComponent<Camera>();
    camera->backgroundColor = Color::Black();
    Canvas* canvas = ui_test::MakeCanvas("Hud");
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    // The distance must not change the size on screen: the marker's 200 units still cover 100
    // pixels, 220..320 across, so 45 off the middle is inside and 55 is outside.
    canvas->SetPlaneDistance(20);
    const Color green{0.1f, 0.8f, 0.2f, 1};
    Image* image = ui_test::MakeImage("Marker", canvas->transform(), {.size = {200, 200}});
    image->SetColor(green);
    game.Step(2);
    EXPECT_TRUE(Near(frame.Pixel(270, 480), green));
    EXPECT_TRUE(Near(frame.Pixel(270 + 45, 480 - 45), green)) << "100 units from the middle is 50 pixels";
    EXPECT_TRUE(Near(frame.Pixel(270 + 55, 480), Color::Black()));
}

TEST(UiPixels, RoundedCornersAndFadedGroupsShowThrough) {
    GameHarness game;
    OffscreenFrame frame(540, 960);
    ASSERT_TRUE(frame.ok()) << frame.error();
    Canvas* canvas = ui_test::MakeCanvas("Canvas");
    Image* panel = ui_test::MakeImage("Panel", canvas->transform(), {.size = {400, 400}});
    panel->SetColor(Color::White());
    panel->SetRoundedRect(80);
    game.Step(2);
    // The panel spans 170..370 x 380..580 pixels; its corners are cut by 40 pixels.
    EXPECT_TRUE(Near(frame.Pixel(270, 480), Color::White()));
    // The corner's circle has its centre at 210, 420 and a radius of 40 pixels. This point is
    // about 54 away from it, so it is cut off.
    EXPECT_TRUE(Near(frame.Pixel(172, 382), Color::Black())) << "the cut corner";
    // Just as near the left edge, but between rows 420 and 540 the edge is straight.
    EXPECT_TRUE(Near(frame.Pixel(172, 480), Color::White())) << "the straight edge";

    panel->SetColor({1, 1, 1, 0.5f});
    game.Step();
    const Color half = frame.Pixel(270, 480);
    // White at half alpha over black reads 0.5 only if the stored values are blended directly;
    // blending in linear light and encoding to sRGB would read about 0.74.
    EXPECT_NEAR(half.r, 0.5f, 0.05f) << "half alpha over black";
}

TEST(UiPixels, RawImageShowsItsTextureUpright) {
    GameHarness game;
    OffscreenFrame frame(540, 960);
    ASSERT_TRUE(frame.ok()) << frame.error();
    Canvas* canvas = ui_test::MakeCanvas("Canvas");
    RectTransform* box = ui_test::MakeElement("Picture", canvas->transform(), {.size = {400, 400}});
    auto* picture = box->gameObject()->AddComponent<RawImage>();
    // Top row red, green; bottom row blue, white (rows from the top, as downloads decode).
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Four bytes a pixel, so two by two takes the 16 bytes above. Each texel becomes a quarter of
    // 100x100 pixels, and the probes sit in the quarters' middles.
    auto texture = Texture::FromPixels(2, 2, pixels);
    ASSERT_TRUE(texture);
    texture->SetFilterMode(FilterMode::Point);
    picture->SetTexture(texture);
    game.Step(2);
    // The picture spans 170..370 x 380..580 pixels (y from the top).
    EXPECT_TRUE(Near(frame.Pixel(220, 430), {1, 0, 0, 1})) << "top left";
    EXPECT_TRUE(Near(frame.Pixel(320, 430), {0, 1, 0, 1})) << "top right";
    EXPECT_TRUE(Near(frame.Pixel(220, 530), {0, 0, 1, 1})) << "bottom left";
    EXPECT_TRUE(Near(frame.Pixel(320, 530), {1, 1, 1, 1})) << "bottom right";

    // The rect is x, y, width and height in fractions of the texture, with y counted from the top
    // row here; counted from the bottom, it would show the green texel.
    picture->SetUvRect(Rect(0.5f, 0.5f, 0.5f, 0.5f));
    game.Step();
    EXPECT_TRUE(Near(frame.Pixel(270, 480), {1, 1, 1, 1})) << "the uv rect picks the bottom-right texel";
}

TEST(UiPixels, ARawImageThatKeepsItsProportionsIsLetterboxedInItsFrame) {
    GameHarness game;
    OffscreenFrame frame(540, 960);
    ASSERT_TRUE(frame.ok()) << frame.error();
    Canvas* canvas = ui_test::MakeCanvas("Canvas");
    // 380x200 pixels, as the promotion's picture frame; a square picture in it.
    RectTransform* box = ui_test::MakeElement("Picture", canvas->transform(), {.size = {760, 400}});
    auto* picture = box->gameObject()->AddComponent<RawImage>();
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    picture->SetTexture(Texture::FromPixels(4, 4, white));
    game.Step(2);
    // Column 100 lies in the frame, 80..460, but outside the centred square, so it is white only
    // while the picture is stretched.
    EXPECT_TRUE(Near(frame.Pixel(100, 480), Color::White())) << "stretched over the whole frame by default";
    // The square is limited by the frame's height: 200 pixels of the 380 across, which leaves a
    // bar of 90 on each side.
    picture->SetPreserveAspect(true);
    game.Step();
    // Now 200x200 pixels in the middle, 170..370 across: bare frame either side.
    EXPECT_TRUE(Near(frame.Pixel(270, 480), Color::White()));
    EXPECT_TRUE(Near(frame.Pixel(180, 390), Color::White())) << "the square's corner";
    EXPECT_TRUE(Near(frame.Pixel(160, 480), Color::Black())) << "the bar on the left";
    EXPECT_TRUE(Near(frame.Pixel(380, 480), Color::Black())) << "the bar on the right";
    // A wide picture fills the width with bars above and below.
    const std::vector<uint8_t> wide(8 * 1 * 4, 255);
    // The proportions are kept for the new texture as well. At 8 to 1 the width is the limit: 380
    // / 8 gives 47.5 pixels, about rows 456 to 504, so row 440 is bare.
    picture->SetTexture(Texture::FromPixels(8, 1, wide));
    game.Step();
    EXPECT_TRUE(Near(frame.Pixel(90, 480), Color::White())) << "across the whole width";
    EXPECT_TRUE(Near(frame.Pixel(270, 440), Color::Black())) << "the bar above, 380/8 pixels tall in the middle";
}

TEST(UiPixels, TextLeavesInkInItsBox) {
    GameHarness game;
    OffscreenFrame frame(540, 960);
    ASSERT_TRUE(frame.ok()) << frame.error();
    Canvas* canvas = ui_test::MakeCanvas("Canvas");
    RectTransform* box = ui_test::MakeElement("Label", canvas->transform(), {.size = {600, 200}});
    Text* text = box->gameObject()->AddComponent<Text>();
    text->SetFontSize(120);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetText("MMMM");
    game.Step(2);
    // An average over an area, since a single pixel could fall between two strokes.
    const Color ink = frame.Average(270, 480, 40);
    EXPECT_GT(ink.r, 0.1f) << "strokes of the letters";
    float brightest = 0;
    // Searches a whole row for the same reason. It wants a nearly white pixel, which faint or
    // blurred glyphs would not give.
    for (int x = 170; x < 370; ++x) brightest = std::max(brightest, frame.Pixel(x, 470).r);
    EXPECT_GT(brightest, 0.9f) << "full-coverage glyph pixels";
    EXPECT_TRUE(Near(frame.Pixel(270, 300), Color::Black())) << "nothing outside";
}

// A rounded bar filled from the left is a capsule at every amount: both ends keep their
// radius, and between them it stands the bar's full height.
class CapsuleFill : public testing::TestWithParam<float> {};

// The fill has to be a shorter capsule, not the full bar cut off: a straight cut would leave the
// corner at end - 2 green for 0.1 and 0.5.
TEST_P(CapsuleFill, KeepsItsRoundedEndsAtEveryAmount) {
    const float amount = GetParam();
    GameHarness game;
    OffscreenFrame frame(540, 960);
    ASSERT_TRUE(frame.ok()) << frame.error();
    Canvas* canvas = ui_test::MakeCanvas("Canvas");
    Image* bar = ui_test::MakeImage("Bar", canvas->transform(), {.size = {800, 60}});
    const Color green{0.2f, 0.8f, 0.3f, 1};
    bar->SetColor(green);
    bar->SetRoundedRect(30);
    bar->SetType(ImageType::Filled);
    bar->SetFillAmount(amount);
    game.Step(2);
    // The bar spans 70..470 x 465..495 pixels; its ends are 15-pixel half circles.
    const int end = 70 + static_cast<int>(std::lround(400 * amount));
    const int top = 467, middle = 480;
    EXPECT_TRUE(Near(frame.Pixel(72, middle), green)) << "the start, on its middle row";
    // 13 pixels across and 13 up from the half circle's centre at 85, 480 is about 18, more than
    // the radius of 15. The probe at the other end mirrors it.
    EXPECT_TRUE(Near(frame.Pixel(72, top), Color::Black())) << "the start's rounded corner";
    EXPECT_TRUE(Near(frame.Pixel(end - 3, middle), green)) << "the end, on its middle row";
    EXPECT_TRUE(Near(frame.Pixel(end - 2, top), Color::Black())) << "the end's rounded corner";
    EXPECT_TRUE(Near(frame.Pixel((70 + end) / 2, top), green)) << "full height between the ends";
    EXPECT_TRUE(Near(frame.Pixel((70 + end) / 2, 493), green)) << "down to the bottom edge";
    // At the full amount this point lies beyond the bar itself and would say nothing about the
    // fill.
    if (amount < 1) {
        EXPECT_TRUE(Near(frame.Pixel(end + 3, middle), Color::Black())) << "nothing past the fill";
    }
}

INSTANTIATE_TEST_SUITE_P(Ui, CapsuleFill, testing::Values(0.1f, 0.5f, 1.0f));

// The renderer draws the lists the UI handed over; a canvas that goes takes its list
// with it, so a frame drawn before the next UI update shows the rest and reads nothing freed.
TEST(UiPixels, ACanvasThatGoesLeavesTheHandedListsValid) {
    GameHarness game;
    OffscreenFrame frame;
    ASSERT_TRUE(frame.ok()) << frame.error();
    const Color red{0.9f, 0.1f, 0.1f, 1}, blue{0.1f, 0.1f, 0.9f, 1};
    Canvas* left = ui_test::MakeCanvas("Left");
    // With no size of its own the image is exactly its anchor span, the left half of the canvas;
    // the blue one takes the right half.
    ui_test::MakeImage("A", left->transform(), {.anchorMin = {0, 0}, .anchorMax = {0.5f, 1}, .size = {0, 0}})
        ->SetColor(red);
    Canvas* right = ui_test::MakeCanvas("Right");
    ui_test::MakeImage("B", right->transform(), {.anchorMin = {0.5f, 0}, .anchorMax = {1, 1}, .size = {0, 0}})
        ->SetColor(blue);
    game.Step(2);
    // Both halves have to be seen first, or the black found later would prove nothing.
    ASSERT_TRUE(Near(frame.Pixel(100, 480), red));
    ASSERT_TRUE(Near(frame.Pixel(440, 480), blue));
    Destroy(left->gameObject());
    game.Step(1);  // freed at the end of the frame, after the UI handed its lists over
    // Draws again without a game step, because a step would let the UI hand over fresh lists and
    // the case would not arise.
    frame.Render();
    EXPECT_TRUE(Near(frame.Pixel(100, 480), Color::Black())) << "the destroyed canvas is not drawn";
    EXPECT_TRUE(Near(frame.Pixel(440, 480), blue)) << "the other still is";
}

}  // namespace
}  // namespace brakmoor
