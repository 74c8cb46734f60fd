/*
 * Turns a controller's state machine into a pose on child transforms once per update. Bind
 * flattens the clips' tracks into channel tables and sizes the pose buffers; Advance then picks
 * transitions, moves time, fires clip events and writes the blended pose. Calls that need the
 * binding go through EnsureBound first, so that layers_ and the tables match bound_. Event
 * handlers can reenter this object, so generation_ grows on a bind or a jump to tell the running
 * update to stop firing.
 */
#include "engine/anim/animator.h"

#include "engine/anim/animation_system.h"
#include "engine/anim/clip_events.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>

namespace brakmoor {
namespace {
const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}
}  // namespace

int Animator::StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

void Animator::Awake() {
    if (controller) EnsureBound();
}

void Animator::OnEnable() { AnimationSystem::Instance().Add(*this); }

void Animator::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::TryInstance()) system->Remove(*this);
}

void Animator::SetRuntimeController(const Asset<AnimatorController>& newController) {
    // The same controller again only renews the handle, so states, times and cross-fades go on.
    // everBound_ is needed because bound_ is also null before the first bind.
    if (everBound_ && newController.get() == bound_) {
        controller = newController;
        return;
    }
    controller = newController;
    Bind();
}

void Animator::Rebind() { Bind(); }

void Animator::StartOver() {
    EnsureBound();
    if (!bound_) return;
    parameters_.ClearTriggers();
    for (size_t li = 0; li < layers_.size(); ++li) layers_[li].Reset(bound_->layers[li]);
    ++generation_;
}

void Animator::EnsureBound() {
    // Comparing pointers also catches a controller field assigned directly, without
    // SetRuntimeController. With no controller, everBound_ keeps this from binding again on each
    // call.
    if (!everBound_ || bound_ != controller.get()) Bind();
}

// Three tables lead from a state to its channels. If layer 0 has two states with 2 and 3 tracks
// and layer 1 has one state, layerStates_ is {0, 2} and stateTracks_ is {0, 2, 5}: state 0 of
// layer 1 looks up stateTracks_[2] and finds its tracks from trackChannels_[5] on.
void Animator::Bind() {
    bound_ = controller.get();
    everBound_ = true;
    ++generation_;
    parameters_.Reset(bound_);
    layers_.clear();
    trackChannels_.clear();
    stateTracks_.clear();
    layerStates_.clear();
    channels_.BeginBinding();
    if (bound_) {
        layers_.resize(bound_->layers.size());
        for (size_t li = 0; li < bound_->layers.size(); ++li) {
            const AnimatorLayerDef& layer = bound_->layers[li];
            layers_[li].Reset(layer);
            layerStates_.push_back(static_cast<int>(stateTracks_.size()));
            for (const AnimatorStateDef& state : layer.states) {
                stateTracks_.push_back(static_cast<int>(trackChannels_.size()));
                // An empty state has its stateTracks_ entry already, so the states after it keep
                // their index.
                if (!state.clip) continue;
                for (const ClipTrack& track : state.clip->tracks) {
                    const int channel = channels_.Bind(*transform(), track.path, track.property);
                    if (channel < 0) {
                        Log::WarningFor(this, "Animator: clip \"{}\" animates \"{}\", which is not a child here",
                                        state.clip->name, track.path);
                    }
                    // A missing child is stored as -1 too, since SampleState finds track k at
                    // first + k.
                    trackChannels_.push_back(channel);
                }
            }
        }
    }
    const size_t channels = static_cast<size_t>(channels_.size());
    pose_.assign(channels, PoseValue{});
    sampleA_.assign(channels, PoseValue{});
    sampleB_.assign(channels, PoseValue{});
    touchedA_.assign(channels, 0);
    touchedB_.assign(channels, 0);
}

// A parameter of another type counts as missing. Warnings are remembered per name hash, so a name
// is reported once, even if later asked for with another type. The pointer leads into parameters_
// and goes stale at the next bind, so callers use it at once.
AnimatorParameters::Value* Animator::Parameter(std::string_view name, AnimatorParameterType type) {
    EnsureBound();
    const int hash = AnimatorStringToHash(name);
    AnimatorParameters::Value* value = parameters_.Get(hash);
    if (value && value->type == type) return value;
    if (std::find(warnedParameters_.begin(), warnedParameters_.end(), hash) == warnedParameters_.end()) {
        warnedParameters_.push_back(hash);
        Log::WarningFor(this, "Animator: {} has no {} parameter \"{}\"",
                        bound_ ? bound_->path : std::string("(no controller)"), TypeName(type), name);
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    if (auto* value = Parameter(name, AnimatorParameterType::Trigger)) value->boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto* value = Parameter(name, AnimatorParameterType::Trigger)) value->boolValue = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* parameter = Parameter(name, AnimatorParameterType::Bool)) parameter->boolValue = value;
}

