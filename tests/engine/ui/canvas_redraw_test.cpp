// A canvas is laid out again only where something changed: each change shows in the
// next frame's draw list (the same list a layout from nothing gives), moves or recolours
// only the graphics it touches, and an unchanged frame writes nothing.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/app.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_test_tree.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

using namespace ui_test;

// Raw pointers into the tree that MakeHud builds, so that a case can change one graphic without
// looking it up. Nothing here owns or frees the objects. Five graphics draw: score, bar, panel
// image, badge and faded image.
struct Hud {
    Canvas* canvas = nullptr;
    Text* score = nullptr;
    Image* bar = nullptr;
    RectTransform* panel = nullptr;  // holds the badge
    Image* panelImage = nullptr;
    Image* badge = nullptr;
    CanvasGroup* group = nullptr;  // over the faded image
    Image* faded = nullptr;
};

// Builds the same small tree for each test. Two graphics hang below another element, the badge
// under the panel and the faded image under the group, so a change made to a parent can be checked
// by what it does to its child. Callers create the GameHarness first.
Hud MakeHud() {
    Hud hud;
    hud.canvas = MakeCanvas("Hud");
    Transform* root = hud.canvas->transform();
    RectTransform* scoreRect = MakeElement("Score", root, {.position = {0, 600}, .size = {400, 100}});
    hud.score = scoreRect->gameObject()->AddComponent<Text>();
    hud.score->SetFontSize(48);
    // The text cases lean on these two characters: "34" has as many and is patched in place,
    // "12345" has more and needs the list filled again, and setting "12" once more must cost
    // nothing.
    hud.score->SetText("12");
    hud.bar = MakeImage("Bar", root, {.position = {0, 400}, .size = {600, 40}});
    hud.bar->SetType(ImageType::Filled);
    hud.bar->SetFillMethod(FillMethod::Horizontal);
    hud.bar->SetFillAmount(0.5f);
    hud.panel = MakeElement("Panel", root, {.position = {-200, 0}, .size = {300, 300}});
    hud.panelImage = hud.panel->gameObject()->AddComponent<Image>();
    hud.badge = MakeImage("Badge", hud.panel->transform(), {.position = {50, 50}, .size = {80, 80}});
    RectTransform* groupRect = MakeElement("Group", root, {.position = {300, -300}, .size = {200, 200}});
    hud.group = groupRect->gameObject()->AddComponent<CanvasGroup>();
    hud.faded = MakeImage("Faded", groupRect->transform(), {.size = {100, 100}});
    return hud;
}

// A copy by value, because the canvas goes on changing its own list; a reference kept from before
// a change would end up compared with itself.
struct ListCopy {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;
};

// Takes only the geometry and the draw commands. The list's canvasToWorld is left out, so it plays
// no part in Same.
ListCopy Copy(const UiDrawList& list) { return {list.vertices, list.indices, list.commands}; }

// Compares bytes, not values within a tolerance: a vertex patched in place has to come out bit for
// bit as a fresh layout writes it, and even 0 and -0 would differ. The empty check keeps memcmp
// away from the null pointers that empty vectors may return.
bool SameVertices(const std::vector<UiVertex>& a, const std::vector<UiVertex>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(UiVertex)) == 0);
}

// Order counts as well as content: the same commands in another sequence are a different list.
bool SameCommands(const std::vector<UiDrawCommand>& a, const std::vector<UiDrawCommand>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].texture != b[i].texture || a[i].firstIndex != b[i].firstIndex || a[i].indexCount != b[i].indexCount) {
            return false;
        }
    }
    return true;
}

bool Same(const ListCopy& a, const ListCopy& b) {
    return SameVertices(a.vertices, b.vertices) && a.indices == b.indices && SameCommands(a.commands, b.commands);
}

// A snapshot of counters that keep running for the canvas' whole life. The tests look only at the
// difference between two snapshots, so what the first frames cost drops out.
struct Counts {
    int recordings, listBuilds, graphicsWritten;
};

Counts CountsOf(const Canvas& canvas) {
    const CanvasRecords& records = canvas.records();
    return {records.recordings, records.listBuilds, records.graphicsWritten};
}

