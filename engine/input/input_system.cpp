/*
 * Collects raw input events and turns them into the touch list, the primary pointer and the button
 * states read during a frame. Queue appends events; BeginFrame then lets StartFrame clear the last
 * frame's edges, feeds the queue to Apply in order, and has FinishFrame build the touches. Apply
 * and its helpers return false when an event has to wait, which ends the loop and leaves that
 * event and those behind it queued. A true return means the event is used up, even if it changed
 * nothing. The helpers spot a second change in one frame by changedThisFrame and the down and up
 * flags.
 */
#include "engine/input/input_system.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <algorithm>
#include <memory>

namespace brakmoor {
InputSystem& InputSystem::Instance() { return Engine::Instance().Module<InputSystem>(); }

InputSystem* InputSystem::TryInstance() {
    Engine* engine = Engine::TryInstance();
    return engine ? engine->FindModule<InputSystem>() : nullptr;
}

InputSystem::InputSystem() {
    // Queue keeps the size at or below this capacity, so pushing events does not reallocate later.
    queue_.reserve(kQueueCapacity);
    EventPump::SetInputSink(this);
}

InputSystem::~InputSystem() {
    // Another system may have registered since; its registration must survive this destructor.
    if (EventPump::inputSink() == this) EventPump::SetInputSink(nullptr);
}

void InputSystem::Queue(const InputEvent& event) {
    if (queue_.size() < kQueueCapacity) {
        queue_.push_back(event);
        return;
    }
    // A stalled frame loop must not grow the queue without bound; moves are the first to go.
    if (event.kind == InputEvent::Kind::PointerMove) {
        ++dropped_;
        return;
    }
    // The oldest waiting move makes room and the new event goes to the back, so the remaining
    // events keep their order. A lost move costs little, while a lost lift would leave a pointer
    // held.
    auto move = std::find_if(queue_.begin(), queue_.end(),
                             [](const InputEvent& queued) { return queued.kind == InputEvent::Kind::PointerMove; });
    if (move != queue_.end()) {
        queue_.erase(move);
        queue_.push_back(event);
    } else {
        if (dropped_ == 0) Log::Warning("input: event queue full, dropping events");
    }
    // Counts one lost event on either path: the erased move, or the event that found no room.
    ++dropped_;
}

int InputSystem::primaryFingerId() const {
    for (size_t i = 0; i < pointerCount_; ++i) {
        // A lifted pointer keeps its primary flag until the next StartFrame removes it, so
        // primaryHeld_ has to agree.
        if (pointers_[i].primary && primaryHeld_) return pointers_[i].fingerId;
    }
    return -1;
}

// Button 0 is the primary pointer, so a primary finger answers here as well. The table serves
// buttons 1 and 2; other numbers read as false.
bool InputSystem::mouseButton(int button) const {
    if (button == 0) return primaryHeld_;
    if (button < 0 || button >= static_cast<int>(mouseButtons_.size())) return false;
    return mouseButtons_[static_cast<size_t>(button)].held;
}

bool InputSystem::mouseButtonDown(int button) const {
    if (button == 0) return primaryDown_;
    if (button < 0 || button >= static_cast<int>(mouseButtons_.size())) return false;
    return mouseButtons_[static_cast<size_t>(button)].down;
}

bool InputSystem::mouseButtonUp(int button) const {
    if (button == 0) return primaryUp_;
    if (button < 0 || button >= static_cast<int>(mouseButtons_.size())) return false;
    return mouseButtons_[static_cast<size_t>(button)].up;
}

bool InputSystem::key(KeyCode code) const {
    const auto index = static_cast<size_t>(code);
    // A code outside the table reads as not held.
    return index < keys_.size() && keys_[index].held;
}

bool InputSystem::keyDown(KeyCode code) const {
    const auto index = static_cast<size_t>(code);
    return index < keys_.size() && keys_[index].down;
}

bool InputSystem::keyUp(KeyCode code) const {
    const auto index = static_cast<size_t>(code);
    return index < keys_.size() && keys_[index].up;
}

void InputSystem::BeginFrame() {
    StartFrame();
    size_t applied = 0;
    // Down, Up, Down of one finger queued together take three frames: the first applies the Down
    // and stops at the Up, the second applies the Up and stops at the next Down, the third applies
    // that.
    while (applied < queue_.size() && Apply(queue_[applied])) {
        // An event that waited is reported in the frame that finally applies it, not in the one
        // that put it off.
        if (observer_) observer_->OnInputApplied(queue_[applied]);
        ++applied;
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
    FinishFrame();
}

void InputSystem::StartFrame() {
    // Fingers that lifted last frame leave the list now.
    size_t kept = 0;
    for (size_t i = 0; i < pointerCount_; ++i) {
        const TouchPhase phase = pointers_[i].phase;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) continue;
        // Survivors move down in order: live, ended, live becomes two entries and a count of 2.
        pointers_[kept++] = pointers_[i];
    }
    pointerCount_ = kept;
    for (size_t i = 0; i < pointerCount_; ++i) {
        Pointer& pointer = pointers_[i];
        // FinishFrame measures this frame's movement from here.
        pointer.previous = pointer.position;
        pointer.changedThisFrame = false;
    }
    // The held flags stay; they carry a press from frame to frame.
    for (KeyState& state : keys_) state.down = state.up = false;
    for (KeyState& state : mouseButtons_) state.down = state.up = false;
    primaryDown_ = primaryUp_ = false;
    pad_.StartFrame();
}

void InputSystem::FinishFrame() {
    pad_.FinishFrame();
    touchCount_ = pointerCount_;
    for (size_t i = 0; i < pointerCount_; ++i) {
        Pointer& pointer = pointers_[i];
        // Pointers that began or ended this frame keep that phase even if they also moved.
        if (!pointer.changedThisFrame) {
            pointer.phase = pointer.position == pointer.previous ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        Touch& touch = touches_[i];
        touch.fingerId = pointer.fingerId;
        touch.position = pointer.position;
        // A finger that goes down at x 10 and moves to 14 in the same frame is reported at 14 with
        // no delta; the subtraction would give 4.
        touch.deltaPosition = pointer.phase == TouchPhase::Began ? Vector2(0.0f) : pointer.position - pointer.previous;
        touch.phase = pointer.phase;
    }
}

// Ended and canceled pointers stay in the list until the next StartFrame, so the key alone is not
// enough to find a held one. The result points into pointers_ and goes stale when StartFrame
// closes gaps.
InputSystem::Pointer* InputSystem::FindLive(const PointerKey& key) {
    for (size_t i = 0; i < pointerCount_; ++i) {
        Pointer& pointer = pointers_[i];
        if (pointer.key == key && pointer.phase != TouchPhase::Ended && pointer.phase != TouchPhase::Canceled) {
            return &pointer;
        }
    }
    return nullptr;
}

// With ids 0 and 2 in use this gives 1. Pointers that ended this frame still count as used, so two
// touches of one frame never share an id. The search ends because the list is finite.
int InputSystem::LowestFreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (size_t i = 0; i < pointerCount_; ++i) used = used || pointers_[i].fingerId == id;
        if (!used) return id;
    }
}

