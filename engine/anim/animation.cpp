/*
 * Plays one clip at a time by moving its time forward, firing the events passed and then posing
 * the target transforms. The states are built once, with each track's transform looked up then,
 * and playing_ is the index of the current one. Event handlers may stop, switch or destroy the
 * player, so Advance checks that it still exists and plays the same state before posing. States
 * are compared by address, which relies on states_ not growing after it is built.
 */
#include "engine/anim/animation.h"

#include "engine/anim/animation_system.h"
#include "engine/anim/clip_events.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {

void Animation::Awake() { EnsureStates(); }

// Play builds the states itself if needed, so this does not depend on Awake having run.
void Animation::OnEnable() {
    AnimationSystem::Instance().Add(*this);
    if (playAutomatically && clip) Play();
}

// Leaves playing_ and the times alone, so a default clip still marked as playing is not restarted
// by Play on the next enable.
void Animation::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::TryInstance()) system->Remove(*this);
}

// Runs once: clips assigned to the fields later get no state. The default clip goes in first.
void Animation::EnsureStates() {
    if (statesBuilt_) return;
    statesBuilt_ = true;
    AddState(clip);
    for (const Asset<AnimationClip>& asset : clips) AddState(asset);
}

void Animation::AddState(const Asset<AnimationClip>& asset) {
    if (!asset) return;
    // A default clip that is also listed in clips gets one state. Different clips with the same
    // name each get one, and GetState finds the first.
    for (const AnimationState& state : states_) {
        if (state.clip == asset.shared()) return;
    }
    AnimationState state;
    state.name = asset->name;
    state.clip = asset.shared();
    for (const ClipTrack& track : asset->tracks) {
        Transform* target = track.path.empty() ? transform() : transform()->Find(track.path);
        if (!target) {
            Log::WarningFor(this, "Animation: clip \"{}\" animates \"{}\", which is not a child here", asset->name,
                            track.path);
        }
        // A missing target is stored too, because targets_[k] must belong to tracks[k]. Sample
        // skips it.
        state.targets_.push_back(target);
    }
    states_.push_back(std::move(state));
}

int Animation::stateCount() {
    EnsureStates();
    return static_cast<int>(states_.size());
}

