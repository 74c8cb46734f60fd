#pragma once
// A module plugged into the frame loop (physics, input, animation, audio, HTTP,
// rendering). The core calls these hooks in frame order and knows nothing else of them.

namespace brakmoor {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Start of the frame: input events, network completions.
    virtual void BeginFrame() {}
    // After FixedUpdate: the physics step and its callbacks.
    virtual void FixedStep(float /*deltaTime*/) {}
    // After Update, routines and Invokes: animation and its events.
    virtual void Animate(float /*deltaTime*/) {}
    // After LateUpdate: the state the frame ends with (audio listener, cameras).
    virtual void AfterLateUpdate() {}
    virtual void Render() {}
    // After end-of-frame routines and destroys.
    virtual void EndFrame() {}
};

}  // namespace brakmoor
