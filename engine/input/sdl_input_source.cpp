// SDL backend of the input system: mouse, touch and key events of SDL 2 become queued
// input events in pixels with the origin at the bottom-left. SDL's own emulation
// (mouse events made from touches, touches made from the mouse) is ignored, since the
// input system already makes the mouse a finger and the first finger the primary
// pointer. Game controllers and text input are not handled.

#include "engine/input/input_system.h"
#include "engine/platform/app.h"

#include <SDL.h>

namespace brakmoor {
namespace {

// A window's size in SDL's mouse coordinates next to its size in drawable pixels. On a
// high-density display the two differ, and their ratio scales mouse positions.
struct PixelFrame {
    float windowWidth = 0, windowHeight = 0;    // SDL's window coordinates
    float pixelWidth = 0, pixelHeight = 0;      // drawable pixels
};

// An id that names no window, or a window without a usable size, falls back to the app's screen
// size for both pairs, which makes the mouse scale 1.
PixelFrame FrameOf(Uint32 windowId) {
    PixelFrame frame;
    if (SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        // Without a drawable size, one window unit counts as one pixel.
        if (pw <= 0 || ph <= 0) {
            pw = w;
            ph = h;
        }
        if (w > 0 && h > 0) return {float(w), float(h), float(pw), float(ph)};
    }
    const App& app = App::Global();
    frame.windowWidth = frame.pixelWidth = static_cast<float>(app.screenWidth());
    frame.windowHeight = frame.pixelHeight = static_cast<float>(app.screenHeight());
    return frame;
}

// SDL counts mouse y down from the top in window units, so it is scaled to pixels first and then
// taken from the height. In an 800x600 window drawn at 1600x1200, (100, 50) gives (200, 1100).
Vector2 MousePixels(Uint32 windowId, int x, int y) {
    const PixelFrame frame = FrameOf(windowId);
    const float sx = frame.pixelWidth / frame.windowWidth;
    const float sy = frame.pixelHeight / frame.windowHeight;
    return {static_cast<float>(x) * sx, frame.pixelHeight - static_cast<float>(y) * sy};
}

// SDL gives finger positions as fractions of the window, counted from the top-left, so only the
// pixel size is needed: (0.25, 0.25) at 1600x1200 gives (400, 900).
Vector2 TouchPixels(Uint32 windowId, float x, float y) {
    const PixelFrame frame = FrameOf(windowId);
    return {x * frame.pixelWidth, (1.0f - y) * frame.pixelHeight};
}

// The three ranges need both enums to number their letters, digits and function keys in a row:
// SDLK_c is 2 past SDLK_a and becomes KeyCode::A + 2. A key without a mapping gives None, which
// Key drops.
KeyCode MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_ESCAPE:
        // Android's back button acts as Escape.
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

// One fixed key, so that the mouse's down, move and up events refer to the same pointer.
constexpr PointerKey kMouse{PointerSource::Mouse, 0, 0};

// The left button becomes a pointer press or release like a finger's; right and middle become
// numbered button events. The result is true even when nothing is queued.
bool MouseButton(InputSystem& input, const SDL_MouseButtonEvent& button, bool down) {
    if (button.which == SDL_TOUCH_MOUSEID) return true;
    InputEvent event;
    event.position = MousePixels(button.windowID, button.x, button.y);
    if (button.button == SDL_BUTTON_LEFT) {
        event.kind = down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
        event.pointer = kMouse;
    } else {
        event.kind = down ? InputEvent::Kind::MouseButtonDown : InputEvent::Kind::MouseButtonUp;
        // Further buttons, such as side buttons, get -1 and are dropped.
        event.button = button.button == SDL_BUTTON_RIGHT ? 1 : button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        if (event.button < 0) return true;
    }
    input.Queue(event);
    return true;
}

// Device id and finger id together form the pointer key, so equal finger ids on two touch devices
// stay apart.
bool Finger(InputSystem& input, const SDL_TouchFingerEvent& finger, InputEvent::Kind kind) {
    if (finger.touchId == SDL_MOUSE_TOUCHID) return true;
    InputEvent event;
    event.kind = kind;
    event.pointer = {PointerSource::Touch, static_cast<int64_t>(finger.touchId), static_cast<int64_t>(finger.fingerId)};
    event.position = TouchPixels(finger.windowID, finger.x, finger.y);
    input.Queue(event);
    return true;
}

bool Key(InputSystem& input, const SDL_KeyboardEvent& key, bool down) {
    // A held key arrives as further SDL_KEYDOWN events; dropping them leaves one KeyDown per
    // press.
    if (key.repeat) return true;
    InputEvent event;
    event.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    event.key = MapKey(key.keysym.sym);
    if (event.key != KeyCode::None) input.Queue(event);
    return true;
}

void CancelAll(InputSystem& input) {
    InputEvent event;
    event.kind = InputEvent::Kind::CancelAllPointers;
    input.Queue(event);
}

}  // namespace

// Returns true for an event this backend takes, including those it drops on purpose, and false for
// null and for events left to others. The pointer must lead to an SDL_Event, since the cast cannot
// check it.
bool InputSystem::HandleSdlEvent(const void* sdlEvent) {
    if (!sdlEvent) return false;
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: return MouseButton(*this, event.button, true);
        case SDL_MOUSEBUTTONUP: return MouseButton(*this, event.button, false);
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            InputEvent move;
            move.kind = InputEvent::Kind::PointerMove;
            move.pointer = kMouse;
            move.position = MousePixels(event.motion.windowID, event.motion.x, event.motion.y);
            Queue(move);
            return true;
        }
        case SDL_FINGERDOWN: return Finger(*this, event.tfinger, InputEvent::Kind::PointerDown);
        case SDL_FINGERMOTION: return Finger(*this, event.tfinger, InputEvent::Kind::PointerMove);
        case SDL_FINGERUP: return Finger(*this, event.tfinger, InputEvent::Kind::PointerUp);
        case SDL_KEYDOWN: return Key(*this, event.key, true);
        case SDL_KEYUP: return Key(*this, event.key, false);
        case SDL_WINDOWEVENT:
            // Releases that happen outside the window never arrive; drop what is held.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                CancelAll(*this);
                return true;
            }
            return false;
        // The system may halt the app soon after this event, so held pointers are dropped
        // beforehand.
        case SDL_APP_WILLENTERBACKGROUND:
            CancelAll(*this);
            return true;
        default: return false;
    }
}

}  // namespace brakmoor
