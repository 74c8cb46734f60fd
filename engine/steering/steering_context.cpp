/*
 * Picks a direction to move in by scoring evenly spaced directions (slots) around the object.
 * Prepare sizes the buffers, gathers the behaviours and lays a basis in the plane across the up
 * axis. Decide lets each behaviour write its targets into the map of its objective, masks slots
 * with too much danger, and takes the strongest interest left. The getters decide lazily: they
 * call Decide only when Stale reports a new frame, changed targets or a missing Prepare.
 */
#include "engine/steering/steering_context.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {

// Sizes the buffers at creation; the first decision in play then takes nothing from the heap.
void SteeringContext::Awake() { Prepare(); }

void SteeringContext::OnEnable() {
    // Makes the next decision run Prepare again, which picks up behaviours and settings changed
    // while this was disabled.
    prepared_ = false;
    decidedFrame_ = -1;
}

void SteeringContext::Prepare() {
    prepared_ = true;
    // The clamped values are written back to the fields because Decide indexes maps_ with them:
    // slot s of objective o sits at o * resolution + s. Changing either field calls for another
    // Prepare.
    resolution = std::clamp(resolution, 4, 256);
    objectiveCount = std::clamp(objectiveCount, 1, 16);
    maps_.assign(static_cast<size_t>(objectiveCount * resolution), 0.0f);
    masked_.assign(static_cast<size_t>(resolution), 0);
    values_.assign(static_cast<size_t>(objectiveCount), 0.0f);
    found_.clear();
    if (behaviours.empty()) {
        scratch_.clear();
        gameObject()->GetComponentsInChildren(scratch_, true);
        for (SeekBehaviour* behaviour : scratch_) found_.emplace_back(behaviour);
    } else {
        found_ = behaviours;
    }
    // A basis of the steering plane.
    const Vector3 axis = Math::Normalized(glm::length(up) > 1e-6f ? up : Vector3(0, 1, 0));
    // Z projects to almost nothing when the axis nearly runs along it, so X takes over there. With
    // up (0,1,0), forward_ is +Z and side_ is +X; at resolution 8, slot 0 faces +Z and slot 2
    // faces +X.
    Vector3 reference = std::fabs(glm::dot(axis, Vector3(0, 0, 1))) < 0.99f ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
    forward_ = Math::Normalized(Math::ProjectOnPlane(reference, axis));
    side_ = Math::Normalized(glm::cross(axis, forward_));
}

Vector3 SteeringContext::SlotDirection(float slot) const {
    const float angle = slot * 2.0f * Math::Pi / static_cast<float>(resolution);
    return forward_ * std::cos(angle) + side_ * std::sin(angle);
}

uint32_t SteeringContext::TargetsVersion() const {
    uint32_t sum = 0;
    for (const Ref<SeekBehaviour>& ref : found_) {
        // The counters only grow, so a change in one behaviour cannot be cancelled by a change in
        // another.
        if (const SeekBehaviour* behaviour = ref.Get()) sum += behaviour->version();
    }
    return sum;
}

bool SteeringContext::Stale() const {
    return !prepared_ || decidedFrame_ != Time::frameCount() || decidedVersion_ != TargetsVersion();
}

