// SDL backend of the event pump. SDL's own emulation (mouse events made from touches,
// touches made from the mouse) is ignored, since the input system already makes the
// mouse a finger and the first finger the primary pointer. Game controllers are opened
// as they are plugged in and count as one pad; a stick's moves within one pump are sent
// once, where it ended. Text input is not handled.

#include "engine/core/engine.h"
#include "engine/platform/app.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/sdl/sdl_game_controllers.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace brakmoor {
namespace {

// Kept as an engine module, so the sink and the focus choice are reached through the current
// engine. Without an engine or a slot, the readers below fall back to no sink and to following
// focus.
struct SinkSlot {
    InputEventSink* sink = nullptr;
    bool followsFocus = true;
};

// Window points to game-screen pixels from the bottom-left.
class ScreenMap {
public:
    // Fills in missing sizes in a fixed order: the screen from the app, the area from the screen,
    // the window from the area. Each step uses the one before, so they cannot be swapped. With an
    // empty mapping and an 800x600 app, all three become 800x600 and a mouse x of 100 stays 100.
    explicit ScreenMap(const ScreenMapping& mapping) : m_(mapping) {
        const App& app = App::Global();
        if (m_.screenWidth <= 0 || m_.screenHeight <= 0) {
            m_.screenWidth = app.screenWidth();
            m_.screenHeight = app.screenHeight();
        }
        if (m_.areaWidth <= 0 || m_.areaHeight <= 0) {
            m_.areaX = m_.areaY = 0;
            m_.areaWidth = m_.screenWidth;
            m_.areaHeight = m_.screenHeight;
            m_.toDrawableX = m_.toDrawableY = 1;
        }
        if (m_.windowWidth <= 0 || m_.windowHeight <= 0) {
            m_.windowWidth = m_.areaWidth;
            m_.windowHeight = m_.areaHeight;
        }
    }
    // Whole pixels from the top-left, as SDL counts mouse points.
    Vector2 Mouse(int x, int y) const {
        // The fraction is cut off before y is flipped. On a screen 600 high, row 0 becomes 600 and
        // row 599 becomes 1. Nothing is clamped, so a point outside the area gives a position
        // outside the screen.
        const int screenX = static_cast<int>(MapX(x));
        const int screenY = static_cast<int>(MapY(y));
        return {static_cast<float>(screenX), static_cast<float>(m_.screenHeight) - static_cast<float>(screenY)};
    }
    // Fingers come as fractions of the window.
    Vector2 Finger(float x, float y) const {
        // The fraction becomes window points, goes through the same mapping as the mouse, and is
        // then taken as a fraction of the screen to flip y. Unlike the mouse it is not cut to
        // whole pixels. With the area filling the window and a screen 600 high, y 0.25 gives 0.75
        // * 600 = 450.
        const auto fx = static_cast<float>(MapX(x * m_.windowWidth) / m_.screenWidth);
        const auto fy = static_cast<float>(MapY(y * m_.windowHeight) / m_.screenHeight);
        return {fx * static_cast<float>(m_.screenWidth), (1.0f - fy) * static_cast<float>(m_.screenHeight)};
    }

private:
    // Scales a window point to drawable pixels, takes off the area's left edge, then stretches the
    // area to the screen. With scale 2, an area 800 wide starting at 100 and a screen 400 wide, x
    // 150 gives (300 - 100) * 400 / 800 = 100.
    double MapX(double x) const { return (x * m_.toDrawableX - m_.areaX) * m_.screenWidth / m_.areaWidth; }
    double MapY(double y) const { return (y * m_.toDrawableY - m_.areaY) * m_.screenHeight / m_.areaHeight; }
    ScreenMapping m_;
};

KeyCode MapKey(SDL_Keycode key) {
    // The range cases add an offset, so KeyCode must keep its letters, digits and function keys in
    // unbroken runs in the same order as SDL's. For example, SDLK_c gives A + 2.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_ESCAPE:
        // Android's back button arrives as this key, so it acts as Escape.
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        default: return KeyCode::None;
    }
}

// Presses, moves and releases of the left button share this key, which lets the receiver match
// them up.
constexpr PointerKey kMouse{PointerSource::Mouse, 0, 0};

void Send(const InputEvent& event) {
    // With no sink set the event is dropped, not kept for a later one.
    if (InputEventSink* sink = EventPump::inputSink()) sink->Queue(event);
}

void MouseButton(const ScreenMap& map, const SDL_MouseButtonEvent& button, bool down) {
    if (button.which == SDL_TOUCH_MOUSEID) return;
    InputEvent event;
    event.position = map.Mouse(button.x, button.y);
    if (button.button == SDL_BUTTON_LEFT) {
        event.kind = down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
        event.pointer = kMouse;
    } else {
        event.kind = down ? InputEvent::Kind::MouseButtonDown : InputEvent::Kind::MouseButtonUp;
        // Side buttons have no number here; -1 marks them and the next line drops them.
        event.button = button.button == SDL_BUTTON_RIGHT ? 1 : button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        if (event.button < 0) return;
    }
    Send(event);
}