AnimationState* Animation::GetState(std::string_view name) {
    EnsureStates();
    for (AnimationState& state : states_) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

bool Animation::Play() {
    EnsureStates();
    if (!clip) return false;
    return Play(clip->name);
}

bool Animation::Play(std::string_view name) {
    AnimationState* state = GetState(name);
    if (!state) {
        Log::WarningFor(this, "Animation: no clip \"{}\"", name);
        return false;
    }
    const int index = static_cast<int>(state - states_.data());
    for (AnimationState& other : states_) {
        if (&other != state) other.playing_ = false;
    }
    // A state already playing keeps its time, so repeated calls do not restart it.
    if (!state->playing_) {
        state->time = 0;
        state->previousTime_ = 0;
        state->fresh_ = true;
        state->playing_ = true;
    }
    playing_ = index;
    return true;
}

// The transforms keep the last sampled pose, since nothing is sampled here.
void Animation::Stop() {
    for (AnimationState& state : states_) {
        state.playing_ = false;
        state.time = 0;
    }
    playing_ = -1;
}

void Animation::Stop(std::string_view name) {
    AnimationState* state = GetState(name);
    if (!state) return;
    state->playing_ = false;
    state->time = 0;
    // Stopping a clip other than the current one must leave the current one running.
    if (playing_ == static_cast<int>(state - states_.data())) playing_ = -1;
}

// Playing flags stay as they are, and the pose changes only when Advance next samples.
void Animation::Rewind() {
    for (AnimationState& state : states_) {
        state.time = 0;
        state.previousTime_ = 0;
        state.fresh_ = true;
    }
}

bool Animation::isPlaying() const { return playing_ >= 0 && states_[static_cast<size_t>(playing_)].playing_; }

bool Animation::IsPlaying(std::string_view name) const {
    for (const AnimationState& state : states_) {
        if (state.name == name) return state.playing_;
    }
    return false;
}

// The state's own mode wins, then the component's, then the clip's loop flag. The result is never
// Default.
WrapMode Animation::ModeOf(const AnimationState& state) const {
    if (state.wrapMode != WrapMode::Default) return state.wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    return state.clip->loop ? WrapMode::Loop : WrapMode::Once;
}

void Animation::Sample(AnimationState& state, float clipTime) {
    const AnimationClip& data = *state.clip;
    for (size_t k = 0; k < data.tracks.size() && k < state.targets_.size(); ++k) {
        Transform* target = state.targets_[k].Get();
        if (!target) continue;
        const ClipTrack& track = data.tracks[k];
        const Vector3 value = track.Sample(clipTime);
        switch (track.property) {
            case ClipProperty::Position: target->SetLocalPosition(value); break;
            // Keys are interpolated as Euler degrees before conversion, so a linear track from 0
            // to 720 makes two full turns.
            case ClipProperty::Rotation: target->SetLocalRotation(Math::Euler(value)); break;
            case ClipProperty::Scale: target->SetLocalScale(value); break;
        }
    }
}

// Returns whether Advance may go on. A handler can destroy this player, so the clip is held by a
// local pointer and self is tested before members are read.
bool Animation::FireEvents(AnimationState& state, bool loop) {
    const bool fresh = state.fresh_;
    // Cleared before any handler runs, so that a handler calling Rewind or restarting the clip can
    // set it again.
    state.fresh_ = false;
    if (state.clip->events.empty()) return true;
    const Ref<Animation> self(this);
    const std::shared_ptr<const AnimationClip> held = state.clip;
    GameObject* object = gameObject();
    AnimationState* playing = &state;
    return ForEachEventCrossed(*held, loop, state.previousTime_, state.time, fresh, [&](const ClipEvent& event) {
        object->SendMessage(event.function, event.argument());
        return self && isActiveAndEnabled() && playing_ >= 0 && &states_[static_cast<size_t>(playing_)] == playing;
    });
}

void Animation::Advance(float deltaTime) {
    if (playing_ < 0) return;
    AnimationState& state = states_[static_cast<size_t>(playing_)];
    if (!state.playing_ || !state.clip) return;
    const float length = state.clip->length;
    const WrapMode mode = ModeOf(state);
    state.previousTime_ = state.time;
    // A negative speed counts as zero; time never runs backwards here.
    state.time += deltaTime * std::max(state.speed, 0.0f);
    // Drops whole cycles before the growing float loses precision. With length 2 and time 2001,
    // 999 cycles go and time becomes 3, which wraps to the same clip time of 1.
    if (mode == WrapMode::Loop && state.time > 1000.0f * length) {
        const float cycles = std::floor(state.time / length) - 1.0f;
        state.time -= cycles * length;
        state.previousTime_ = std::min(state.previousTime_, state.time);
    }
    const Ref<Animation> self(this);
    if (!FireEvents(state, mode == WrapMode::Loop)) return;
    if (!self || playing_ < 0 || &states_[static_cast<size_t>(playing_)] != &state) return;
    float clipTime = 0;
    switch (mode) {
        case WrapMode::Loop: clipTime = std::fmod(state.time, length); break;
        case WrapMode::PingPong: {
            // With length 2 and time 3 the phase is 3, past the turn, so the clip time is 4 - 3 =
            // 1.
            const float phase = std::fmod(state.time, 2 * length);
            clipTime = phase <= length ? phase : 2 * length - phase;
            break;
        }
        default: clipTime = std::min(state.time, length); break;
    }
    Sample(state, clipTime);
    // Ends after sampling, so the object is left in the clip's final pose. ClampForever never gets
    // here and stays playing.
    if (mode == WrapMode::Once && state.time >= length) {
        state.playing_ = false;
        state.time = 0;
        playing_ = -1;
    }
}

}  // namespace brakmoor
