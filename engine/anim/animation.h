#pragma once
// The legacy clip player: plays one of its clips at a time on this object's child
// transforms, each clip with its own speed. Plays the default clip when enabled if
// playAutomatically is set. Clip events call named methods on this object's components.

#include "engine/anim/animation_state.h"
#include "engine/core/reflect.h"
#include "engine/data/asset.h"

#include <string_view>
#include <vector>

namespace brakmoor {

class Animation : public Component {
    BRAKMOOR_REFLECT(Animation)
public:
    Asset<AnimationClip> clip;  // the default clip
    std::vector<Asset<AnimationClip>> clips;
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;  // for clips whose state says Default

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Starts the clip from its beginning unless it is playing already; stops the others.
    // False when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // A clip's state by name (the clip's "name"), null when there is none.
    AnimationState* GetState(std::string_view name);
    int stateCount();

    // One update of the playing clip. The animation system calls it.
    void Advance(float deltaTime);

private:
    friend class AnimationSystem;
    int systemSlot_ = -1;  // its place in the system's list while enabled
    void EnsureStates();
    void AddState(const Asset<AnimationClip>& asset);
    WrapMode ModeOf(const AnimationState& state) const;
    void Sample(AnimationState& state, float clipTime);
    bool FireEvents(AnimationState& state, bool loop);

    std::vector<AnimationState> states_;
    bool statesBuilt_ = false;
    int playing_ = -1;
};

BRAKMOOR_COMPONENT(Animation, BRAKMOOR_FIELD(clip), BRAKMOOR_FIELD(clips), BRAKMOOR_FIELD(playAutomatically), BRAKMOOR_FIELD(wrapMode));

}  // namespace brakmoor