void MouseMove(const ScreenMap& map, const SDL_MouseMotionEvent& motion) {
    if (motion.which == SDL_TOUCH_MOUSEID) return;
    InputEvent event;
    event.kind = InputEvent::Kind::PointerMove;
    event.pointer = kMouse;
    event.position = map.Mouse(motion.x, motion.y);
    Send(event);
}

void Finger(const ScreenMap& map, const SDL_TouchFingerEvent& finger, InputEvent::Kind kind) {
    if (finger.touchId == SDL_MOUSE_TOUCHID) return;
    InputEvent event;
    event.kind = kind;
    // The device id is part of the key because two touch devices may use the same finger id.
    event.pointer = {PointerSource::Touch, static_cast<int64_t>(finger.touchId), static_cast<int64_t>(finger.fingerId)};
    event.position = map.Finger(finger.x, finger.y);
    Send(event);
}

void Key(const SDL_KeyboardEvent& key, bool down) {
    // A held key repeats its down event; only the real press is passed on.
    if (key.repeat) return;
    InputEvent event;
    event.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    event.key = MapKey(key.keysym.sym);
    if (event.key != KeyCode::None) Send(event);
}

// Controls with no counterpart in PadButton, such as the guide button and stick clicks, become
// Count, which PadButtonEvent takes as nothing to send.
PadButton MapPadButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DPadRight;
        default: return PadButton::Count;
    }
}

PadAxis MapPadAxis(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::RightTrigger;
        default: return PadAxis::Count;
    }
}

// SDL's added event carries a device index, while the removed, button and axis events carry an
// instance id. The two must not be mixed: this number is good for Open but not for IsOpen or
// Close.
void PadPlugged(int deviceIndex) {
    if (!SdlGameControllers::Open(deviceIndex)) return;
    InputEvent event;
    event.kind = InputEvent::Kind::PadAdded;
    Send(event);
}

void PadButtonEvent(const SDL_ControllerButtonEvent& button, bool down) {
    const PadButton mapped = MapPadButton(button.button);
    // Input from a controller that is not open is ignored, as Pump also does for axis motion.
    if (mapped == PadButton::Count || !SdlGameControllers::IsOpen(button.which)) return;
    InputEvent event;
    event.kind = down ? InputEvent::Kind::PadButtonDown : InputEvent::Kind::PadButtonUp;
    event.button = static_cast<int>(mapped);
    Send(event);
}

// The last place of each axis in one pump, sent once after it.
class PadAxes {
public:
    // A later move of the same axis overwrites the earlier one. All pads share these slots, so
    // when two pads move the same axis in one pump, the later event wins.
    void Note(const SDL_ControllerAxisEvent& motion) {
        const PadAxis axis = MapPadAxis(motion.axis);
        if (axis == PadAxis::Count) return;
        // Sticks come with y down; the game's screen has y up.
        const bool flipped = axis == PadAxis::LeftY || axis == PadAxis::RightY;
        // SDL's range is -32768 to 32767, so the lowest value would come out just under -1 without
        // the clamp. A stick pushed fully up reads about -32767 and is sent as 1 after the flip.
        const float value = std::max(-1.0f, static_cast<float>(motion.value) / 32767.0f);
        values_[static_cast<size_t>(axis)] = flipped ? -value : value;
        moved_[static_cast<size_t>(axis)] = true;
    }
    // Sends the axes that moved in PadAxis order, not in the order their events came.
    void Flush() {
        for (size_t i = 0; i < values_.size(); ++i) {
            if (!moved_[i]) continue;
            InputEvent event;
            event.kind = InputEvent::Kind::PadAxisMotion;
            event.button = static_cast<int>(i);
            event.value = values_[i];
            Send(event);
        }
        // A pump can flush twice, on an unplug and at its end; clearing the marks keeps the second
        // flush from repeating the first.
        moved_.fill(false);
    }

private:
    std::array<float, static_cast<size_t>(PadAxis::Count)> values_{};
    std::array<bool, static_cast<size_t>(PadAxis::Count)> moved_{};
};

// The axis moves have to be flushed before PadRemoved is queued, or the flush at the end of Pump
// would deliver them after the removal. When Close returns false nothing is sent and noted moves
// wait for that last flush.
void PadUnplugged(SDL_JoystickID instanceId, PadAxes& axes) {
    if (!SdlGameControllers::Close(instanceId)) return;
    axes.Flush();  // its last moves came before it went
    InputEvent event;
    event.kind = InputEvent::Kind::PadRemoved;
    Send(event);
}

