#pragma once
// Turns the raw events of a frame into touches, the primary pointer and key states.
//
// The platform's event pump (engine/platform/event_pump.h) and scripts queue events at
// any time; at the start of each frame
// (the engine's "input events" step) the queue is applied in order. Each pointer and
// each key changes phase at most once per frame: a press and release that arrive
// within one frame show as Began in that frame and Ended in the next, so a quick tap
// is never lost. Events behind such a second change wait for the next frame, in order.
//
// The mouse's left button is a finger like any other (finger 0 when it is alone). The
// pointer that went down while nothing was held is the primary pointer and drives
// GetMouseButton(0) and mousePosition until it lifts; a second finger never takes over.
//
// Game controllers count together as one pad: their buttons and axes as they come, the
// sticks behind a dead zone, and one step of a menu's focus for each D-pad press or
// flick of the left stick (unless the game plays with the pad). A controller that is
// unplugged releases what it held, and the frame says so.
//
// One InputSystem exists per Engine, made on first use and plugged into its frame loop.

#include "engine/core/engine_system.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/input_event.h"
#include "engine/platform/key_code.h"
#include "engine/input/pad_input.h"
#include "engine/input/touch.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace brakmoor {

// Told of every event as the input system applies it, in order (a recorder).
class InputEventObserver {
public:
    virtual void OnInputApplied(const InputEvent& event) = 0;

protected:
    ~InputEventObserver() = default;
};

class InputSystem final : public EngineSystem, public InputEventSink {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr size_t kQueueCapacity = 1024;

    static InputSystem& Instance();
    // Null when no engine runs (or input was never used in it).
    static InputSystem* TryInstance();

    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    void Queue(const InputEvent& event) override;

    void BeginFrame() override;

    std::span<const Touch> touches() const { return {touches_.data(), touchCount_}; }
    bool primaryHeld() const { return primaryHeld_; }
    bool primaryDown() const { return primaryDown_; }
    bool primaryUp() const { return primaryUp_; }
    // Finger id of the primary pointer while held, else -1.
    int primaryFingerId() const;
    Vector2 pointerPosition() const { return pointerPosition_; }
    bool mouseButton(int button) const;
    bool mouseButtonDown(int button) const;
    bool mouseButtonUp(int button) const;
    bool key(KeyCode code) const;
    bool keyDown(KeyCode code) const;
    bool keyUp(KeyCode code) const;
    const PadInput& pad() const { return pad_; }
    // While the game plays with the pad, its stick and A leave the menus' focus alone.
    void SetPadAims(bool aims) { pad_.SetPadAims(aims); }

    size_t droppedEvents() const { return dropped_; }
    // Null: nobody listens.
    void SetObserver(InputEventObserver* observer) { observer_ = observer; }

private:
    struct Pointer {
        PointerKey key;
        int fingerId = 0;
        Vector2 position{0.0f};
        Vector2 previous{0.0f};
        TouchPhase phase = TouchPhase::Began;
        bool changedThisFrame = false;
        bool primary = false;
    };
    struct KeyState {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    // False when the event must wait for the next frame.
    bool Apply(const InputEvent& event);
    bool ApplyPointerDown(const InputEvent& event);
    bool ApplyPointerEnd(const InputEvent& event, TouchPhase phase);
    bool ApplyCancelAll();
    bool ApplyKey(KeyState& state, bool pressed);
    Pointer* FindLive(const PointerKey& key);
    int LowestFreeFingerId() const;
    void StartFrame();
    void FinishFrame();

    std::vector<InputEvent> queue_;
    std::array<Pointer, kMaxTouches> pointers_{};
    size_t pointerCount_ = 0;
    std::array<Touch, kMaxTouches> touches_{};
    size_t touchCount_ = 0;
    std::array<KeyState, static_cast<size_t>(KeyCode::Count)> keys_{};
    std::array<KeyState, 3> mouseButtons_{};  // [0] unused: the primary pointer
    bool primaryHeld_ = false;
    bool primaryDown_ = false;
    bool primaryUp_ = false;
    Vector2 pointerPosition_{0.0f};
    PadInput pad_;
    size_t dropped_ = 0;
    InputEventObserver* observer_ = nullptr;
};

}  // namespace brakmoor
