/*
 * Times the start against a steady-clock value taken during static initialisation and logs two
 * milestones. Mark closes one phase at a time into fixed arrays. The first AfterFrame call closes
 * the last phase itself and prints the whole list, and AfterFrame then polls the scene after each
 * frame until a tap on the Start button would reach it. Phase names are kept as pointers, so they
 * must stay valid until that first frame.
 */
#include "app/startup_trace.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_play_manager.h"
#include "game/ui/game_play_screen.h"

namespace brakmoor {
namespace {

// Taken by the first static initialiser of the executable, before the libraries' own.
[[gnu::init_priority(101)]] const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

constexpr const char* kStartButton = "Gui/Canvas/GamePlay/Content/StartGroup/Start";

// Casts at the button's own middle and compares the handler found there with the button, so an
// overlay that would take the tap keeps the answer false.
bool MenuInteractive() {
    GamePlayManager* game = GamePlayManager::Instance();
    GamePlayScreen* screen = GamePlayScreen::Instance();
    if (!game || !game->IsLevelReady() || !screen || !screen->isUpdateInput) return false;
    GameObject* start = FindObject(kStartButton);
    if (!start || !start->activeInHierarchy()) return false;
    auto* element = start->GetComponent<RectTransform>();
    auto* button = start->GetComponent<Selectable>();
    if (!element || !button || !button->IsInteractable()) return false;
    UiSystem& ui = UiSystem::Instance();
    const Rect& rect = element->rect();
    Vector2 middle;
    if (!ui.LocalToScreen(*element, {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}, middle)) return false;
    return UiSystem::FindHandler(ui.Raycast(middle)) == button;
}

}  // namespace

double MillisecondsSinceProcessStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
}

void StartupTrace::Mark(const char* phase) {
    // With eight phases stored, further marks are ignored and the arrays are not written past
    // their end.
    if (phases_ == kPhases) return;
    names_[phases_] = phase;
    ends_[phases_++] = MillisecondsSinceProcessStart();
}

void StartupTrace::AfterFrame() {
    if (!firstShown_) {
        firstShown_ = true;
        Mark("first frame");
        std::string phases;
        for (int i = 0; i < phases_; ++i) {
            // Ends are times since process start, so a phase lasts from the end before it: ends of
            // 60 and 71 print as 60 ms and 11 ms.
            const double begin = i == 0 ? 0.0 : ends_[i - 1];
            phases += fmt::format("{}{} {:.0f} ms", i ? ", " : "", names_[i], ends_[i] - begin);
        }
        Log::Info("start-up: first frame on screen after {:.0f} ms ({})", ends_[phases_ - 1], phases);
    }
    // The flag is tested first, so the object lookup and raycast stop once the menu has been
    // reported.
    if (!menuShown_ && MenuInteractive()) {
        menuShown_ = true;
        Log::Info("start-up: menu interactive after {:.0f} ms", MillisecondsSinceProcessStart());
    }
}

}  // namespace brakmoor