// Releases that happen outside the window or in the background never arrive.
void CancelAllPointers() {
    InputEvent event;
    event.kind = InputEvent::Kind::CancelAllPointers;
    Send(event);
}

// Following focus is the default, also when there is no engine yet or nobody has set a choice.
bool FollowsFocus() {
    Engine* engine = Engine::TryInstance();
    const SinkSlot* slot = engine ? engine->FindModule<SinkSlot>() : nullptr;
    return !slot || slot->followsFocus;
}

// Both a lost window focus and a move to the background lead here, so RaisePause(true) can be
// called twice with no resume in between; repeats are not filtered here.
void LoseFocus() {
    if (!FollowsFocus()) return;
    App::Global().RaisePause(true);
    CancelAllPointers();
}

void GainFocus() {
    if (FollowsFocus()) App::Global().RaisePause(false);
}

}  // namespace

// Needs a running engine; without one the call does nothing and the sink is not remembered.
// Passing null removes the sink, and the loop below then queues nothing.
void EventPump::SetInputSink(InputEventSink* sink) {
    Engine* engine = Engine::TryInstance();
    if (!engine) return;
    engine->Module<SinkSlot>().sink = sink;
    // A new sink hears of the pads that are already plugged in.
    InputEvent plugged;
    plugged.kind = InputEvent::Kind::PadAdded;
    // Queues one PadAdded per open controller, so a receiver that counts pads starts from the
    // right number.
    for (int i = 0; sink && i < SdlGameControllers::openCount(); ++i) sink->Queue(plugged);
}

void EventPump::SetFollowsFocus(bool follows) {
    if (Engine* engine = Engine::TryInstance()) engine->Module<SinkSlot>().followsFocus = follows;
}

// Send looks this up for each event, so a sink changed in the middle of a pump gets the events
// that follow.
InputEventSink* EventPump::inputSink() {
    Engine* engine = Engine::TryInstance();
    const SinkSlot* slot = engine ? engine->FindModule<SinkSlot>() : nullptr;
    return slot ? slot->sink : nullptr;
}

// Drains SDL's queue and returns false if it held a quit. The flags in changes are only ever set
// to true here, so a caller that reuses the struct must clear it between pumps. Null is fine when
// the caller does not need them.
bool EventPump::Pump(const ScreenMapping& mapping, WindowChanges* changes) {
    // Built once per pump: pointer events that follow a resize in the same queue are still placed
    // with the sizes passed in.
    const ScreenMap map(mapping);
    WindowChanges unused;
    WindowChanges& window = changes ? *changes : unused;
    bool quit = false;
    SdlGameControllers::Start();
    PadAxes axes;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                // The loop goes on after a quit, so the events behind it are still delivered.
                quit = true;
                App::Global().Quit();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) LoseFocus();
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) GainFocus();
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window.resized = true;
                if (event.window.event == SDL_WINDOWEVENT_MOVED) window.moved = true;
                if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) window.displayChanged = true;
                break;
            case SDL_DISPLAYEVENT: window.displayChanged = true; break;
            case SDL_APP_WILLENTERBACKGROUND: LoseFocus(); break;
            case SDL_APP_DIDENTERFOREGROUND: GainFocus(); break;
            case SDL_MOUSEBUTTONDOWN: MouseButton(map, event.button, true); break;
            case SDL_MOUSEBUTTONUP: MouseButton(map, event.button, false); break;
            case SDL_MOUSEMOTION: MouseMove(map, event.motion); break;
            case SDL_FINGERDOWN: Finger(map, event.tfinger, InputEvent::Kind::PointerDown); break;
            case SDL_FINGERMOTION: Finger(map, event.tfinger, InputEvent::Kind::PointerMove); break;
            case SDL_FINGERUP: Finger(map, event.tfinger, InputEvent::Kind::PointerUp); break;
            case SDL_KEYDOWN: Key(event.key, true); break;
            case SDL_KEYUP: Key(event.key, false); break;
            case SDL_CONTROLLERDEVICEADDED: PadPlugged(event.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: PadUnplugged(event.cdevice.which, axes); break;
            case SDL_CONTROLLERBUTTONDOWN: PadButtonEvent(event.cbutton, true); break;
            case SDL_CONTROLLERBUTTONUP: PadButtonEvent(event.cbutton, false); break;
            case SDL_CONTROLLERAXISMOTION:
                if (SdlGameControllers::IsOpen(event.caxis.which)) axes.Note(event.caxis);
                break;
            default: break;
        }
    }
    // Stick and trigger moves therefore reach the sink after the pump's other events: a button
    // pressed after a stick moved is queued before that move. The exception is an unplug, which
    // has already flushed the moves noted up to then.
    axes.Flush();
    return !quit;
}

}  // namespace brakmoor
