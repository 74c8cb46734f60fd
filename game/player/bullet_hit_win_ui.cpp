/*
 * Shows a hit as a number that floats over a world point. ShowHit and ShowDamage take an instance
 * from the pool, Begin sets its text, colour and start height, LateUpdate projects the point onto
 * the canvas each frame, and HideMeter gives the instance back. isVisible joins these steps: Begin
 * sets it, LateUpdate does nothing without it, and HideMeter clears it. Awake must have run before
 * Begin, because it finds the labels.
 */
#include "game/player/bullet_hit_win_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/track/pools/bullet_hit_win_ui_pool.h"
#include "game/ui/comfort_settings.h"
#include "game/ui/gui_controller.h"

namespace brakmoor {
namespace {

// A reservation, not a limit: a longer text makes the string grow.
constexpr size_t kTextCapacity = 32;
const Color kCritColor{1, 0, 0, 1};
const Color kNormalColor{1, 1, 1, 1};
const Color kDamageColor{1.0f, 0.22f, 0.18f, 1};

}  // namespace

void BulletHitWinUI::Awake() {
    mainCamera = Camera::main();
    // The child is what moves, while this object carries the canvas. Without a child the object
    // itself is placed.
    thisTrans = transform()->childCount() > 0 ? transform()->GetChild(0) : transform();
    _myCanvas = GetComponent<RectTransform>();
    labelRect_ = thisTrans->GetComponent<RectTransform>();
    UseGuiCamera();
    std::vector<Text*> labels;
    GetComponentsInChildren<Text>(labels, true);
    if (!labels.empty()) {
        creditText = labels.back();
        labels.pop_back();
    }
    // The outline labels only copy the text; Begin colours the number alone.
    for (Text* label : labels) outline_.emplace_back(label);
    text_.reserve(kTextCapacity);
}

void BulletHitWinUI::UseGuiCamera() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetPlaneDistance(kPlaneDistance);
    // With no GUI camera to be had yet, the canvas is left as it is, and Begin tries again at the
    // next use.
    if (Camera* gui = GuiController::GetGuiCam()) canvas->SetWorldCamera(gui);
}

void BulletHitWinUI::OnUIPoolCreate(BulletHitWinUIPool* pool) { _pool = pool; }

void BulletHitWinUI::Init(std::string_view score, const Vector3& _targetPosition, bool isCrit) {
    Begin('+', score, _targetPosition, isCrit ? kCritColor : kNormalColor);
}

void BulletHitWinUI::Begin(char sign, std::string_view score, const Vector3& where, const Color& color) {
    isVisible = true;
    // Made before the start-up scene's GUI camera woke, it finds the camera now.
    if (const Canvas* canvas = GetComponent<Canvas>(); canvas && !canvas->worldCamera()) UseGuiCamera();
    text_.assign(1, sign);
    text_.append(score);
    targetPos = where;
    if (Text* label = creditText.Get()) label->SetColor(color);
    ShowLabels(true);
    // A reused instance still has the height at which it was last hidden, so x and y start over. z
    // is left alone.
    localOffset.x = 0;
    localOffset.y = kStartHeight;
}

void BulletHitWinUI::LateUpdate() {
    if (!isVisible) return;
    // A camera of a scene loaded since is the one that sees the hit now.
    if (!mainCamera) mainCamera = Camera::main();
    Camera* camera = mainCamera.Get();
    // Tested before placing, so the frame that finds the height passed only hands the number back.
    // Losing the camera ends it too, rather than leaving it stuck on screen.
    if (localOffset.y > kTopHeight || !camera || !camera->isActiveAndEnabled()) {
        HideMeter();
        return;
    }
    // Reduced motion: shown where it starts for the same frames, without rising.
    const Vector3 shownOffset =
        ComfortSettings::ReducedMotion() ? Vector3(localOffset.x, kStartHeight, localOffset.z) : localOffset;
    const Vector3 viewport = camera->WorldToViewportPoint(targetPos + shownOffset);
    // Under reduced motion the height still grows unseen, because it is also what ends the
    // display.
    localOffset.y += kRisePerFrame;
    const RectTransform* canvas = _myCanvas.Get();
    const float width = canvas ? canvas->rect().width : 0.0f;
    const float height = canvas ? canvas->rect().height : 0.0f;
    // Viewport coordinates run from 0 to 1, so 0.5 is taken off to measure from the middle: x =
    // 0.75 on a canvas 800 wide gives 200.
    const Vector2 place((viewport.x - 0.5f) * width, (viewport.y - 0.5f) * height);
    // Through the label's rectangle, so the layout keeps it even before its first pass.
    if (RectTransform* label = labelRect_.Get()) {
        label->SetAnchoredPosition(place);
    } else {
        thisTrans->SetLocalPosition({place.x, place.y, 0});
    }
}

void BulletHitWinUI::ShowLabels(bool on) {
    if (Text* label = creditText.Get()) {
        // The text is written only when switching on; hiding leaves the old one in place.
        if (on) label->SetText(text_);
        label->SetEnabled(on);
    }
    for (const Ref<Text>& shade : outline_) {
        if (!shade) continue;
        if (on) shade->SetText(text_);
        shade->SetEnabled(on);
    }
}

void BulletHitWinUI::ShowHit(std::string_view score, const Vector3& where) {
    BulletHitWinUIPool* pool = BulletHitWinUIPool::instance();
    // The position asked of the pool does not matter, since LateUpdate places the label from the
    // hit point.
    if (BulletHitWinUI* number = pool ? pool->GetInstance(Vector3(0.0f)) : nullptr) number->Init(score, where, false);
}

void BulletHitWinUI::ShowDamage(std::string_view damage, const Vector3& where) {
    BulletHitWinUIPool* pool = BulletHitWinUIPool::instance();
    if (BulletHitWinUI* number = pool ? pool->GetInstance(Vector3(0.0f)) : nullptr) {
        // Calls Begin directly, because Init would put a plus sign in front and choose between its
        // own two colours.
        number->Begin('-', damage, where, kDamageColor);
    }
}

Color BulletHitWinUI::shownColor() const {
    const Text* label = creditText.Get();
    return label ? label->color() : Color::Clear();
}

void BulletHitWinUI::HideMeter() {
    isVisible = false;
    // The labels are disabled one by one, and Begin is what enables them for the next hit.
    ShowLabels(false);
    if (BulletHitWinUIPool* pool = _pool.Get()) {
        pool->ReleaseInstance(this);
    } else {
        gameObject()->SetActive(false);
    }
}

BRAKMOOR_COMPONENT_SOURCE(BulletHitWinUI, BRAKMOOR_FIELD(localOffset), BRAKMOOR_METHOD(OnUIPoolCreate),
                          BRAKMOOR_METHOD(HideMeter));

}  // namespace brakmoor
