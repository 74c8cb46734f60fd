/*
 * Runs the choosing and buying of worlds on top of ScreenBase. Opening hides the dialog, gives the
 * tiles their lock flag and index, and puts the frame and the pager on the saved world. A tap
 * passes through SetCar: an unlocked tile goes on to SetCurrPlayerCar, a locked one waits in
 * currCarDef until Buy takes it up after Yes. Both paths meet in SetCurrPlayerCar, which saves the
 * world, hands it to the game flow and leaves. A tile's place in carDefArray is its world index,
 * so Awake has to fill the array before the screen opens.
 */
#include "game/ui/world_selection_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/flow_calls.h"
#include "game/core/settings/manager_instance.h"
#include "game/progress/local_data_manager.h"
#include "game/ui/ui_refs.h"

#include <algorithm>
#include <string>

namespace brakmoor {

void WorldSelectionScreen::Awake() {
    std::vector<CarScreenDef*> found;
    GetComponentsInChildren(found, true);
    // The order found here becomes the world numbering, so reordering the tiles in the scene
    // changes which saved flag each one reads.
    carDefArray.assign(found.begin(), found.end());
    ScreenBase::Awake();
}

WorldSelectionScreen* WorldSelectionScreen::Instance() { return FindManager(_instance); }

std::string WorldSelectionScreen::PurchaseText(const CarScreenDef& def) {
    return "Purchase " + def.carName + " \n for " + std::to_string(def.unlockCost) + " coins";
}

void WorldSelectionScreen::InitScreen(const std::string& _callSource) {
    SetShown(panel, false);
    ScreenBase::InitScreen(_callSource);
    OnScreenLoadComplete();
    SetUp();
    // Only the frame moves onto the current world: opening neither reloads it nor closes.
    const int32_t current = LocalDataManager::GetCurrWorld();
    // The sign is tested before the array is indexed. With 5 tiles, a saved -1 or 5 gives null, as
    // does an empty reference, and the screen still opens without moving the frame.
    const CarScreenDef* tile =
        current >= 0 && current < static_cast<int32_t>(carDefArray.size()) ? carDefArray[current].Get() : nullptr;
    if (tile) {
        FrameTile(*tile);
        if (SwipeControl* strip = pager.Get()) {
            // Also the start: the pager sets itself up on its first frame, after this.
            strip->startValue = current;
            strip->currentValue = current;
            // UpdateLoop places the strip by smoothValue, so setting it along with the target
            // shows the page at once instead of gliding there.
            strip->smoothValue = static_cast<float>(current);
        }
    } else {
        Log::Error("WorldSelectionScreen: no tile for the saved world {}", current);
    }
    ShowCoins();
}

void WorldSelectionScreen::SetUp() {
    const std::vector<bool>& unlocked = LocalDataManager::UnlockedWorld();
    for (size_t i = 0; i < carDefArray.size(); ++i) {
        if (!carDefArray[i]) continue;
        // Flags may be fewer than tiles: with 3 flags, the tile at index 3 counts as locked.
        const bool open = i < unlocked.size() && unlocked[i];
        carDefArray[i]->Init(open, static_cast<int32_t>(i));
    }
}

void WorldSelectionScreen::SetCar(CarScreenDef* _def) {
    if (!_def || !isUpdateInput) return;
    // The finger that paged the strip lifted over a tile: that was a swipe, not a choice.
    if (const SwipeControl* strip = pager.Get(); strip && strip->lastPressWasDrag()) return;
    if (_def->isUnlocked) {
        SetCurrPlayerCar(_def);
        return;
    }
    currCarDef = _def;
    SetLabel(purchaseText, PurchaseText(*_def));
    // A balance equal to the price is enough. Just one of the two button groups is shown, so Yes
    // is offered only for a price that can be paid.
    const bool canBuy = LocalDataManager::PlayerCredit() >= _def->unlockCost;
    SetShown(YesNoBtnGO, canBuy);
    SetShown(okayBtnGO, !canBuy);
    SetShown(panel, true);
}

void WorldSelectionScreen::SetCarFrom(const MessageArg& argument) {
    auto* component = dynamic_cast<Component*>(argument.object());
    if (!component) return;
    SetCar(component->GetComponentInParent<CarScreenDef>());
}

void WorldSelectionScreen::SetCurrPlayerCar(CarScreenDef* _def) {
    if (LocalDataManager* data = LocalDataManager::Instance()) data->SetWorld(_def->index);
    FrameTile(*_def);
    // The flow counts worlds from 1 while the saved index counts from 0: tile 0 is saved as 0 and
    // passed on as 1.
    flow::SetWorld(_def->index + 1);
    ExitScreen();
}

void WorldSelectionScreen::Buy() {
    CarScreenDef* def = currCarDef.Get();
    if (!def) return;
    // The dialog offered Yes for the balance it saw; a balance that shrank since must
    // not go below zero.
    if (LocalDataManager::PlayerCredit() < def->unlockCost) {
        // SetCar compares the balance again, so the dialog changes from Yes/No to Okay.
        SetCar(def);
        return;
    }
    // The cast comes before the minus, so the price is negated as a signed 64-bit number.
    flow::SetCredit(-static_cast<int64_t>(def->unlockCost));
    if (LocalDataManager* data = LocalDataManager::Instance()) data->UnlockWorld(def->index);
    SetCurrPlayerCar(def);
    def->OnUnlock();
    ShowCoins();
    SetShown(panel, false);
    // With the pending tile cleared, a further Yes returns at the top and cannot charge twice.
    currCarDef = nullptr;
}

void WorldSelectionScreen::ButtonClick(Button* button) {
    ScreenBase::ButtonClick(button);
    if (!isUpdateInput || !button) return;
    const std::string& name = button->name();
    if (name == "Yes") {
        Buy();
    } else if (name == "No" || name == "OkayGo") {
        SetShown(panel, false);
    } else if (name == "Close") {
        Log::Info("Call Course : {}", callSource);
        ExitScreen();
    } else if (name == "Settings") {
        ExitScreen();
    }
}

void WorldSelectionScreen::ShowCoins() {
    SetLabel(tCoins, std::to_string(LocalDataManager::PlayerCredit()));
}

void WorldSelectionScreen::FrameTile(const CarScreenDef& def) {
    RectTransform* select = selectRect.Get();
    const RectTransform* tileRect = def.thisRect.Get();
    if (!select || !tileRect) return;
    Transform* frame = select->transform();
    const Transform* tile = tileRect->transform();
    // Side by side on the strip the anchored place is exact even before a layout pass.
    if (frame->parent() == tile->parent()) {
        select->SetAnchoredPosition(tileRect->anchoredPosition());
    } else {
        // Anchored positions under different parents have different origins, so here the world
        // position is copied instead.
        frame->SetPosition(tile->position());
    }
}

void WorldSelectionScreen::UpdateLoop() {
    SwipeControl* strip = pager.Get();
    RectTransform* tiles = tileStrip.Get();
    if (!strip || !tiles) return;
    PageToFocusedTile(*strip);
    // Page 2 at a spacing of 300 puts the strip at x = -600; y keeps its value.
    tiles->SetAnchoredPosition(Vector2(-strip->smoothValue * tileSpacing, tiles->anchoredPosition().y));
}

// Keys may focus a tile beside the view: the strip glides to it, as a swipe would.
void WorldSelectionScreen::PageToFocusedTile(SwipeControl& strip) {
    const UiSystem* ui = UiSystem::TryInstance();
    const Selectable* focus = ui && ui->focusShown() ? ui->focused() : nullptr;
    if (!focus) return;
    const CarScreenDef* tile = focus->GetComponentInParent<CarScreenDef>();
    if (!tile || tile->index == strip.currentValue) return;
    // Only the target changes here, and the tile index is held within the pager's pages: index 4
    // with a maxValue of 3 gives 3.
    strip.currentValue = std::clamp(tile->index, 0, strip.maxValue);
}

}  // namespace brakmoor
