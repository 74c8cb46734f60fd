// The HUD through one level of the shipped game, state by state (the menu, a run, a boss
// fight, the death and its banner, the menu again with the soldier resting, a pause, the
// level-over popup): no two HUD rectangles overlap, none covers the soldier's projected box, and
// the frame-time readout lies clear of them all. Full-screen backdrops (the popup's and
// the pause's dimming, the fade) are not HUD rectangles; the cards on them are.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/app.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/frame_time_readout.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/player/player.h"
#include "game/track/opponents/enemy_boss.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/pause_screen.h"
#include "tests/support/input_driver.h"
#include "tests/support/temp_data.h"
#include "tests/support/whole_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

constexpr int kSecond = 45;

struct Box {
    std::string name;
    Rect rect;  // window pixels from the lower left
};

std::string Describe(const Rect& r) {
    return "[" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + "]";
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

class HudLayout : public testing::Test {
protected:
    void SetUp() override {
        App::Global().SetScreenSize(540, 960);
        game = std::make_unique<WholeGame>(store.root() + "/prefs.db", WholeGame::DataWithTuning(data, WholeGame::kQuickLevel));
        ASSERT_TRUE(game->ReachMenu());
    }

    bool Shown(const GameObject* object) { return object && object->activeInHierarchy(); }

    // An element's rectangle, with the listed children that stick out of it (a marker).
    void Add(std::vector<Box>& boxes, std::string_view path, std::initializer_list<const char*> parts = {}) {
        GameObject* object = game->Ui(path);
        if (!Shown(object)) return;
        Rect rect = game->ScreenRect(path);
        for (const char* part : parts) {
            const std::string child = std::string(path) + "/" + part;
            if (Shown(game->Ui(child))) rect = Union(rect, game->ScreenRect(child));
        }
        boxes.push_back({std::string(path), rect});
    }
    void AddElement(std::vector<Box>& boxes, const std::string& name, GameObject* object) {
        if (!Shown(object)) return;
        if (const RectTransform* rect = object->GetComponent<RectTransform>()) boxes.push_back({name, game->ScreenRect(*rect)});
    }

    std::vector<Box> HudBoxes() {
        std::vector<Box> boxes;
        for (const char* pill : {"DistancePill", "LevelPill", "CoinsPill"}) Add(boxes, std::string("GamePlay/Content/Hud/") + pill);
        Add(boxes, "GamePlay/Content/Hud/Health", {"Low"});
        Add(boxes, "GamePlay/Content/Hud/Progress", {"Boss", "Runner"});
        Add(boxes, "GamePlay/Content/Hud/RestHint");
        Add(boxes, "Defeat/Content/Band");
        for (const char* item : {"Worlds", "More", "Start", "Settings", "Card1", "Card2", "Card3", "Card4"}) {
            Add(boxes, std::string("GamePlay/Content/StartGroup/") + item);
        }
        Add(boxes, "GamePlay/Content/LevelOver/Box");
        Add(boxes, "Pause/Content/Box");
        if (EnemyBoss* boss = game->flow().GetCurrBoss(); boss && Shown(boss->healthBarBase.Get())) {
            Transform* frame = boss->healthBarBase->transform()->Find("Frame");
            Transform* name = frame ? frame->Find("Name") : nullptr;
            if (frame) AddElement(boxes, "boss bar", frame->gameObject());
            if (name) AddElement(boxes, "boss name", name->gameObject());
        }
        return boxes;
    }

    // The soldier as drawn: every shown renderer's bounds through the main camera.
    Rect SoldierBox() {
        Player* soldier = game->soldier();
        const Camera* camera = Camera::main();
        if (!soldier || !camera) return {};
        std::vector<Renderer*> renderers;
        soldier->GetComponentsInChildren(renderers);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Renderer* renderer : renderers) {
            if (!renderer->isActiveAndEnabled()) continue;
            const Bounds bounds = renderer->worldBounds();
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 point(corner & 1 ? bounds.max().x : bounds.min().x, corner & 2 ? bounds.max().y : bounds.min().y,
                                    corner & 4 ? bounds.max().z : bounds.min().z);
                const Vector3 screen = camera->WorldToScreenPoint(point);
                x0 = std::min(x0, screen.x);
                y0 = std::min(y0, screen.y);
                x1 = std::max(x1, screen.x);
                y1 = std::max(y1, screen.y);
            }
        }
        return x1 > x0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
    }

    void Check(const char* state) {
        SCOPED_TRACE(state);
        const std::vector<Box> boxes = HudBoxes();
        ASSERT_FALSE(boxes.empty());
        const Rect soldier = SoldierBox();
        EXPECT_GT(soldier.height, 20.0f) << "the soldier is on screen";
        const Rect top = FrameTimeReadout::Place(540, 960);
        const Rect readout(top.x, 960 - top.yMax(), top.width, top.height);
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Rect& a = boxes[i].rect;
            EXPECT_FALSE(Overlap(a, soldier)) << boxes[i].name << " " << Describe(a) << " covers the soldier " << Describe(soldier);
            EXPECT_FALSE(Overlap(a, readout)) << boxes[i].name << " lies under the frame-time readout";
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(Overlap(a, boxes[j].rect)) << boxes[i].name << " " << Describe(a) << " overlaps " << boxes[j].name << " " << Describe(boxes[j].rect);
            }
        }
    }

    TempData data;
    TempData store;
    std::unique_ptr<WholeGame> game;
};