void SteeringContext::Decide() {
    if (!prepared_) Prepare();
    // Recorded before the work, so a decision that finds no direction also counts as made for this
    // frame.
    decidedFrame_ = Time::frameCount();
    decidedVersion_ = TargetsVersion();
    std::fill(maps_.begin(), maps_.end(), 0.0f);
    std::fill(values_.begin(), values_.end(), 0.0f);
    decided_ = Vector3(0.0f);
    const Vector3 axis = Math::Normalized(glm::length(up) > 1e-6f ? up : Vector3(0, 1, 0));
    const Vector3 self = transform()->position();
    const auto slots = static_cast<size_t>(resolution);

    for (const Ref<SeekBehaviour>& ref : found_) {
        const SeekBehaviour* behaviour = ref.Get();
        if (!behaviour || !behaviour->isActiveAndEnabled()) continue;
        if (behaviour->objective < 0 || behaviour->objective >= objectiveCount) continue;
        float* map = &maps_[static_cast<size_t>(behaviour->objective) * slots];
        for (const Ref<GameObject>& target : behaviour->targets) {
            const GameObject* object = target.Get();
            if (!object || !object->activeInHierarchy() || object == gameObject()) continue;
            const Vector3 offset = Math::ProjectOnPlane(object->transform()->position() - self, axis);
            const float distance = glm::length(offset);
            if (!(distance > 1e-4f)) continue;  // on top of us (our own entry in a list), or not a number
            const float magnitude = behaviour->ValueAt(distance);
            if (magnitude <= 0.0f) continue;
            const Vector3 toward = offset / distance;
            for (size_t s = 0; s < slots; ++s) {
                const float cosine = glm::dot(SlotDirection(static_cast<float>(s)), toward);
                // Slots at a right angle or more to the target get nothing; a negative base with a
                // fractional exponent would also make pow return NaN.
                if (cosine <= 0.0f) continue;
                const float value = magnitude * std::pow(cosine, std::max(behaviour->sharpness, 0.01f));
                // The strongest target wins a slot and values are not summed, so a crowd of weak
                // targets cannot outweigh one strong one.
                map[s] = std::max(map[s], value);
            }
        }
    }

    const bool masking = dangerObjective >= 0 && dangerObjective < objectiveCount;
    const float* interest = &maps_[static_cast<size_t>(std::clamp(interestObjective, 0, objectiveCount - 1)) * slots];
    if (masking) {
        const float* danger = &maps_[static_cast<size_t>(dangerObjective) * slots];
        const float least = *std::min_element(danger, danger + slots);
        // Danger is judged against the least dangerous slot, so being surrounded still leaves a
        // way out. With dangers 0.2, 0.5 and 0.9 and a tolerance of 0.1, only the first stays
        // open.
        for (size_t s = 0; s < slots; ++s) masked_[s] = danger[s] > least + dangerTolerance;
    } else {
        std::fill(masked_.begin(), masked_.end(), 0);
    }
    int best = -1;
    for (size_t s = 0; s < slots; ++s) {
        if (masked_[s] || interest[s] <= 1e-6f) continue;
        if (best < 0 || interest[s] > interest[static_cast<size_t>(best)]) best = static_cast<int>(s);
    }
    // decided_ and values_ were zeroed above, so no usable slot means a zero direction and zero
    // values.
    if (best < 0) return;
    // Between the best slot and its unmasked neighbours, where a parabola through the
    // three peaks.
    const auto at = static_cast<size_t>(best);
    const size_t left = (at + slots - 1) % slots;
    const size_t right = (at + 1) % slots;
    const float l = masked_[left] ? 0.0f : interest[left];
    const float c = interest[at];
    const float r = masked_[right] ? 0.0f : interest[right];
    const float curvature = l - 2.0f * c + r;
    float shift = 0.0f;
    // The shift leans toward the stronger neighbour: l = 0, c = 1, r = 0.5 give a curvature of
    // -1.5 and a shift of about 0.17 to the right. A flat top is left alone, as it would divide by
    // almost zero.
    if (curvature < -1e-6f) shift = std::clamp(0.5f * (l - r) / curvature, -0.5f, 0.5f);
    decided_ = SlotDirection(static_cast<float>(best) + shift);
    // Read at the whole slot, without the shift.
    for (int o = 0; o < objectiveCount; ++o) values_[static_cast<size_t>(o)] = maps_[static_cast<size_t>(o) * slots + at];
}

const Vector3& SteeringContext::direction() {
    if (Stale()) Decide();
    return decided_;
}

float SteeringContext::value(int objective) {
    // Has to come before the range check, since deciding may resize values_.
    if (Stale()) Decide();
    if (objective < 0 || static_cast<size_t>(objective) >= values_.size()) return 0.0f;
    return values_[static_cast<size_t>(objective)];
}

std::span<const float> SteeringContext::values() {
    if (Stale()) Decide();
    // The span views values_ itself, so a later decision overwrites what the caller sees; copy it
    // to keep it.
    return values_;
}

}  // namespace brakmoor
