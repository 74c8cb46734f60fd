#pragma once
// Plays an AnimatorController on this object's child transforms. Game code drives it with
// parameters (SetTrigger, SetBool, SetInt, SetFloat) and reads the playing state with
// GetCurrentStateInfo. The animation system updates it after Update, routines and Invokes;
// clip events call named methods of the components on this object. While disabled it
// does nothing and the pose holds.

#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_layer_player.h"
#include "engine/anim/animator_parameters.h"
#include "engine/anim/animator_state_info.h"
#include "engine/anim/pose_channels.h"
#include "engine/core/reflect.h"
#include "engine/data/asset.h"

#include <string_view>
#include <vector>

namespace brakmoor {

class Animator : public Component {
    BRAKMOOR_REFLECT(Animator)
public:
    Asset<AnimatorController> controller;
    float speed = 1;  // scales every state; negative counts as 0

    // Binds at once, so a pooled copy made at load allocates nothing at its first use.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static int StringToHash(std::string_view name);

    // Swapping the controller restarts every layer in its default state and keeps the
    // values of parameters that the new controller has too (same name and type).
    const Asset<AnimatorController>& runtimeController() const { return controller; }
    void SetRuntimeController(const Asset<AnimatorController>& newController);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetInt(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    bool GetBool(std::string_view name);
    int GetInt(std::string_view name);
    float GetFloat(std::string_view name);

    int layerCount();
    AnimatorStateInfo GetCurrentStateInfo(int layer);
    AnimatorStateInfo GetNextStateInfo(int layer);
    bool IsInTransition(int layer);

    // Jumps to a state at once, or cross-fades to it over duration seconds.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    void CrossFade(std::string_view state, float duration, int layer = 0);
    // Binds again to the child transforms (after children were added or renamed).
    void Rebind();
    // Every layer back at the start of its default state and no trigger left set, as an
    // object taken from a pool needs; bools, ints and floats keep their values.
    void StartOver();

    // One update: transitions, time, events, pose. The animation system calls it.
    void Advance(float deltaTime);

private:
    friend class AnimationSystem;
    int systemSlot_ = -1;  // its place in the system's list while enabled
    // The state's index in the layer, or -1 (logged) when the layer or state does not exist.
    int FindStateToStart(std::string_view state, int layer);
    void EnsureBound();
    void Bind();
    AnimatorParameters::Value* Parameter(std::string_view name, AnimatorParameterType type);
    AnimatorStateInfo InfoOf(int layer, const StatePlayback& playback) const;
    bool FireEvents(int layer);
    void SamplePose();
    void SampleState(int layer, const StatePlayback& playback, std::vector<PoseValue>& values,
                     std::vector<unsigned char>& touched) const;

    const AnimatorController* bound_ = nullptr;
    bool everBound_ = false;
    unsigned generation_ = 0;  // grows on every bind, so events can tell a swap happened
    AnimatorParameters parameters_;
    std::vector<AnimatorLayerPlayer> layers_;
    PoseChannels channels_;
    std::vector<int> trackChannels_;   // per track of every state: its channel or -1
    std::vector<int> stateTracks_;     // per state of every layer: first entry in trackChannels_
    std::vector<int> layerStates_;     // per layer: first entry in stateTracks_
    std::vector<PoseValue> pose_, sampleA_, sampleB_;
    std::vector<unsigned char> touchedA_, touchedB_;
    std::vector<int> warnedParameters_;  // unknown names already reported
};

BRAKMOOR_COMPONENT(Animator, BRAKMOOR_FIELD(controller), BRAKMOOR_FIELD(speed), BRAKMOOR_METHOD(SetTrigger), BRAKMOOR_METHOD(ResetTrigger));

}  // namespace brakmoor
