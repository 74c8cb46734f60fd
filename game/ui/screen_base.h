#pragma once
// Base of every screen: a component on the UI canvas whose first child is the screen's
// content. Opening shows the content and places its GuiMove elements; input is accepted
// 0.1 s after the screen reports its load complete; closing hides it again. Buttons
// reach the screen through ButtonTouchDown, ButtonTouchUP and ButtonClick, bound in
// data, and are told apart by identity or by scene-object name. Until input is accepted
// a click is logged and goes no further, so a tap meant for what was there before never
// acts on a screen still opening.

#include "engine/core/message_arg.h"
#include "engine/core/reflect.h"
#include "engine/ui/button.h"
#include "game/services/back_key.h"
#include "game/ui/gui_move.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

class Camera;
class RectTransform;

class ScreenBase : public Component, public BackHandler {
    BRAKMOOR_REFLECT(ScreenBase)
public:
    static constexpr float kInputDelay = 0.1f;

    bool isUpdateInput = false;
    bool isLogEnabled = false;
    std::vector<Ref<GuiMove>> screenObjects;
    // Clicked by the back key while this is the topmost thing showing (back_key.h); null
    // for a screen the back key does not close.
    Ref<Button> backButton;

    void Awake() override;
    void Start() override;
    void Update() override;

    virtual void InitScreen();
    virtual void InitScreen(bool isGUITween);
    virtual void InitScreen(const std::string& source);
    virtual void OnScreenLoadComplete();
    virtual void ExitScreen();
    virtual void ButtonTouchDown(Button* button);
    virtual void ButtonTouchUP(Button* button);
    virtual void ButtonClick(Button* button);
    void OnBack() override;

    // The content is showing.
    bool isShown() const;
    GameObject* screenRoot() const { return screenBaseObj.Get(); }
    const std::string& source() const { return callSource; }
    // When it was last opened, in the order the back key compares.
    uint64_t shownOrder() const { return shownOrder_; }

protected:
    virtual void UpdateLoop() {}
    // Writes the " is not in active screen" line when input is not accepted yet.
    // True when input is accepted.
    bool CheckActive(const Button* button) const;
    static std::string_view NameOf(const Button* button);

    std::string callSource;
    Ref<RectTransform> trans;
    Ref<GameObject> screenBaseObj;
    Ref<Camera> thisCamera;

private:
    // Data calls "InitScreen" with no argument, a text (the caller) or a bool.
    void InitScreenByName(const MessageArg& argument);
    void StartUpdate();

    bool disableScreenOnAwake = true;
    uint64_t shownOrder_ = 0;
};

BRAKMOOR_COMPONENT(ScreenBase, BRAKMOOR_FIELD(isLogEnabled), BRAKMOOR_FIELD(screenObjects), BRAKMOOR_FIELD(backButton),
                   BRAKMOOR_FIELD(disableScreenOnAwake), BRAKMOOR_METHOD(StartUpdate), BRAKMOOR_METHOD(ExitScreen),
                   BRAKMOOR_METHOD(OnScreenLoadComplete), BRAKMOOR_METHOD(ButtonTouchDown),
                   BRAKMOOR_METHOD(ButtonTouchUP), BRAKMOOR_METHOD(ButtonClick),
                   BRAKMOOR_METHOD_AS(InitScreen, InitScreenByName));

}  // namespace brakmoor
