/*
 * Turns a frame's key and controller presses into focus moves, slider steps and button clicks.
 * Route is the entry point, and a control takes focus or a press only after it passes Reachable,
 * which hit tests its centre. The gathered list holds plain pointers and is rebuilt for each key
 * action, while the focus is a Ref kept between frames. EmitFocusRing is called on its own, after
 * a full layout, because it needs the control's frame and matrix to append the ring to that
 * canvas's draw list.
 */
#include "engine/ui/ui_keyboard.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {
namespace {

// False when the control has no RectTransform, an empty rect, or no laid-out canvas or camera to
// map through. centre is then left unset, so a caller must test the result before reading it.
bool CentreOf(UiLayout& ui, Selectable& control, Vector2& centre) {
    const RectTransform* rect = control.GetComponent<RectTransform>();
    if (!rect || rect->rect().width <= 0 || rect->rect().height <= 0) return false;
    const Rect& r = rect->rect();
    return ui.LocalToScreen(*rect, {r.x + r.width * 0.5f, r.y + r.height * 0.5f}, centre);
}

// One step of a slider: a whole number, or a tenth of its range.
float StepOf(const Slider& slider) {
    // A range of 0 to 5 steps by 0.5.
    return slider.wholeNumbers() ? 1.0f : (slider.maxValue() - slider.minValue()) / 10.0f;
}

// Any control that is neither button nor slider is left alone and gives false.
bool Activate(Selectable& control) {
    if (auto* button = dynamic_cast<Button*>(&control)) return button->Click();
    if (auto* slider = dynamic_cast<Slider*>(&control)) {
        // A press steps a slider up and wraps, so a 0/1 switch toggles.
        const float next = slider->value() + StepOf(*slider);
        // The 1e-4 slack keeps a sum that rounding pushed just past the maximum from wrapping too
        // soon. On a 0/1 switch, 0 goes to 1, and 1 goes to 2, which is over 1.0001 and returns to
        // 0.
        slider->SetValue(next > slider->maxValue() + 1e-4f ? slider->minValue() : next);
        return true;
    }
    return false;
}

}  // namespace

UiKeyboard::UiKeyboard() { reachable_.reserve(256); }

Selectable* UiKeyboard::focused() const { return focus_.Get(); }

// A null control is never marked as shown, whatever the caller passes.
void UiKeyboard::SetFocus(Selectable* control, bool shown) {
    focus_ = control;
    focusShown_ = shown && control;
}

bool UiKeyboard::Reachable(UiLayout& layout, Selectable& control) {
    if (!control.isActiveAndEnabled() || !control.IsInteractable() || !control.navigable()) return false;
    Vector2 centre;
    // Raycast gives the topmost graphic, which may be a child of the control, so FindHandler
    // climbs from it to the owner. A popup over the centre yields another handler or none, and the
    // control is then out of reach even if its edges show.
    return CentreOf(layout, control, centre) && UiLayout::FindHandler(layout.Raycast(centre)) == &control;
}

void UiKeyboard::GatherReachable(UiLayout& layout) {
    // Laid out as things stand now (controls switched on or off since the last layout
    // count), and so that no hit test below lays out and empties controls_ mid-walk.
    layout.Layout(false);
    reachable_.clear();
    for (const Ref<Selectable>& ref : layout.controls()) {
        Selectable* control = ref.Get();
        if (control && Reachable(layout, *control)) reachable_.push_back(control);
    }
    // Reading order: rows from the top (screen y grows upwards), then left to right.
    std::stable_sort(reachable_.begin(), reachable_.end(), [&layout](Selectable* a, Selectable* b) {
        // The results need no test here, since each control in the list has just passed CentreOf
        // inside Reachable.
        Vector2 pa, pb;
        CentreOf(layout, *a, pa);
        CentreOf(layout, *b, pb);
        if (std::fabs(pa.y - pb.y) > 24.0f) return pa.y > pb.y;
        return pa.x < pb.x;
    });
}

// True promises that the focus is in reachable_ and shown, so the two move methods use both
// without testing again.
bool UiKeyboard::ReadyToMove(UiLayout& layout) {
    GatherReachable(layout);
    if (reachable_.empty()) {
        SetFocus(nullptr, false);
        return false;
    }
    const auto at = std::find(reachable_.begin(), reachable_.end(), focus_.Get());
    if (at != reachable_.end() && focusShown_) return true;
    const auto preferred = std::find_if(reachable_.begin(), reachable_.end(), [](Selectable* control) {
        const auto* button = dynamic_cast<Button*>(control);
        return button && button->isDefault();
    });
    // The old focus wins if it can still be reached, then the first default button, then the first
    // control. Returning false spends the key on showing the ring, so the first arrow after a
    // touch does not move it.
    Selectable* shown = at != reachable_.end() ? *at : preferred != reachable_.end() ? *preferred : reachable_.front();
    SetFocus(shown, true);
    return false;
}

