/*
 * Turns pointer movement into a continuous position, smoothValue, and a whole-item target,
 * currentValue. A press inside the start area anchors the drag, each frame of it moves smoothValue
 * directly and records it in a short history, and the release uses that history to choose the
 * target. In frames without a driving pointer smoothValue glides to the target. Mouse and touches
 * share these steps and the same drag state, and time is taken from the real-time clock.
 */
#include "game/ui/swipe_control.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "engine/ui/gui.h"
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {

void SwipeControl::Start() {
    if (!skipAutoSetup) Setup();
}

void SwipeControl::Setup() {
    // Items per pixel: an itemWidth of 200 gives 0.005, so 100 pixels of drag move half an item. A
    // zero width falls back to 1 to avoid the division.
    partFactor = itemWidth != 0.0f ? 1.0f / itemWidth : 1.0f;
    smoothValue = static_cast<float>(currentValue);
    currentValue = startValue;
    realtimeStamp = Time::realtimeSinceStartup();
}

bool SwipeControl::StartsInArea(Vector2 point) const {
    const RectTransform* area = startArea.Get();
    if (!area) return true;
    const GameObject* hit = EventSystem::ObjectAt(point);
    // The object hit is often a child of the area, such as a tile, so the search climbs its
    // parents. A point over no object fails when an area is set.
    for (const Transform* at = hit ? hit->transform() : nullptr; at; at = at->parent()) {
        if (at == area->transform()) return true;
    }
    return false;
}

void SwipeControl::BeginDrag(Vector2 point) {
    // Chosen so that Follow at the same point returns the present position and the pager does not
    // jump under the finger. With partFactor 0.005, position 1 and a press at x 400 this is 3;
    // dragging to x 300 then gives 3 - 1.5 = 1.5.
    smoothStartPos = smoothValue + partFactor * point.x;
    // Filling the history with the current position keeps the previous drag out of this one's
    // release average.
    FillArrayWithValue(prevSmoothValue, smoothValue);
    pressStart_ = point;
    dragged_ = false;
}

void SwipeControl::Follow(Vector2 point) {
    // The ends give slightly: with maxValue 4 the position can run from -0.12 to 4.12.
    smoothValue = std::clamp(smoothStartPos - point.x * partFactor, -kOvershoot, static_cast<float>(maxValue) + kOvershoot);
    // Either axis can mark the press as a drag, and the mark stays even if the pointer returns to
    // its start.
    if (std::abs(point.x - pressStart_.x) > dragTolerance || std::abs(point.y - pressStart_.y) > dragTolerance) {
        dragged_ = true;
    }
}

void SwipeControl::PushHistory() {
    // Runs from the oldest slot down so each value is copied before it is overwritten; slot 0 is
    // the newest.
    for (int i = kFingers - 1; i > 0; --i) prevSmoothValue[i] = prevSmoothValue[i - 1];
    prevSmoothValue[0] = smoothValue;
}

void SwipeControl::Update() {
    if (!controlEnabled) return;
    touched = false;
    bool mouseDriven = false;
    if (allowInput) {
        // The release frame is included because the button no longer counts as held then, yet the
        // snap still has to run.
        if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) {
            pos = Vector2(Input::mousePosition());
            const bool down = Input::GetMouseButtonDown(0);
            if (down) mouseStartArea = StartsInArea(pos) ? 1 : 0;
            if (mouseStartArea == 1) {
                touched = true;
                mouseDriven = true;
                if (down) {
                    mStartPos = pos;
                    BeginDrag(pos);
                }
                Follow(pos);
                if (Input::GetMouseButtonUp(0)) {
                    const Vector2 moved = pos - mStartPos;
                    // Compares squared lengths: a mouse release less than 5 pixels from its press
                    // leaves the target as it was. A move of 3 by 4 pixels gives 25 and does snap.
                    if (moved.x * moved.x + moved.y * moved.y >= 25.0f) ReleaseSnap();
                    mouseStartArea = 0;
                }
                PushHistory();
            }
        }
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch touch = Input::GetTouch(i);
            // The mouse is finger 0 as well; a pointer drives the pager once a frame.
            if (touch.fingerId < 0 || touch.fingerId >= kFingers || (mouseDriven && touch.fingerId == 0)) continue;
            pos = touch.position;
            int& area = fingerStartArea[static_cast<size_t>(touch.fingerId)];
            if (touch.phase == TouchPhase::Began) {
                area = StartsInArea(pos) ? 1 : 0;
                if (debug) Log::Info("hit!");
            }
            if (area == 1) {
                touched = true;
                if (touch.phase == TouchPhase::Began) BeginDrag(pos);
                Follow(pos);
                // The snap comes before PushHistory so that the average covers earlier frames
                // only. A cancelled touch does not snap, and the pager glides back to the target
                // it had.
                if (touch.phase == TouchPhase::Ended) ReleaseSnap();
                PushHistory();
            }
            if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) area = 0;
        }
    }
    // The flag is the press's: its click came before this Update, so once no pointer
    // drives the pager a key pressing a tile is not taken for the end of a swipe.
    if (!touched) dragged_ = false;
    const float now = Time::realtimeSinceStartup();
    if (touched) {
        // Kept current during the drag so that the first glide step afterwards covers one frame
        // and not the whole drag.
        realtimeStamp = now;
        return;
    }
    const float dt = now - realtimeStamp;
    if (dt > 0.0f) smoothValue = SmoothDamp(smoothValue, static_cast<float>(currentValue), xVelocity, kSmoothTime, maxSpeed, dt);
    realtimeStamp = now;
}