TEST_F(HudLayout, NoHudRectangleOverlapsAnotherOrTheSoldierInAnyState) {
    game->game().Step(kSecond);
    Check("menu");

    ASSERT_TRUE(game->StartWhenHealed());
    Player* soldier = game->soldier();
    // After the tutorial's first seconds.
    game->game().Step(12 * kSecond);
    ASSERT_EQ(soldier->state != PlayerState::MenuIdle, true);
    Check("run");

    PressBack(game->game());
    ASSERT_TRUE(PauseScreen::Instance()->isPaused());
    Check("pause");
    Tap(game->game(), {270, 80});  // outside the card
    ASSERT_FALSE(PauseScreen::Instance()->isPaused());

    ASSERT_TRUE(game->game().StepUntil([] { return GlobalClass::isBossFight; }, 240 * kSecond));
    game->game().Step(2 * kSecond);
    Check("boss fight");

    ASSERT_TRUE(game->game().StepUntil([&] { return soldier->hitPoints == 0; }, 120 * kSecond));
    game->game().Step(kSecond);
    Check("death");
    // Checked as it comes, over the run it ends; once the menu is back under the cover the
    // banner lies over the cover, and it is gone before the cover is half clear.
    ASSERT_TRUE(game->game().StepUntil([&] { return game->Showing("Defeat/Content"); }, 3 * kSecond));
    game->game().Step(kSecond / 2);
    Check("the defeat banner over the fade");

    ASSERT_TRUE(game->game().StepUntil([] { return !GlobalClass::isBossFight; }, 3 * kSecond));
    ASSERT_TRUE(game->WaitForInput(game->screen()));
    game->game().Step(2 * kSecond);
    ASSERT_TRUE(game->game().StepUntil([&] { return !game->Showing("Defeat/Content"); }, 3 * kSecond));
    ASSERT_LT(soldier->hitPoints * 3, soldier->maxHP) << "resting at low health";
    EXPECT_TRUE(game->Showing("GamePlay/Content/Hud/RestHint")) << "and told so";
    Check("menu after the death");

    ASSERT_TRUE(game->StartWhenHealed());
    ASSERT_TRUE(game->game().StepUntil([&] { return game->Showing(WholeGame::kPopup); }, 360 * kSecond));
    game->game().Step(kSecond / 2);
    Check("level-over popup");
}

}  // namespace
}  // namespace brakmoor