void UiKeyboard::MoveFocus(UiLayout& layout, int step) {
    if (!ReadyToMove(layout)) return;
    const auto at = std::find(reachable_.begin(), reachable_.end(), focus_.Get());
    const auto count = static_cast<int>(reachable_.size());
    // Adding count keeps the sum from going negative as long as step is no less than -count. With
    // 5 controls, index 4 and step 1 wrap to 0, and index 0 and step -1 wrap to 4.
    const int index = (static_cast<int>(at - reachable_.begin()) + step + count) % count;
    SetFocus(reachable_[static_cast<size_t>(index)], true);
}

void UiKeyboard::MoveFocusToward(UiLayout& layout, Vector2 direction) {
    if (!ReadyToMove(layout)) return;
    Selectable* from = focus_.Get();
    Vector2 origin;
    if (!CentreOf(layout, *from, origin)) return;
    // Within about 63 degrees of the arrow, and a step aside counts twice a step along,
    // so the arrow keeps to a row or column before it reaches across.
    constexpr float kWidestSlope = 2.0f;
    constexpr float kAsideWeight = 2.0f;
    Selectable* nearest = nullptr;
    float nearestScore = 0;
    for (Selectable* control : reachable_) {
        Vector2 centre;
        if (control == from || !CentreOf(layout, *control, centre)) continue;
        const Vector2 offset = centre - origin;
        // Dot and cross product split the offset into its parts along and beside the arrow; this
        // needs a direction of length 1. For right (1, 0), an offset of (100, 30) gives along 100
        // and aside 30.
        const float along = offset.x * direction.x + offset.y * direction.y;
        const float aside = std::fabs(offset.x * direction.y - offset.y * direction.x);
        if (along < 1.0f || aside > along * kWidestSlope) continue;
        // That control scores 160, so one straight ahead at 150 beats it. On a tie the earlier one
        // in reachable_ stays.
        const float score = along + kAsideWeight * aside;
        if (!nearest || score < nearestScore) {
            nearest = control;
            nearestScore = score;
        }
    }
    if (nearest) SetFocus(nearest, true);
}

void UiKeyboard::PressDefault(UiLayout& layout) {
    GatherReachable(layout);
    // The topmost default a tap could reach: the last one laid out.
    for (auto it = reachable_.rbegin(); it != reachable_.rend(); ++it) {
        auto* button = dynamic_cast<Button*>(*it);
        if (button && button->isDefault()) {
            button->Click();
            return;
        }
    }
}

// When two buttons share a digit, the first in the gathered order is clicked; when none has it,
// nothing happens.
void UiKeyboard::PressShortcut(UiLayout& layout, int digit) {
    GatherReachable(layout);
    for (Selectable* control : reachable_) {
        auto* button = dynamic_cast<Button*>(control);
        if (button && button->shortcutDigit() == digit) {
            button->Click();
            return;
        }
    }
}

