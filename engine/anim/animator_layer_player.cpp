/*
 * Keeps the playback of one layer as a current state and, during a cross-fade, a next one. The
 * owner calls Evaluate to pick a transition and then Advance to move time; Start opens a fade and
 * Advance closes it by making next_ the current state. The layer definition is passed to each call
 * that needs it, and must be the one the stored state indices came from.
 */
#include "engine/anim/animator_layer_player.h"

#include <cmath>

namespace brakmoor {
namespace {
const AnimatorStateDef* StateAt(const AnimatorLayerDef& layer, int state) {
    if (state < 0 || state >= static_cast<int>(layer.states.size())) return nullptr;
    return &layer.states[static_cast<size_t>(state)];
}
}  // namespace

void AnimatorLayerPlayer::Reset(const AnimatorLayerDef& layer) { Play(layer, layer.defaultState, 0); }

void AnimatorLayerPlayer::Play(const AnimatorLayerDef& layer, int state, float normalizedTime) {
    // Ends a running fade first; otherwise its end would replace the state entered here.
    transitioning_ = false;
    transitionElapsed_ = 0;
    transitionDuration_ = 0;
    next_ = StatePlayback{};
    Enter(layer, current_, state, normalizedTime);
}

void AnimatorLayerPlayer::CrossFade(const AnimatorLayerDef& layer, int state, float duration, float normalizedOffset) {
    // A transition without conditions, so a fade asked for by code follows the same path as one
    // from the controller.
    AnimatorTransition transition;
    transition.destination = state;
    transition.duration = duration;
    transition.offset = normalizedOffset;
    Start(layer, transition);
}

void AnimatorLayerPlayer::Enter(const AnimatorLayerDef& layer, StatePlayback& playback, int state,
                                float normalizedTime) {
    // A bad index becomes -1, an empty playback whose time stays 0.
    playback.state = StateAt(layer, state) ? state : -1;
    const AnimatorStateDef* def = StateAt(layer, playback.state);
    // Normalized time turns into seconds: 0.5 in a 2 second state starts at 1.
    playback.time = def ? normalizedTime * def->length() : 0;
    playback.previousTime = playback.time;
    playback.fresh = true;
}

bool AnimatorLayerPlayer::Evaluate(const AnimatorLayerDef& layer, AnimatorParameters& parameters) {
    auto holds = [&](const AnimatorTransition& transition) {
        for (const AnimatorCondition& condition : transition.conditions) {
            if (!parameters.Holds(condition)) return false;
        }
        return true;
    };
    // During a fade the destination counts as the state we are in. Without this, an any-state
    // transition whose bool stays true would restart its own fade at each update.
    const int self = transitioning_ ? next_.state : current_.state;
    for (const AnimatorTransition& transition : layer.anyState) {
        if (!transition.canTransitionToSelf && transition.destination == self) continue;
        if (!holds(transition)) continue;
        parameters.Consume(transition.conditions);
        Start(layer, transition);
        return true;
    }
    // The states' own transitions wait for the fade to end; the any-state ones above do not.
    if (transitioning_) return false;
    const AnimatorStateDef* state = StateAt(layer, current_.state);
    if (!state) return false;
    for (const AnimatorTransition& transition : state->transitions) {
        if (transition.hasExitTime && !ExitTimeReached(layer, transition)) continue;
        if (!holds(transition)) continue;
        parameters.Consume(transition.conditions);
        Start(layer, transition);
        return true;
    }
    return false;
}

bool AnimatorLayerPlayer::ExitTimeReached(const AnimatorLayerDef& layer, const AnimatorTransition& transition) const {
    const AnimatorStateDef* state = StateAt(layer, current_.state);
    if (!state) return false;
    const float length = state->length();
    const float now = current_.time / length;
    if (state->loop() && transition.exitTime < 1) {
        // A looping state offers an exit time below 1 once per cycle: in the update that
        // passed it.
        const float before = current_.previousTime / length;
        // The floor rises by one in the update that passes the exit time. With exit time 0.75, a
        // step from 1.7 to 1.8 gives 0 and 1, so it is offered; from 1.8 to 1.9 both give 1, so it
        // is not.
        return std::floor(before - transition.exitTime) < std::floor(now - transition.exitTime);
    }
    // Without a loop, or from 1 up, the exit time stays reached, so conditions may come true
    // later.
    return now >= transition.exitTime;
}

void AnimatorLayerPlayer::Start(const AnimatorLayerDef& layer, const AnimatorTransition& transition) {
    // If C cuts a fade from A to B, the new fade runs from B to C and A is dropped.
    if (transitioning_) current_ = next_;  // an interrupted fade continues from where it was heading
    Enter(layer, next_, transition.destination, transition.offset);
    transitioning_ = true;
    transitionElapsed_ = 0;
    transitionDuration_ = transition.duration;
}

void AnimatorLayerPlayer::Step(const AnimatorLayerDef& layer, StatePlayback& playback, float deltaTime) {
    const AnimatorStateDef* state = StateAt(layer, playback.state);
    playback.previousTime = playback.time;
    if (!state) return;
    const float length = state->length();
    // Keeps float precision over long runs; whole cycles only, so the pose is unchanged.
    if (state->loop() && playback.time > 1000.0f * length) {
        // One full cycle is left in. At 2001 seconds in a 2 second loop, 999 cycles go and 3
        // seconds remain: normalized 1.5 instead of 1000.5. previousTime moves along, so the
        // events of this step span just the step.
        const float cycles = std::floor(playback.time / length) - 1.0f;
        playback.time -= cycles * length;
        playback.previousTime = playback.time;
    }
    playback.time += deltaTime * state->speed;
}

void AnimatorLayerPlayer::Advance(const AnimatorLayerDef& layer, float deltaTime) {
    Step(layer, current_, deltaTime);
    if (!transitioning_) return;
    Step(layer, next_, deltaTime);
    transitionElapsed_ += deltaTime;
    // The next playback moves over whole, with its times and fresh flag, so its events go on
    // without a gap or repeat.
    if (transitionElapsed_ >= transitionDuration_) {
        current_ = next_;
        next_ = StatePlayback{};
        transitioning_ = false;
    }
}

float AnimatorLayerPlayer::blend() const {
    if (!transitioning_) return 0;
    // A fade without length shows its destination at once, and this also avoids a division by
    // zero.
    if (transitionDuration_ <= 0) return 1;
    const float t = transitionElapsed_ / transitionDuration_;
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

void AnimatorLayerPlayer::ClearFresh() {
    current_.fresh = false;
    next_.fresh = false;
}

}  // namespace brakmoor
