#pragma once
// Plays one layer of a controller: the current state, the state a cross-fade leads to,
// and the choice of transitions. Times are state seconds (state and animator speed
// applied), not wrapped, so normalized time counts the cycles played.

#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_parameters.h"

namespace brakmoor {

struct StatePlayback {
    int state = -1;
    float time = 0;          // after the last advance
    float previousTime = 0;  // before it
    bool fresh = true;       // not yet advanced: an event at its start time is still due
};

class AnimatorLayerPlayer {
public:
    // The default state from its start, no cross-fade.
    void Reset(const AnimatorLayerDef& layer);
    void Play(const AnimatorLayerDef& layer, int state, float normalizedTime);
    void CrossFade(const AnimatorLayerDef& layer, int state, float duration, float normalizedOffset);

    // Starts at most one transition whose conditions hold: any-state ones first (they may
    // cut a cross-fade short), then the current state's, in file order. The triggers it
    // uses are marked consumed.
    bool Evaluate(const AnimatorLayerDef& layer, AnimatorParameters& parameters);
    // Moves time on by deltaTime animator seconds; ends a cross-fade that is done.
    void Advance(const AnimatorLayerDef& layer, float deltaTime);

    const StatePlayback& current() const { return current_; }
    const StatePlayback& next() const { return next_; }
    bool inTransition() const { return transitioning_; }
    // 0 at the start of a cross-fade, 1 at its end.
    float blend() const;
    // The state whose events play: a state being faded out was left and fires none.
    StatePlayback& eventState() { return transitioning_ ? next_ : current_; }
    void ClearFresh();

private:
    bool ExitTimeReached(const AnimatorLayerDef& layer, const AnimatorTransition& transition) const;
    void Start(const AnimatorLayerDef& layer, const AnimatorTransition& transition);
    static void Enter(const AnimatorLayerDef& layer, StatePlayback& playback, int state, float normalizedTime);
    static void Step(const AnimatorLayerDef& layer, StatePlayback& playback, float deltaTime);

    StatePlayback current_;
    StatePlayback next_;
    bool transitioning_ = false;
    float transitionElapsed_ = 0;
    float transitionDuration_ = 0;
};

}  // namespace brakmoor