void UiKeyboard::Route(UiLayout& layout) {
    const InputSystem& input = InputSystem::Instance();
    // A game controller's D-pad, stick and A take the keys' path.
    const PadInput& pad = input.pad();
    const bool down = input.keyDown(KeyCode::DownArrow) || pad.step(PadDirection::Down);
    const bool up = input.keyDown(KeyCode::UpArrow) || pad.step(PadDirection::Up);
    const bool left = input.keyDown(KeyCode::LeftArrow) || pad.step(PadDirection::Left);
    const bool right = input.keyDown(KeyCode::RightArrow) || pad.step(PadDirection::Right);
    const bool press = input.keyDown(KeyCode::Space) || input.keyDown(KeyCode::Return) || pad.pressDown();

    Selectable* focus = focus_.Get();
    const bool acting = press || left || right;
    // Settled before Tab and the arrows run, and only when a key needs it, as Reachable costs a
    // hit test. A press in the same frame as Tab therefore acts on the control that had the focus
    // before the move.
    const bool focusUsable = acting && focus && focusShown_ && Reachable(layout, *focus);
    if (input.keyDown(KeyCode::Tab)) MoveFocus(layout, 1);
    if (down) MoveFocusToward(layout, {0, -1});
    if (up) MoveFocusToward(layout, {0, 1});
    for (const bool toRight : {false, true}) {
        if (!(toRight ? right : left)) continue;
        const float step = toRight ? 1.0f : -1.0f;
        if (auto* slider = focusUsable ? dynamic_cast<Slider*>(focus) : nullptr) {
            // Unlike a press, this does not wrap: a sum past either end goes to SetValue as it is.
            slider->SetValue(slider->value() + step * StepOf(*slider));
        } else {
            MoveFocusToward(layout, {step, 0});
        }
    }
    if (press) {
        if (focusUsable) Activate(*focus);
        else PressDefault(layout);
        // A press may open a popup or switch controls, so later queries must not rely on the old
        // hit targets.
        layout.MarkStale();
    }
    for (int digit = 1; digit <= 9; ++digit) {
        // Relies on the digit key codes following Alpha0 in order, so digit 3 is Alpha0 + 3.
        if (!input.keyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + digit))) continue;
        PressShortcut(layout, digit);
        layout.MarkStale();
    }
}

void UiKeyboard::EmitFocusRing(UiLayout& layout) {
    Selectable* focus = focus_.Get();
    // A focused control that is covered or switched off loses only its ring; focus_ stays as it
    // is.
    if (!focusShown_ || !focus || !Reachable(layout, *focus)) return;
    const auto* rect = focus->GetComponent<RectTransform>();
    const UiLayout::CanvasFrame* frame = rect ? layout.FrameOf(*rect) : nullptr;
    if (!frame) return;
    UiDrawList& list = frame->canvas->drawList();
    const Matrix4& matrix = rect->canvasMatrix();
    const Rect& r = rect->rect();
    const bool screen = frame->space == UiDrawList::Space::Screen;
    // A light ring inside a dark one, so it shows on bright and dark buttons alike.
    struct Band {
        float outset, width;
        uint8_t r, g, b;
    };
    // Screen vertices are multiplied by the frame's scale below, so dividing here keeps the ring's
    // thickness in pixels: at scale 2, an outset of 14 becomes 7 units and 14 pixels again.
    const float unit = screen ? 1.0f / frame->scale : 1.0f;
    // outset reaches to a band's outer edge and width runs inwards from it. The dark band covers
    // 14 to 8 outside the rect and the light one 8 to 1, so they meet without overlapping.
    const Band bands[] = {{14.0f * unit, 6.0f * unit, 10, 14, 20}, {8.0f * unit, 7.0f * unit, 255, 214, 10}};
    const auto firstIndex = static_cast<uint32_t>(list.indices.size());
    for (const Band& band : bands) {
        const float x0 = r.x - band.outset, y0 = r.y - band.outset;
        const float x1 = r.xMax() + band.outset, y1 = r.yMax() + band.outset;
        const float w = band.width;
        // The upright sides are shortened by w at both ends, so the corners are not covered twice.
        const Rect sides[] = {{x0, y0, x1 - x0, w}, {x0, y1 - w, x1 - x0, w}, {x0, y0 + w, w, y1 - y0 - 2 * w},
                              {x1 - w, y0 + w, w, y1 - y0 - 2 * w}};
        for (const Rect& side : sides) {
            const auto base = static_cast<uint32_t>(list.vertices.size());
            const Vector2 corners[] = {{side.x, side.y}, {side.x, side.yMax()}, {side.xMax(), side.yMax()}, {side.xMax(), side.y}};
            for (const Vector2& corner : corners) {
                const Vector4 point = matrix * Vector4(corner, 0.0f, 1.0f);
                UiVertex vertex;
                // A world list keeps canvas units, because it carries canvasToWorld for the rest
                // of the way.
                vertex.x = screen ? frame->pixelCenter.x + point.x * frame->scale : point.x;
                vertex.y = screen ? frame->pixelCenter.y + point.y * frame->scale : point.y;
                vertex.r = band.r;
                vertex.g = band.g;
                vertex.b = band.b;
                list.vertices.push_back(vertex);
            }
            list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    UiDrawCommand command;
    command.firstIndex = firstIndex;
    // Two bands of four sides with six indices each make 48, in one command placed after the
    // canvas's own.
    command.indexCount = static_cast<uint32_t>(list.indices.size()) - firstIndex;
    list.commands.push_back(command);
}

}  // namespace brakmoor
