// The GUI pass: OnGUI of live components runs once a frame while a renderer draws, and
// GUI::Label's text lands inside its top-left rectangle, on top of everything.

#include "engine/core/engine.h"
#include "engine/core/reflect.h"
#include "engine/render/render_registry.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/render/scene_builder.h"
#include "tests/support/game_harness.h"
#include "tests/support/offscreen_frame.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brakmoor {
namespace {

class Readout : public Component {
    BRAKMOOR_REFLECT(Readout)
public:
    int calls = 0;
    bool sawPass = false;
    Rect where{20, 30, 200, 40};
    void OnGUI() override {
        ++calls;
        sawPass = GUI::inPass();
        GUI::SetColor({0, 1, 0, 1});
        GUI::SetFontSize(24);
        GUI::Label(where, "45 fps");
    }
};
BRAKMOOR_COMPONENT(Readout)

// Brightest green over a block of pixels (x from the left, y from the top).
float MaxGreen(OffscreenFrame& frame, int x0, int y0, int x1, int y1) {
    float best = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) best = std::max(best, frame.Pixel(x, y).g);
    }
    return best;
}

class GuiLabels : public ::testing::Test {
protected:
    GameHarness game;
    OffscreenFrame frame;

    void SetUp() override {
        ASSERT_TRUE(frame.ok()) << frame.error();
        UiSystem::Instance();  // the app makes it at start-up
        test::AddCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
    }
};

TEST_F(GuiLabels, LabelShowsInsideItsTopLeftRectangle) {
    Readout* readout = GameObject::Create("Debug")->AddComponent<Readout>();
    game.Step(1);
    EXPECT_EQ(readout->calls, 1);
    EXPECT_TRUE(readout->sawPass);
    EXPECT_GT(MaxGreen(frame, 20, 30, 220, 70), 0.5f) << "text inside 20..220 across, 30..70 down";
    EXPECT_LT(MaxGreen(frame, 0, 72, 300, 120), 0.1f) << "below";
    EXPECT_LT(MaxGreen(frame, 0, 0, 300, 28), 0.1f) << "above";
    EXPECT_LT(MaxGreen(frame, 0, 30, 18, 70), 0.1f) << "left";
    EXPECT_FALSE(GUI::inPass());
}

TEST_F(GuiLabels, OnlyLiveComponentsDrawAndLabelsOutsideThePassAreIgnored) {
    Readout* readout = GameObject::Create("Debug")->AddComponent<Readout>();
    readout->SetEnabled(false);
    GUI::Label({0, 0, 540, 960}, "not in a pass");
    game.Step(1);
    EXPECT_EQ(readout->calls, 0);
    EXPECT_LT(MaxGreen(frame, 0, 0, 300, 120), 0.1f);
    for (const UiDrawList* list : RenderRegistry::Instance().uiLists) EXPECT_TRUE(list->commands.empty());
}

TEST(GuiPass, NoRendererNoPass) {
    GameHarness game;
    UiSystem::Instance();
    Readout* readout = GameObject::Create("Debug")->AddComponent<Readout>();
    game.Step(3);
    EXPECT_EQ(readout->calls, 0) << "headless runs draw no labels";
}

}  // namespace
}  // namespace brakmoor