void Animator::SetInt(std::string_view name, int value) {
    if (auto* parameter = Parameter(name, AnimatorParameterType::Int)) parameter->intValue = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (auto* parameter = Parameter(name, AnimatorParameterType::Float)) parameter->floatValue = value;
}

bool Animator::GetBool(std::string_view name) {
    auto* parameter = Parameter(name, AnimatorParameterType::Bool);
    return parameter && parameter->boolValue;
}

int Animator::GetInt(std::string_view name) {
    auto* parameter = Parameter(name, AnimatorParameterType::Int);
    return parameter ? parameter->intValue : 0;
}

float Animator::GetFloat(std::string_view name) {
    auto* parameter = Parameter(name, AnimatorParameterType::Float);
    return parameter ? parameter->floatValue : 0.0f;
}

int Animator::layerCount() {
    EnsureBound();
    return static_cast<int>(layers_.size());
}

AnimatorStateInfo Animator::InfoOf(int layer, const StatePlayback& playback) const {
    AnimatorStateInfo info;
    const AnimatorLayerDef& def = bound_->layers[static_cast<size_t>(layer)];
    if (playback.state < 0 || playback.state >= static_cast<int>(def.states.size())) return info;
    const AnimatorStateDef& state = def.states[static_cast<size_t>(playback.state)];
    info.shortNameHash = state.nameHash;
    info.fullPathHash = state.fullPathHash;
    info.length = state.length();
    // Not wrapped: 3 seconds into a 2-second clip gives 1.5, one full cycle and half of the next.
    info.normalizedTime = playback.time / state.length();
    info.speed = state.speed;
    info.loop = state.loop();
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) {
    EnsureBound();
    // Without a controller layers_ is empty, so this check also keeps InfoOf from reading a null
    // bound_.
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    return InfoOf(layer, layers_[static_cast<size_t>(layer)].current());
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) {
    EnsureBound();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    const AnimatorLayerPlayer& player = layers_[static_cast<size_t>(layer)];
    return player.inTransition() ? InfoOf(layer, player.next()) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) {
    EnsureBound();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    return layers_[static_cast<size_t>(layer)].inTransition();
}

int Animator::FindStateToStart(std::string_view state, int layer) {
    EnsureBound();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const int index = bound_->FindState(layer, AnimatorStringToHash(state));
    if (index < 0) {
        Log::WarningFor(this, "Animator: no state \"{}\" in layer {} of {}", state,
                        bound_->layers[static_cast<size_t>(layer)].name, bound_->path);
    }
    return index;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const int index = FindStateToStart(state, layer);
    if (index < 0) return;
    layers_[static_cast<size_t>(layer)].Play(bound_->layers[static_cast<size_t>(layer)], index, normalizedTime);
    // Called from a clip event, this stops the remaining events of the update; the pose sampled
    // afterwards is already that of the new state.
    ++generation_;
}

void Animator::CrossFade(std::string_view state, float duration, int layer) {
    const int index = FindStateToStart(state, layer);
    if (index < 0) return;
    layers_[static_cast<size_t>(layer)].CrossFade(bound_->layers[static_cast<size_t>(layer)], index,
                                                   std::max(duration, 0.0f), 0);
    ++generation_;
}

void Animator::Advance(float deltaTime) {
    EnsureBound();
    if (!bound_) return;
    // Held for the update: an event may swap the controller and drop the last owner.
    const std::shared_ptr<AnimatorController> hold = controller.shared();
    // 0.02 seconds at speed 2 gives a step of 0.04. A negative speed gives 0, which stops time,
    // though transitions are still evaluated.
    const float step = deltaTime * std::max(speed, 0.0f);
    // All layers choose transitions before used triggers are cleared, so one trigger can start a
    // transition in several layers. Choosing comes before the time step, so a state entered here
    // advances in this same update.
    for (size_t li = 0; li < layers_.size(); ++li) layers_[li].Evaluate(bound_->layers[li], parameters_);
    parameters_.ClearConsumed();
    for (size_t li = 0; li < layers_.size(); ++li) layers_[li].Advance(bound_->layers[li], step);

    const Ref<Animator> self(this);
    for (size_t li = 0; li < layers_.size(); ++li) {
        if (!FireEvents(static_cast<int>(li))) break;
    }
    // self turns null if a handler destroyed this object, so it is tested before any member. If
    // disabled, the last written pose stays.
    if (!self || !isActiveAndEnabled()) return;
    // A handler may have assigned another controller; the layers and buffers must match it before
    // sampling.
    EnsureBound();
    SamplePose();
    channels_.Write(pose_);
}

