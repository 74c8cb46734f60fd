// The GUI pass: OnGUI of live components runs while the frame is drawn and GUI::Label
// lands where its top-left rectangle says. Text layout is the UI module's; here a
// stand-in fills the label's rectangle so the pass itself is what is checked.

#include "engine/core/engine.h"
#include "engine/core/reflect.h"
#include "engine/render/gui.h"
#include "engine/render/render_hooks.h"
#include "engine/ui/ui_draw_list.h"
#include "tests/engine/render/scene_builder.h"
#include "tests/support/offscreen_frame.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// Draws a label from a component's OnGUI into an offscreen frame and reads pixels back to see
// where it landed. Engine::Frame runs the pass that calls OnGUI, and the label's text goes through
// a hook, where FillRect adds a solid quad to the draw list. The hook is shared by the whole
// process, so the fixture swaps it in for each test and puts the former one back.
class Readout : public Component {
    BRAKMOOR_REFLECT(Readout)
public:
    int calls = 0;
    Rect where{20, 30, 100, 40};
    void OnGUI() override {
        ++calls;
        GUI::SetColor({0, 1, 0, 1});
        GUI::Label(where, "45 fps");
    }
};
BRAKMOOR_COMPONENT(Readout)

void FillRect(UiDrawList& list, const Rect& rect, std::string_view, float, const unsigned char rgba[4]) {
    // Indices count from the start of the shared vertex list, so they are offset by what is
    // already there: after two earlier quads, this one uses vertices 8 to 11.
    const auto base = static_cast<uint32_t>(list.vertices.size());
    const auto first = static_cast<uint32_t>(list.indices.size());
    for (auto [x, y] : {std::pair{rect.x, rect.y}, std::pair{rect.xMax(), rect.y}, std::pair{rect.xMax(), rect.yMax()},
                        std::pair{rect.x, rect.yMax()}}) {
        list.vertices.push_back({x, y, 0, 0, rgba[0], rgba[1], rgba[2], rgba[3]});
    }
    // Two triangles share the diagonal from the top-left to the bottom-right corner.
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    UiDrawCommand command;
    command.firstIndex = first;
    command.indexCount = 6;
    list.commands.push_back(command);
}

class GuiLabels : public ::testing::Test {
protected:
    Engine engine{EngineOptions{}};
    OffscreenFrame frame;
    // Read while the fixture is built, before SetUp replaces the hook, so TearDown restores the
    // right value even if SetUp stops at its assertion.
    RenderHooks::GuiText saved = RenderHooks::Instance().guiText;

    void SetUp() override {
        ASSERT_TRUE(frame.ok()) << frame.error();
        RenderHooks::Instance().guiText = &FillRect;
        test::AddCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
    }
    void TearDown() override { RenderHooks::Instance().guiText = saved; }
};

TEST_F(GuiLabels, LabelShowsAtItsTopLeftRectangle) {
    Readout* readout = GameObject::Create("Debug")->AddComponent<Readout>();
    engine.Frame(1.0 / 45.0);
    EXPECT_EQ(readout->calls, 1);
    EXPECT_GT(frame.Pixel(70, 50).g, 0.9f) << "inside: 20..120 across, 30..70 down";
    // This point and the next two lie 10 pixels outside the bottom, top and right edges, where the
    // camera's black background shows.
    EXPECT_LT(frame.Pixel(70, 80).g, 0.1f);
    EXPECT_LT(frame.Pixel(70, 20).g, 0.1f);
    EXPECT_LT(frame.Pixel(130, 50).g, 0.1f);
}

TEST_F(GuiLabels, OnlyLiveComponentsDrawAndLabelsOutsideThePassAreIgnored) {
    Readout* readout = GameObject::Create("Debug")->AddComponent<Readout>();
    readout->SetEnabled(false);
    // The rectangle covers the whole screen, so a label kept for the next frame would cover both
    // points read below.
    GUI::Label({0, 0, 540, 960}, "not in a pass");
    engine.Frame(1.0 / 45.0);
    EXPECT_EQ(readout->calls, 0);
    EXPECT_LT(frame.Pixel(70, 50).g, 0.1f);
    EXPECT_LT(frame.Pixel(5, 5).g, 0.1f);
}

}  // namespace
}  // namespace brakmoor
