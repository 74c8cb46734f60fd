// A steady HUD (bars filling, numbers counting, a held finger, a fading group, a hit
// number following a point) must not touch the heap frame after frame.

#include "engine/core/reflect.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/app.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/number_format.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_tree.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Builds a HUD, plays it until its buffers have grown, then counts heap allocations over 600 more
// frames and expects none. HudDriver is the load: its Update changes the bars, numbers, group
// alpha and hit number once a frame, through pointers the test fills in. Scripted fingers tap and
// drag meanwhile, so input routing falls inside the counted stretch too. The driver must be wired
// up before the first Step, because Update uses group and hitNumber without a null check.
BRAKMOOR_COUNT_ALLOCATIONS()

namespace brakmoor {
namespace {

class HudDriver : public Component {
    BRAKMOOR_REFLECT(HudDriver)
public:
    std::vector<Image*> bars;
    std::vector<Text*> numbers;
    CanvasGroup* group = nullptr;
    RectTransform* hitNumber = nullptr;
    // Kept between frames so that clear() leaves the buffer in place and the next number is
    // formatted into it again.
    std::string scratch;
    int frame = 0;

    void Update() override {
        ++frame;
        // Runs from 0.00 to 1.19 and starts over, so amounts above 1 are fed in too: frame 119
        // gives bar 0 a fill of 1.19, frame 120 gives 0. Adding i keeps neighbouring bars one step
        // apart.
        for (size_t i = 0; i < bars.size(); ++i) bars[i]->SetFillAmount(static_cast<float>((frame + i) % 120) / 100.0f);
        // Values climb by 7 a frame within 1000..9999: frame 1285 gives number 0 the text "9995
        // M", and frame 1286 wraps to "1002 M".
        for (size_t i = 0; i < numbers.size(); ++i) {
            scratch.clear();
            // Same lengths come back every 9000 frames; the warm-up has seen them all.
            NumberFormat::Composite("{0} M", {int64_t{1000 + (frame * 7 + static_cast<int>(i)) % 9000}}, scratch);
            numbers[i]->SetText(scratch);
        }
        group->SetAlpha(static_cast<float>(frame % 100) / 100.0f);
        hitNumber->transform()->SetLocalPosition({static_cast<float>(frame % 200), 40, 0});
    }
};
BRAKMOOR_COMPONENT(HudDriver);

TEST(UiAllocations, SteadyHudFramesDoNotTouchTheHeap) {
    GameHarness game;
    App::Global().SetScreenSize(540, 960);
    Canvas* canvas = ui_test::MakeCanvas("Hud");
    auto* driver = canvas->gameObject()->AddComponent<HudDriver>();
    RectTransform* screen = ui_test::MakeElement("Screen", canvas->transform(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    driver->group = screen->gameObject()->AddComponent<CanvasGroup>();
    for (int i = 0; i < 8; ++i) {
        Image* bar = ui_test::MakeImage("Bar", screen->transform(), {.position = {0, 600.0f - 120 * i}, .size = {600, 40}});
        bar->SetType(ImageType::Filled);
        bar->SetFillMethod(i % 2 ? FillMethod::Radial360 : FillMethod::Horizontal);
        driver->bars.push_back(bar);
        RectTransform* label = ui_test::MakeElement("Label", bar->transform(), {.size = {300, 60}});
        Text* text = label->gameObject()->AddComponent<Text>();
        text->SetFontSize(36);
        text->SetResizeTextForBestFit(i % 3 == 0);
        driver->numbers.push_back(text);
    }
    // 1080 canvas units span 540 pixels, so the button's centre lies at x 270, y 480 - 400 = 80,
    // which is where finger 0 presses.
    Button* button = ui_test::MakeButton("Start", screen->transform(), {.position = {0, -800}, .size = {300, 120}});
    button->GetComponent<Image>()->SetRoundedRect(30);
    int clicks = 0;
    button->onClick().AddListener([&clicks](const MessageArg&) { ++clicks; });

    GameObject* eye = GameObject::Create("GuiCamera");
    Camera* camera = eye->AddComponent<Camera>();
    Canvas* floating = ui_test::MakeCanvas("HitNumber");
    floating->SetRenderMode(RenderMode::ScreenSpaceCamera);
    floating->SetWorldCamera(camera);
    floating->SetPlaneDistance(20);
    floating->SetRaycastTarget(false);
    RectTransform* hit = ui_test::MakeElement("Number", floating->transform(), {.size = {200, 80}});
    hit->gameObject()->AddComponent<Text>()->SetText("+125");
    driver->hitNumber = hit;

    ScriptedInput input;
    auto play = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            // A finger taps the button every 30 frames and holds the screen in between.
            const int phase = f % 30;
            if (phase == 0) input.Press(0, {270, 80});
            if (phase == 2) input.Release(0);
            if (phase == 5) input.Press(1, {100.0f + f % 50, 700});
            if (phase > 5 && phase < 28) input.MoveTo(1, {100.0f + (f * 3) % 200, 700});
            if (phase == 28) input.Release(1);
            game.Step();
        }
    };
    play(9000 / 7 + 200);  // warm-up: every number text length, atlases, buffers at size
    const int clicksBefore = clicks;
    // Counting starts once the warm-up is over, and Stop() comes straight after play(), before
    // later checks can allocate.
    AllocationCount count;
    play(600);
    EXPECT_EQ(count.Stop(), 0);
    // 600 frames are 20 rounds of 30 with one tap in each. Without this check a HUD deaf to input
    // would pass as well.
    EXPECT_EQ(clicks - clicksBefore, 20) << "the taps were routed while counting";
    EXPECT_FALSE(canvas->drawList().vertices.empty());
}

}  // namespace
}  // namespace brakmoor