bool InputSystem::Apply(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    if (PadInput::IsPadEvent(event.kind)) return pad_.Apply(event);
    switch (event.kind) {
        case Kind::PointerDown:
            return ApplyPointerDown(event);
        case Kind::PointerMove: {
            if (Pointer* pointer = FindLive(event.pointer)) {
                // The phase is left alone; FinishFrame works out Moved or Stationary, so many
                // moves in a frame merge into one.
                pointer->position = event.position;
                if (pointer->primary) pointerPosition_ = event.position;
            } else if (event.pointer.source == PointerSource::Mouse && !primaryHeld_) {
                pointerPosition_ = event.position;  // the mouse hovers
            }
            return true;
        }
        case Kind::PointerUp:
            return ApplyPointerEnd(event, TouchPhase::Ended);
        case Kind::PointerCancel:
            return ApplyPointerEnd(event, TouchPhase::Canceled);
        case Kind::CancelAllPointers:
            return ApplyCancelAll();
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const auto index = static_cast<size_t>(event.key);
            // Keys that cannot be stored are used up here; returning false would block the queue
            // for good.
            if (event.key == KeyCode::None || index >= keys_.size()) return true;
            return ApplyKey(keys_[index], event.kind == Kind::KeyDown);
        }
        case Kind::MouseButtonDown:
        case Kind::MouseButtonUp: {
            // Button 0 is refused because it is driven by pointer events, not by this table.
            if (event.button < 1 || event.button >= static_cast<int>(mouseButtons_.size())) return true;
            return ApplyKey(mouseButtons_[static_cast<size_t>(event.button)], event.kind == Kind::MouseButtonDown);
        }
        default: return true;
    }
    return true;
}

