/*
 * Brings a started game to the point where a UI test begins, then finds, measures and taps
 * elements by paths below the screens root. The waits step frames until a screen's isUpdateInput
 * flag or the level is ready, and return false when their frame limit runs out. Lookups see active
 * objects only.
 */
#include "tests/support/menu_start.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_play_manager.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/gui_move.h"
#include "game/ui/preloader_screen.h"
#include "tests/support/input_driver.h"

#include <gtest/gtest.h>

namespace brakmoor {

MenuStart::MenuStart(const std::string& storePath, const std::string& assetRoot) : GameStart(storePath, assetRoot) {}

bool MenuStart::RunPreloader() {
    PreloaderScreen* preloader = PreloaderScreen::instance();
    if (!preloader) return false;
    // The preloader can be destroyed while frames run. The Ref can be tested for that, which the
    // plain pointer can't, so the second wait ends either when the object goes or when its flag
    // drops.
    Ref<PreloaderScreen> kept = preloader;
    game().StepUntil([&] { return preloader->isUpdateInput; }, 20);
    return game().StepUntil([&] { return !kept || !kept->isUpdateInput; }, 120);
}

bool MenuStart::ReachMenu() {
    GamePlayScreen* screen = GamePlayScreen::Instance();
    if (!screen) return false;
    // 1.5 s of preloader, the load, the hand-over and the screen's open delay.
    return game().StepUntil([&] { return screen->isUpdateInput; }, 200);
}

bool MenuStart::ReachLevelReady() {
    if (!ReachMenu()) return false;
    GamePlayManager* flow = GamePlayManager::Instance();
    return flow && game().StepUntil([&] { return flow->IsLevelReady(); }, 120);
}

bool MenuStart::WaitForInput(const ScreenBase& screen) {
    // Once the flag is up, the comma expression runs 25 more frames, about 0.56 s, and still
    // yields true; on a timeout they are skipped.
    return game().StepUntil([&] { return screen.isUpdateInput; }, 30) && (game().Step(25), true);
}

GameObject* MenuStart::Ui(std::string_view path) { return game().Find(std::string(kScreens) + std::string(path)); }

Vector2 MenuStart::PointIn(std::string_view path, float fx, float fy) {
    // When no element is found the point stays at (-1, -1), outside the window, and the test
    // carries on with a recorded failure.
    Vector2 point(-1.0f);
    EXPECT_TRUE(ScreenPoint(game(), std::string(kScreens) + std::string(path), point, {fx, fy}))
        << "no UI element on screen at " << path;
    return point;
}

Rect MenuStart::ScreenRect(const RectTransform& element) {
    UiSystem& ui = UiSystem::Instance();
    ui.Layout(true);
    const Rect& rect = element.rect();
    Vector2 low(0.0f), high(0.0f);
    EXPECT_TRUE(ui.LocalToScreen(element, {rect.x, rect.y}, low));
    EXPECT_TRUE(ui.LocalToScreen(element, {rect.xMax(), rect.yMax()}, high));
    // Both corners are converted, so the size is in window pixels whatever the canvas scale:
    // corners (50, 100) and (250, 160) give 200 by 60.
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

Rect MenuStart::ScreenRect(std::string_view path) {
    GameObject* object = Ui(path);
    const RectTransform* element = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!element) {
        ADD_FAILURE() << "no UI element at " << path;
        return {};
    }
    return ScreenRect(*element);
}

bool MenuStart::TapUi(std::string_view path) { return TapObject(game(), std::string(kScreens) + std::string(path)); }

}  // namespace brakmoor
