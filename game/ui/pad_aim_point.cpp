#include "game/ui/pad_aim_point.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/screen_fade.h"

#include <algorithm>

namespace brakmoor {

PadAimPoint* PadAimPoint::Instance() { return _instance.Get(); }

void PadAimPoint::Awake() {
    _instance = this;
    // It hands the stick and A back to the pause card while the run stands still.
    SetUpdatesWhilePaused(true);
    if (GameObject* ring = mark.Get()) ring->SetActive(false);
}

void PadAimPoint::OnDestroy() {
    if (_instance.Get() == this) _instance = nullptr;
    if (aiming_) Input::SetPadAims(false);
}

void PadAimPoint::Update() {
    const GamePlayScreen* screen = GamePlayScreen::Instance();
    // The level-over popup takes A for its Collect, as the pause card does.
    const GameObject* popup = screen ? screen->levelOverPopup.Get() : nullptr;
    const bool running = screen && screen->IsRunning() && !(popup && popup->activeInHierarchy()) &&
                         !Engine::Instance().paused();
    const bool aiming = running && Input::padConnected();
    const auto width = static_cast<float>(App::Global().screenWidth());
    const auto height = static_cast<float>(App::Global().screenHeight());
    if (aiming && !aiming_) point_ = {startAt.x * width, startAt.y * height};
    if (aiming != aiming_) Input::SetPadAims(aiming);
    aiming_ = aiming;
    firing_ = aiming && (Input::padTrigger(PadAxis::RightTrigger) >= triggerFires || Input::GetPadButton(PadButton::A));
    if (aiming) {
        point_ += Input::padStick(PadStick::Left) * (speed * height * Time::deltaTime());
        point_ = {std::clamp(point_.x, 0.0f, width), std::clamp(point_.y, 0.0f, height)};
    }
    PlaceMark();
}

void PadAimPoint::PlaceMark() {
    GameObject* ring = mark.Get();
    if (!ring) return;
    // Drawn over the screens, so it waits while the fade cover is up (a death, a level's end).
    const ScreenFade* fade = ScreenFade::screenFade.Get();
    const bool shown = aiming_ && !(fade && fade->alpha() > 0.0f);
    if (ring->activeSelf() != shown) ring->SetActive(shown);
    UiSystem* ui = UiSystem::TryInstance();
    auto* rect = ring->GetComponent<RectTransform>();
    const Transform* parent = ring->transform()->parent();
    const RectTransform* area = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    Vector2 local;
    if (shown && ui && rect && area && ui->ScreenToLocal(*area, point_, local)) rect->SetAnchoredPosition(local);
}

}  // namespace brakmoor
