/*
 * Moves coin icons from a world point to the HUD's coin counter. Fly projects the point into the
 * space of the icons' parent, picks a slot and sets its age to zero; Update then ages the busy
 * slots and places their icons until each flight ends. flights_ runs parallel to icons by index,
 * so Awake has to size it before Fly is called and the icon list must keep its length afterwards.
 * The counter's place is looked up again on every frame, so a counter that moves is still met.
 */
#include "game/ui/coin_flight.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/settings/manager_instance.h"
#include "game/ui/comfort_settings.h"
#include "game/ui/game_play_screen.h"

namespace brakmoor {

Ref<CoinFlight> CoinFlight::_instance;

void CoinFlight::Awake() {
    _instance = this;
    flights_.assign(icons.size(), Flight{});
    for (const Ref<RectTransform>& icon : icons)
        if (RectTransform* shown = icon.Get()) shown->gameObject()->SetActive(false);
}

void CoinFlight::OnDestroy() {
    // Another instance may have taken the pointer since, so only its present holder clears it.
    if (_instance.Get() == this) _instance = nullptr;
}

CoinFlight* CoinFlight::Instance() { return FindManager(_instance); }

bool CoinFlight::CounterPoint(const RectTransform& parent, Vector2& point) const {
    const GamePlayScreen* screen = GamePlayScreen::Instance();
    const Text* amount = screen ? screen->coinsLabel() : nullptr;
    if (!amount) return false;
    // The coin beside the amount when the pill has one, else the amount itself.
    const RectTransform* target = amount->GetComponent<RectTransform>();
    if (const Transform* pill = amount->transform()->parent()) {
        if (const Transform* coin = pill->Find("Coin")) {
            if (const RectTransform* icon = coin->GetComponent<RectTransform>()) target = icon;
        }
    }
    // A hidden counter counts as none, which makes Update end the flight early.
    if (!target || !target->gameObject()->activeInHierarchy()) return false;
    UiSystem& ui = UiSystem::Instance();
    Vector2 screenPoint(0.0f);
    const Rect& rect = target->rect();
    const Vector2 middle(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
    return ui.LocalToScreen(*target, middle, screenPoint) && ui.ScreenToLocal(parent, screenPoint, point);
}

void CoinFlight::Fly(const Vector3& world) {
    if (ComfortSettings::ReducedMotion() || icons.empty()) return;
    const Camera* camera = Camera::main();
    RectTransform* first = icons.front().Get();
    const Transform* parentTransform = first ? first->transform()->parent() : nullptr;
    const RectTransform* parent = parentTransform ? parentTransform->GetComponent<RectTransform>() : nullptr;
    if (!camera || !parent) return;
    const Vector3 screen = camera->WorldToScreenPoint(world);
    Vector2 from(0.0f);
    // A depth of zero or less is not in front of the camera, so such a coin starts no flight.
    if (screen.z <= 0 || !UiSystem::Instance().ScreenToLocal(*parent, {screen.x, screen.y}, from)) return;
    // A free icon, else the one that has flown longest.
    size_t pick = 0;
    for (size_t i = 0; i < flights_.size(); ++i) {
        if (flights_[i].age < 0) {
            pick = i;
            break;
        }
        // Reached only while no free slot has been found, so busy flights are compared: ages 0.1,
        // 0.3 and 0.2 pick index 1.
        if (flights_[i].age > flights_[pick].age) pick = i;
    }
    RectTransform* icon = icons[pick].Get();
    if (!icon) return;
    flights_[pick] = {from, 0.0f};
    icon->SetAnchoredPosition(from);
    icon->gameObject()->SetActive(true);
}

void CoinFlight::Update() {
    for (size_t i = 0; i < flights_.size(); ++i) {
        Flight& flight = flights_[i];
        if (flight.age < 0) continue;
        RectTransform* icon = icons[i].Get();
        const Transform* parentTransform = icon ? icon->transform()->parent() : nullptr;
        const RectTransform* parent = parentTransform ? parentTransform->GetComponent<RectTransform>() : nullptr;
        Vector2 to(0.0f);
        flight.age += Time::deltaTime();
        // A zero or negative duration ends the flight on its first Update instead of dividing by
        // it.
        const float t = flightSeconds > 0 ? flight.age / flightSeconds : 1.0f;
        // A lost icon, parent or counter ends the flight just as arrival does, so the slot becomes
        // free again.
        if (!icon || !parent || t >= 1.0f || !CounterPoint(*parent, to)) {
            flight.age = -1;
            if (icon) icon->gameObject()->SetActive(false);
            continue;
        }
        // Slow off the track, quick into the counter.
        const float eased = t * t;
        // At half the time (t 0.5) the icon has covered a quarter of the way.
        icon->SetAnchoredPosition(flight.from + (to - flight.from) * eased);
    }
}

int CoinFlight::flying() const {
    int count = 0;
    for (const Flight& flight : flights_) count += flight.age >= 0;
    return count;
}

}  // namespace brakmoor