bool InputSystem::ApplyPointerDown(const InputEvent& event) {
    if (Pointer* live = FindLive(event.pointer)) {
        // A repeated down of a held pointer is only a move.
        live->position = event.position;
        if (live->primary) pointerPosition_ = event.position;
        return true;
    }
    for (size_t i = 0; i < pointerCount_; ++i) {
        // The same pointer lifted this frame: its new touch starts next frame.
        if (pointers_[i].key == event.pointer && pointers_[i].changedThisFrame) return false;
    }
    bool anyLive = false;
    for (size_t i = 0; i < pointerCount_; ++i) {
        anyLive = anyLive || (pointers_[i].phase != TouchPhase::Ended && pointers_[i].phase != TouchPhase::Canceled);
    }
    const bool becomesPrimary = !anyLive;
    // Up and Down of button 0 never share a frame.
    if (becomesPrimary && primaryUp_) return false;
    // The new touch is lost, not delayed, so a full list cannot hold up the events behind it.
    if (pointerCount_ == pointers_.size()) {
        ++dropped_;
        return true;
    }
    // Taken before the list grows: the new entry starts with id 0, which the search would count as
    // used.
    const int fingerId = LowestFreeFingerId();
    Pointer& pointer = pointers_[pointerCount_++];
    pointer = Pointer{};
    pointer.key = event.pointer;
    pointer.fingerId = fingerId;
    pointer.position = pointer.previous = event.position;
    pointer.phase = TouchPhase::Began;
    pointer.changedThisFrame = true;
    pointer.primary = becomesPrimary;
    if (becomesPrimary) {
        primaryHeld_ = true;
        primaryDown_ = true;
        pointerPosition_ = event.position;
    }
    return true;
}

bool InputSystem::ApplyPointerEnd(const InputEvent& event, TouchPhase phase) {
    Pointer* pointer = FindLive(event.pointer);
    if (!pointer) return true;
    if (pointer->changedThisFrame) return false;  // began this frame: ends next frame
    // A canceled pointer keeps its last known position.
    if (phase == TouchPhase::Ended) pointer->position = event.position;
    pointer->phase = phase;
    pointer->changedThisFrame = true;
    if (pointer->primary && primaryHeld_) {
        primaryHeld_ = false;
        primaryUp_ = true;
        if (phase == TouchPhase::Ended) pointerPosition_ = event.position;
    }
    return true;
}

bool InputSystem::ApplyCancelAll() {
    // The checks that can put the event off come before any change, so a cancel that waits has not
    // been half applied.
    for (size_t i = 0; i < pointerCount_; ++i) {
        const Pointer& pointer = pointers_[i];
        if (pointer.phase == TouchPhase::Began && pointer.changedThisFrame) return false;
    }
    if (pad_.anyButtonDown()) return false;
    pad_.ReleaseAll();
    for (size_t i = 0; i < pointerCount_; ++i) {
        Pointer& pointer = pointers_[i];
        if (pointer.phase == TouchPhase::Ended || pointer.phase == TouchPhase::Canceled) continue;
        pointer.phase = TouchPhase::Canceled;
        pointer.changedThisFrame = true;
        if (pointer.primary && primaryHeld_) {
            primaryHeld_ = false;
            primaryUp_ = true;
        }
    }
    for (size_t i = 1; i < mouseButtons_.size(); ++i) {
        if (mouseButtons_[i].held && !mouseButtons_[i].down) {
            mouseButtons_[i].held = false;
            mouseButtons_[i].up = true;
        }
    }
    return true;
}

bool InputSystem::ApplyKey(KeyState& state, bool pressed) {
    // Tested before the wait below, so key repeats do not hold up the queue.
    if (pressed == state.held) return true;  // repeats and stray releases
    if (state.down || state.up) return false;
    state.held = pressed;
    (pressed ? state.down : state.up) = true;
    return true;
}

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    // Reached for a value outside the enum.
    return "?";
}

}  // namespace brakmoor
