// Animator controller files: any text either is refused or gives a controller whose
// indices all point inside it, which the animator relies on without checking again.
#include "engine/anim/controller_parser.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Parses the input bytes as a controller, with a lookup callback standing in for clip files, and
// aborts through Require on the first broken rule. A refusal only has to carry a reason. For an
// accepted controller, each layer's default state is range-checked, and its any-state and
// per-state transitions go through the same checkTransition, which needs that layer because
// destinations index its own states.
void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_animator_controller: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and shared by later ones; its length of 1 gives states that play it
    // a positive length to report.
    static const auto clip = [] {
        auto made = std::make_shared<brakmoor::AnimationClip>();
        made->length = 1;
        made->loop = true;
        return made;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    auto controller = brakmoor::ParseAnimatorController(
        text, "animators/fuzz.json",
        [](const std::string& path, std::string& error) -> std::shared_ptr<const brakmoor::AnimationClip> {
            // The fuzzed text itself picks the failing branch by putting "missing" in a clip path,
            // so both outcomes of the lookup are reached.
            if (path.find("missing") != std::string::npos) {
                error = "no such clip";
                return nullptr;
            }
            return clip;
        },
        errors);
    if (!controller) {
        Require(!errors.empty(), "refused without a reason");
        return 0;
    }
    Require(errors.empty(), "a controller and errors at once");
    Require(!controller->layers.empty(), "no layer");
    const int parameters = static_cast<int>(controller->parameters.size());
    auto checkTransition = [&](const brakmoor::AnimatorLayerDef& layer, const brakmoor::AnimatorTransition& t) {
        Require(t.destination >= 0 && t.destination < static_cast<int>(layer.states.size()), "destination outside");
        // With neither a condition nor an exit time, nothing would hold the transition back.
        Require(!t.conditions.empty() || t.hasExitTime, "a transition that fires every frame");
        for (const brakmoor::AnimatorCondition& condition : t.conditions) {
            // With no parameters declared, no index can pass, so every transition must then be
            // free of conditions.
            Require(condition.parameter >= 0 && condition.parameter < parameters, "parameter outside");
        }
    };
    for (const brakmoor::AnimatorLayerDef& layer : controller->layers) {
        Require(!layer.states.empty(), "a layer without states");
        Require(layer.defaultState >= 0 && layer.defaultState < static_cast<int>(layer.states.size()), "default outside");
        for (const auto& t : layer.anyState) checkTransition(layer, t);
        for (const auto& state : layer.states) {
            Require(state.length() > 0, "a state without length");
            for (const auto& t : state.transitions) checkTransition(layer, t);
        }
    }
    return 0;
}