void SwipeControl::ReleaseSnap() {
    const float average = GetAvgValue(prevSmoothValue);
    // Extends the position by its lead over the recent average. At item 1 with position 1.4 and
    // average 1.2 this gives 1.6, which is 0.6 away and rounds to item 2; with position 1.3 it
    // gives 1.4, within the 0.5 offset, so item 1 stays.
    const float projected = smoothValue + (smoothValue - average);
    if (std::abs(static_cast<float>(currentValue) - projected) <= smoothDragOffset) return;
    currentValue = static_cast<int32_t>(std::nearbyint(projected));  // halves to even
    xVelocity = smoothValue - average;
    // The projection can pass the ends: with maxValue 4, 4.64 rounds to 5 and is brought back to
    // 4.
    currentValue = std::clamp(currentValue, 0, maxValue);
}

float SwipeControl::GetAvgValue(const std::array<float, kFingers>& values) {
    float sum = 0.0f;
    for (float value : values) sum += value;
    return sum / static_cast<float>(values.size());
}

void SwipeControl::FillArrayWithValue(std::array<float, kFingers>& values, float value) { values.fill(value); }

// The usual critically damped smoothing, with its cubic approximation of exp(-omega dt).
float SwipeControl::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                               float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Limits the speed by pulling the target nearer: at maxSpeed 20 and smoothTime 0.3 the gap
    // counts as at most 6 items, so from 10 towards 0 this step aims at 4.
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = clampedTarget + (change + temp) * decay;
    // True when the step passed the real target from either side; it then stops exactly there with
    // no velocity, so the pager does not swing back.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

void SwipeControl::OnGUI() {
    if (!debug || Input::touchCount() == 0) return;
    const Vector2 first = Input::GetTouch(0).position;
    // The label's y is counted from the top and the touch's from the bottom, hence the
    // subtraction.
    const float screenHeight = static_cast<float>(App::Global().screenHeight());
    GUI::Label(Rect(first.x + 15.0f, screenHeight - first.y - 60.0f, 200.0f, 100.0f),
               fmt::format("pos : ({:.1f}, {:.1f})", pos.x, pos.y));
}

}  // namespace brakmoor