bool Animator::FireEvents(int layer) {
    AnimatorLayerPlayer& player = layers_[static_cast<size_t>(layer)];
    // Copied because a handler may rebuild layers_, and taken before ClearFresh so that the copy
    // still says whether an event at the start time is due.
    const StatePlayback playback = player.eventState();
    player.ClearFresh();
    const AnimatorLayerDef& def = bound_->layers[static_cast<size_t>(layer)];
    if (playback.state < 0) return true;
    const AnimatorStateDef& state = def.states[static_cast<size_t>(playback.state)];
    if (!state.clip || state.clip->events.empty()) return true;
    const Ref<Animator> self(this);
    const unsigned generation = generation_;
    GameObject* object = gameObject();
    // The handler may swap the controller, jump to a state, disable or destroy us: any
    // of these ends the events of this update.
    const std::shared_ptr<const AnimationClip> clip = state.clip;
    return ForEachEventCrossed(*clip, clip->loop, playback.previousTime, playback.time, playback.fresh,
                               [&](const ClipEvent& event) {
                                   object->SendMessage(event.function, event.argument());
                                   // self comes first, as the other two tests read this object. A
                                   // changed generation_ means that the handler caused a rebind,
                                   // Play, CrossFade or StartOver.
                                   return self && generation_ == generation && isActiveAndEnabled();
                               });
}

// Writes only the channels this state's clip animates and flags them in touched. The other entries
// of values keep old samples, so the caller must look at the flags.
void Animator::SampleState(int layer, const StatePlayback& playback, std::vector<PoseValue>& values,
                           std::vector<unsigned char>& touched) const {
    const AnimatorLayerDef& def = bound_->layers[static_cast<size_t>(layer)];
    if (playback.state < 0 || playback.state >= static_cast<int>(def.states.size())) return;
    const AnimatorStateDef& state = def.states[static_cast<size_t>(playback.state)];
    if (!state.clip) return;
    const float time = state.clip->WrapTime(playback.time);
    const int first = stateTracks_[static_cast<size_t>(layerStates_[static_cast<size_t>(layer)] + playback.state)];
    for (size_t k = 0; k < state.clip->tracks.size(); ++k) {
        const int channel = trackChannels_[static_cast<size_t>(first) + k];
        if (channel < 0) continue;
        const ClipTrack& track = state.clip->tracks[k];
        values[static_cast<size_t>(channel)] = PoseChannels::FromSample(track.property, track.Sample(time));
        touched[static_cast<size_t>(channel)] = 1;
    }
}

void Animator::SamplePose() {
    const size_t channels = pose_.size();
    // Each update starts from the rest pose, so a channel that no playing clip animates goes back
    // to rest rather than keeping an old value.
    for (size_t ch = 0; ch < channels; ++ch) pose_[ch] = channels_.rest(static_cast<int>(ch));
    for (size_t li = 0; li < layers_.size(); ++li) {
        const AnimatorLayerPlayer& player = layers_[li];
        const float weight = li == 0 ? 1.0f : bound_->layers[li].weight;
        if (weight <= 0) continue;
        // Cleared for each layer; a flag left from the layer below would pass off its sample as
        // this layer's.
        std::fill(touchedA_.begin(), touchedA_.end(), 0);
        std::fill(touchedB_.begin(), touchedB_.end(), 0);
        SampleState(static_cast<int>(li), player.current(), sampleA_, touchedA_);
        const bool fading = player.inTransition();
        if (fading) SampleState(static_cast<int>(li), player.next(), sampleB_, touchedB_);
        const float blend = player.blend();
        for (size_t ch = 0; ch < channels; ++ch) {
            if (!touchedA_[ch] && !touchedB_[ch]) continue;
            const ClipProperty property = channels_.property(static_cast<int>(ch));
            // base is the pose of the layers below. During a fade, a side whose clip leaves the
            // channel alone is replaced by base: a channel that only the next state animates goes
            // from base to its sample as blend runs from 0 to 1.
            const PoseValue& base = pose_[ch];
            PoseValue value = touchedA_[ch] ? sampleA_[ch] : base;
            if (fading) value = PoseChannels::Blend(property, value, touchedB_[ch] ? sampleB_[ch] : base, blend);
            // The layer weight applies to the finished cross-fade; a weight of 1 or more replaces
            // the base outright.
            pose_[ch] = weight >= 1 ? value : PoseChannels::Blend(property, base, value, weight);
        }
    }
}

}  // namespace brakmoor