// One change and what the next frame may spend on it. The three numbers are increases over that
// single frame, not totals. In the cases below a walk of the tree always brings a new list with
// it, and a new list leaves nothing to write in place.
struct RedrawCase {
    const char* name;
    std::function<void(Hud&)> change;
    int recordings;       // the tree walked afresh
    int listBuilds;       // the draw list filled afresh
    int graphicsWritten;  // graphics written again in place
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a case
// would be shown as the raw bytes of the struct.
void PrintTo(const RedrawCase& c, std::ostream* out) { *out << c.name; }

// The parameterised suite runs as "Changes/CanvasRedraw", which is why the plain TESTs further
// down can use the same suite name without this fixture.
class CanvasRedraw : public testing::TestWithParam<RedrawCase> {};

// Checks a change from three sides: the counters show how much work it caused, the lists before
// and after show whether it became visible, and a forced layout shows whether the kept list is
// still right. The last one catches a patch that altered something but left other vertices stale.
TEST_P(CanvasRedraw, ShowsEachChangeInTheNextFrameAndRedoesOnlyIt) {
    const RedrawCase& c = GetParam();
    GameHarness game;
    App::Global().SetScreenSize(540, 960);
    Hud hud = MakeHud();
    // Lets the first recording and list build happen before the counters are read; otherwise they
    // would be charged to the change.
    game.Step(3);
    const ListCopy before = Copy(hud.canvas->drawList());
    // Two empty lists would compare as equal and let the unchanged cases pass without drawing
    // anything.
    ASSERT_FALSE(before.vertices.empty());
    const Counts start = CountsOf(*hud.canvas);

    c.change(hud);
    game.Step();
    const ListCopy after = Copy(hud.canvas->drawList());
    const Counts end = CountsOf(*hud.canvas);
    EXPECT_EQ(end.recordings - start.recordings, c.recordings) << "walks of the whole tree";
    EXPECT_EQ(end.listBuilds - start.listBuilds, c.listBuilds) << "draw lists filled afresh";
    EXPECT_EQ(end.graphicsWritten - start.graphicsWritten, c.graphicsWritten) << "graphics written in place";
    // The expected costs also decide what must be seen: any work at all has to alter the list, and
    // a case of 0, 0, 0 has to leave it identical.
    if (c.recordings + c.listBuilds + c.graphicsWritten > 0) {
        EXPECT_FALSE(Same(before, after)) << "the change shows in the next frame";
    } else {
        EXPECT_TRUE(Same(before, after));
    }

    // What was kept and patched is what a layout from nothing draws.
    hud.canvas->records().Invalidate();
    // The end counters were taken above, so the work of this forced layout does not count against
    // the case.
    UiSystem::Instance().Layout(true);
    EXPECT_TRUE(Same(after, Copy(hud.canvas->drawList()))) << "the patched list matches a fresh one";
}

// The numbers after each change are walks, list builds and graphics written. Moving the panel from
// (-200, 0) to (-150, 20) gives 0, 0, 2: its own image and the badge. Fading the badge out gives
// 0, 1, 0, as the recorded tree still holds, while hiding its object gives 1, 1, 0 because the
// tree itself changed.
INSTANTIATE_TEST_SUITE_P(
    Changes, CanvasRedraw,
    testing::Values(RedrawCase{"nothing", [](Hud&) {}, 0, 0, 0},
                    RedrawCase{"text of the same length", [](Hud& h) { h.score->SetText("34"); }, 0, 0, 1},
                    RedrawCase{"longer text", [](Hud& h) { h.score->SetText("12345"); }, 0, 1, 0},
                    RedrawCase{"the same text again", [](Hud& h) { h.score->SetText("12"); }, 0, 0, 0},
                    RedrawCase{"fill", [](Hud& h) { h.bar->SetFillAmount(0.8f); }, 0, 0, 1},
                    RedrawCase{"colour", [](Hud& h) { h.badge->SetColor(Color(1, 0, 0, 1)); }, 0, 0, 1},
                    RedrawCase{"tint", [](Hud& h) { h.panelImage->SetTint(Color(0.5f, 0.5f, 0.5f, 1)); }, 0, 0, 1},
                    RedrawCase{"position of a parent moves its child too",
                               [](Hud& h) { h.panel->SetAnchoredPosition({-150, 20}); }, 0, 0, 2},
                    RedrawCase{"position set on the transform",
                               [](Hud& h) { h.badge->transform()->SetLocalPosition({10, 10, 0}); }, 0, 0, 1},
                    RedrawCase{"size (the child, anchored at the middle, stays)",
                               [](Hud& h) { h.panel->SetSizeDelta({320, 300}); }, 0, 0, 1},
                    RedrawCase{"rotation", [](Hud& h) { h.badge->transform()->SetLocalEulerAngles({0, 0, 30}); }, 0, 0, 1},
                    RedrawCase{"group alpha", [](Hud& h) { h.group->SetAlpha(0.5f); }, 0, 0, 1},
                    RedrawCase{"group faded out", [](Hud& h) { h.group->SetAlpha(0.0f); }, 0, 1, 0},
                    RedrawCase{"colour faded out", [](Hud& h) { h.badge->SetColor(Color(1, 1, 1, 0)); }, 0, 1, 0},
                    RedrawCase{"object hidden", [](Hud& h) { h.badge->gameObject()->SetActive(false); }, 1, 1, 0},
                    RedrawCase{"graphic switched off", [](Hud& h) { h.bar->SetEnabled(false); }, 1, 1, 0},
                    RedrawCase{"child added",
                               [](Hud& h) { MakeImage("New", h.panel->transform(), {.size = {10, 10}}); }, 1, 1, 0},
                    RedrawCase{"resize", [](Hud&) { App::Global().SetScreenSize(720, 1280); }, 1, 1, 0}),
    [](const testing::TestParamInfo<RedrawCase>& param) {
        std::string name = param.param.name;
        for (char& ch : name) {
            // GoogleTest does not accept spaces or punctuation in a test name, so "group alpha"
            // becomes "group_alpha". Names must still differ after this. The cast matters because
            // isalnum is undefined for negative char values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// Also watches the text's own counters: a text that laid itself out again each frame to the same
// result could leave the canvas' counters still.
TEST(CanvasRedraw, SteadyFramesWriteNothing) {
    GameHarness game;
    App::Global().SetScreenSize(540, 960);
    Hud hud = MakeHud();
    game.Step(3);
    const Counts start = CountsOf(*hud.canvas);
    const int scoreBuilds = hud.score->meshBuildCount();
    const int layouts = hud.score->layoutCount();
    game.Step(20);
    const Counts end = CountsOf(*hud.canvas);
    EXPECT_EQ(end.recordings, start.recordings);
    EXPECT_EQ(end.listBuilds, start.listBuilds);
    EXPECT_EQ(end.graphicsWritten, start.graphicsWritten);
    EXPECT_EQ(hud.score->meshBuildCount(), scoreBuilds);
    EXPECT_EQ(hud.score->layoutCount(), layouts);
}

// Only the list's matrix may follow the movement. Vertices stored in world units would have to be
// rewritten at each of the ten steps.
TEST(CanvasRedraw, AWorldCanvasMovedWholeWritesNoVertex) {
    GameHarness game;
    GameObject* object = GameObject::Create("Bar");
    object->AddComponent<RectTransform>()->SetSizeDelta({2, 0.3f});
    auto* canvas = object->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::WorldSpace);
    MakeImage("Fill", object->transform(), {.size = {1.5f, 0.2f}});
    game.Step(2);
    const Counts start = CountsOf(*canvas);
    const std::vector<UiVertex> before = canvas->drawList().vertices;
    for (int i = 1; i <= 10; ++i) {
        object->transform()->SetPosition({0.3f * static_cast<float>(i), 1, 5});
        game.Step();
        // Column 3 holds the translation. The comparison is exact because both sides evaluate the
        // same float expression, from 0.3 in the first step up to ten times that.
        EXPECT_EQ(canvas->drawList().canvasToWorld[3].x, 0.3f * static_cast<float>(i)) << "the list goes where the canvas is";
    }
    const Counts end = CountsOf(*canvas);
    EXPECT_EQ(end.recordings, start.recordings);
    EXPECT_EQ(end.listBuilds, start.listBuilds);
    EXPECT_EQ(end.graphicsWritten, start.graphicsWritten);
    EXPECT_TRUE(SameVertices(before, canvas->drawList().vertices)) << "vertices are in the canvas' own units";
}

// The ring is added behind vertices that are kept from frame to frame, so the old ring has to go
// before a new one is added. Growth over the five idle frames would show a ring piling up, and the
// return to the starting count shows that clearing the focus removes all of it.
TEST(CanvasRedraw, TheFocusRingIsDrawnOnTopOfAKeptList) {
    GameHarness game;
    App::Global().SetScreenSize(540, 960);
    Canvas* canvas = MakeCanvas("Menu");
    Button* button = MakeButton("Start", canvas->transform(), {.size = {300, 120}});
    game.Step(2);
    const size_t own = canvas->drawList().vertices.size();
    UiSystem::Instance().SetFocus(button, true);
    game.Step();
    const size_t withRing = canvas->drawList().vertices.size();
    EXPECT_GT(withRing, own) << "the ring follows the canvas' own quads";
    game.Step(5);
    EXPECT_EQ(canvas->drawList().vertices.size(), withRing) << "one ring, not one more every frame";
    UiSystem::Instance().SetFocus(nullptr, false);
    game.Step();
    EXPECT_EQ(canvas->drawList().vertices.size(), own);
}

}  // namespace
}  // namespace brakmoor
