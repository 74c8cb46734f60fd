/*
 * Shows and hides a screen's content and gates its input with one flag, isUpdateInput. Awake finds
 * the content object that the later calls switch on and off. Opening shows it and takes a new
 * back-key order; the load-complete call raises the flag after a delay and ExitScreen drops it.
 * UpdateLoop and the button checks wait for that flag, while the back key needs only the content
 * to be showing.
 */
#include "game/ui/screen_base.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/core/flow_calls.h"
#include "game/ui/gui_controller.h"
#include "game/ui/ui_refs.h"

namespace brakmoor {

void ScreenBase::Awake() {
    trans = GetComponent<RectTransform>();
    Transform* own = transform();
    if (own->childCount() > 0) {
        screenBaseObj = own->GetChild(0)->gameObject();
    } else {
        Log::ErrorFor(this, "{}: a screen needs its content as its first child", name());
    }
}

void ScreenBase::Start() {
    if (disableScreenOnAwake && screenBaseObj) screenBaseObj->SetActive(false);
    thisCamera = GuiController::GetGuiCam();
}

void ScreenBase::Update() {
    BackKey& back = BackKey::Instance();
    if (backButton && isShown() && back.pressed()) back.Offer(shownOrder_, *this);
    if (isUpdateInput) UpdateLoop();
}

void ScreenBase::OnBack() {
    if (Button* button = backButton.Get()) button->Click();
}

// Both shorter forms end in the virtual bool form, so a screen that overrides only that one still
// runs its own opening code for all three.
void ScreenBase::InitScreen() { InitScreen(false); }

void ScreenBase::InitScreen(bool isGUITween) {
    SetShown(screenBaseObj, true);
    for (const Ref<GuiMove>& element : screenObjects) {
        if (element) element->InitialseCompement(!isGUITween);
    }
    flow::SetCurrentScreen(this);
    shownOrder_ = BackKey::Instance().NextShownOrder();
}

void ScreenBase::InitScreen(const std::string& source) {
    callSource = source;
    SetShown(screenBaseObj, true);
    InitScreen(false);
}

// Invoke finds StartUpdate by its text name through the reflection list in the header, so a rename
// must change both.
void ScreenBase::OnScreenLoadComplete() { Invoke("StartUpdate", kInputDelay); }

void ScreenBase::StartUpdate() { isUpdateInput = true; }

void ScreenBase::ExitScreen() {
    isUpdateInput = false;
    if (disableScreenOnAwake && screenBaseObj) screenBaseObj->SetActive(false);
    for (const Ref<GuiMove>& element : screenObjects) {
        if (element) element->Reset(true);
    }
}

bool ScreenBase::CheckActive(const Button* button) const {
    if (isUpdateInput) return true;
    Log::Info("{} is not in active screen", NameOf(button));
    return false;
}

std::string_view ScreenBase::NameOf(const Button* button) { return button ? std::string_view(button->name()) : ""; }

// Called for its log line only: the result is dropped, and an override has to test isUpdateInput
// itself.
void ScreenBase::ButtonTouchDown(Button* button) { CheckActive(button); }

void ScreenBase::ButtonTouchUP(Button* button) { CheckActive(button); }

void ScreenBase::ButtonClick(Button* button) {
    if (CheckActive(button) && isLogEnabled) Log::Info("On Button Click: {}", NameOf(button));
}

bool ScreenBase::isShown() const {
    const GameObject* root = screenBaseObj.Get();
    return root && root->activeInHierarchy();
}

void ScreenBase::InitScreenByName(const MessageArg& argument) {
    switch (argument.kind()) {
        case MessageArg::Kind::Text:
            // The explicit std::string selects the overload that records the caller; other kinds
            // than text and bool fall through to the plain opening.
            InitScreen(std::string(argument.text()));
            break;
        case MessageArg::Kind::Bool:
            InitScreen(argument.integer() != 0);
            break;
        default:
            InitScreen();
            break;
    }
}

}  // namespace brakmoor
