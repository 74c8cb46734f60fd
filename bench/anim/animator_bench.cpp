// Animation costs: the animation system updating 50 characters that each animate 15
// transforms (two layers, cross-fades and events), next to its floor: the same clip keys
// sampled and written to the same transforms by a plain loop.

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip_parser.h"
#include "engine/anim/controller_parser.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

// Both benchmarks use these counts, so their items per second compare directly.
constexpr int kCharacters = 50;
constexpr int kJoints = 15;

// The number must follow exactly five letters: the plain benchmark cuts them off to get the joint
// index back.
std::string JointPath(int joint) { return "Joint" + std::to_string(joint); }

// Ten joints on the base layer, five on the upper one, rotating and moving.
std::string ClipText(int firstJoint, int count, float phase, float length) {
    std::string tracks;
    for (int j = firstJoint; j < firstJoint + count; ++j) {
        if (!tracks.empty()) tracks += ",";
        // The middle key swings the joint the other way and the last key repeats the first, so the
        // rotation loops without a jump. Joint 3 with phase 0 goes from 13 to -23 degrees at half
        // the length and back to 13.
        const std::string a = std::to_string(10 + j + phase), b = std::to_string(-20 - j - phase);
        tracks += R"({ "path": ")" + JointPath(j) + R"(", "property": "rotation", "keys": [ { "t": 0, "v": [)" + a +
                  R"(, 0, 0] }, { "t": )" + std::to_string(length / 2) + R"(, "v": [)" + b + R"(, 5, 0] }, { "t": )" +
                  std::to_string(length) + R"(, "v": [)" + a + R"(, 0, 0] } ] })";
        // Joints divisible by three also move. The base clips get this for joints 0, 3, 6 and 9,
        // the upper ones for joint 12, which makes 14 tracks in a base clip and 6 in an upper one.
        if (j % 3 == 0) {
            tracks += R"(, { "path": ")" + JointPath(j) + R"(", "property": "position", "keys": [ { "t": 0, "v": [0, 1, 0] }, { "t": )" +
                      std::to_string(length) + R"(, "v": [0, 1.1, 0] } ] })";
        }
    }
    return R"({ "length": )" + std::to_string(length) + R"(, "loop": true, "tracks": [)" + tracks +
           R"(], "events": [ { "time": 0.1, "function": "Step" } ] })";
}

// The clips stay in the order MakeAssets lists them, and the plain benchmark picks them by index:
// 0 is walk, 2 is aim.
struct BenchAssets {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    Asset<AnimatorController> controller;
};

// Parses everything from text, the same way for both benchmarks. The name map exists so that the
// controller parser's callback can turn a state's clip name into a clip already parsed.
BenchAssets MakeAssets() {
    BenchAssets assets;
    std::vector<std::string> errors;
    const std::pair<const char*, std::string> texts[] = {
        {"walk", ClipText(0, 10, 0, 0.8f)}, {"run", ClipText(0, 10, 5, 0.6f)},
        {"aim", ClipText(10, 5, 0, 1.0f)},  {"shoot", ClipText(10, 5, 8, 0.3f)}};
    std::map<std::string, std::shared_ptr<const AnimationClip>> byName;
    for (const auto& [name, text] : texts) {
        auto clip = ParseAnimationClip(text, name, errors);
        assets.clips.push_back(clip);
        byName[name] = clip;
    }
    // On the base layer the trigger switches between Walk and Run in both directions. On the upper
    // layer it only starts Shoot, which returns to Aim by its exit time, so one trigger can set
    // off cross-fades on both layers.
    auto controller = ParseAnimatorController(R"({
      "parameters": [ { "name": "Switch", "type": "trigger" } ],
      "layers": [
        { "name": "Base", "defaultState": "Walk", "states": [
          { "name": "Walk", "clip": "walk", "transitions": [ { "to": "Run", "duration": 0.3, "when": [ { "parameter": "Switch" } ] } ] },
          { "name": "Run", "clip": "run", "transitions": [ { "to": "Walk", "duration": 0.3, "when": [ { "parameter": "Switch" } ] } ] } ] },
        { "name": "Upper", "defaultState": "Aim", "states": [
          { "name": "Aim", "clip": "aim", "transitions": [ { "to": "Shoot", "duration": 0.05, "when": [ { "parameter": "Switch" } ] } ] },
          { "name": "Shoot", "clip": "shoot", "transitions": [ { "to": "Aim", "exitTime": 1, "duration": 0.1 } ] } ] } ] })",
                                              "bench.json",
                                              [&](const std::string& path, std::string&) { return byName[path]; }, errors);
    assets.controller = Asset<AnimatorController>(controller, "bench.json");
    return assets;
}

std::vector<Animator*> MakeCharacters(const BenchAssets& assets) {
    std::vector<Animator*> animators;
    for (int c = 0; c < kCharacters; ++c) {
        GameObject* root = GameObject::Create("Character");
        // Joints are made in index order directly under the root, which is why GetChild(j) later
        // finds joint j.
        for (int j = 0; j < kJoints; ++j) GameObject::Create(JointPath(j), root->transform());
        auto* animator = root->AddComponent<Animator>();
        animator->SetRuntimeController(assets.controller);
        animators.push_back(animator);
    }
    return animators;
}

void BM_AnimatorUpdate50Characters(benchmark::State& state) {
    Engine engine;
    const BenchAssets assets = MakeAssets();
    std::vector<Animator*> animators = MakeCharacters(assets);
    // One full frame before the timing starts keeps first-frame work out of the measured loop.
    engine.Frame(1.0 / 45.0);
    int frame = 0;
    for (auto _ : state) {
        // Every character changes state about once a second, staggered.
        animators[static_cast<size_t>(frame % kCharacters)]->SetTrigger("Switch");
        // Calls the animation system alone, so the rest of an engine frame is not counted. One
        // character is triggered per iteration, so each waits 50 steps of 1/45 s, about 1.1 s,
        // between triggers.
        AnimationSystem::Instance().Animate(1.0f / 45.0f);
        ++frame;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
    state.counters["transforms"] = kCharacters * kJoints;
}
BENCHMARK(BM_AnimatorUpdate50Characters);

// The floor: the same keys sampled for the same 50 x 15 transforms and written, with no
// state machine, blending, events or change checks.
void BM_PlainClipSampling50Characters(benchmark::State& state) {
    Engine engine;
    const BenchAssets assets = MakeAssets();
    std::vector<Animator*> animators = MakeCharacters(assets);
    // Flat list with 15 entries per character: joint 4 of character 2 is at 2 * 15 + 4 = 34.
    std::vector<Transform*> joints;
    for (Animator* animator : animators) {
        for (int j = 0; j < kJoints; ++j) joints.push_back(animator->transform()->GetChild(j));
    }
    // Ties a track to its clip and joint index before the timing, so the loop parses no paths. The
    // pointers lead into clips that assets keeps alive until the function ends.
    struct Bound {
        const AnimationClip* clip;
        const ClipTrack* track;
        size_t joint;
    };
    std::vector<Bound> bound;
    // Walk covers joints 0 to 9 and aim 10 to 14, so together they drive all 15 without overlap.
    // Their 14 + 6 tracks give 20 samples per character, 1,000 per iteration.
    for (const AnimationClip* clip : {assets.clips[0].get(), assets.clips[2].get()}) {
        for (const ClipTrack& track : clip->tracks) {
            // Dropping five letters turns "Joint12" into 12.
            bound.push_back({clip, &track, static_cast<size_t>(std::stoi(track.path.substr(5)))});
        }
    }
    float time = 0;
    for (auto _ : state) {
        time += 1.0f / 45.0f;
        for (size_t c = 0; c < static_cast<size_t>(kCharacters); ++c) {
            for (const Bound& entry : bound) {
                Transform* target = joints[c * kJoints + entry.joint];
                // The time only grows, and each clip wraps it by its own length: at 1.0 s, walk
                // with its 0.8 s is sampled at 0.2 s.
                const Vector3 value = entry.track->Sample(entry.clip->WrapTime(time));
                // Rotation keys hold Euler angles and need converting before the write. Everything
                // else counts as a position, which holds because ClipText writes only these two
                // properties.
                if (entry.track->property == ClipProperty::Rotation) {
                    target->SetLocalRotation(Math::Euler(value));
                } else {
                    target->SetLocalPosition(value);
                }
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_PlainClipSampling50Characters);

}  // namespace
}  // namespace brakmoor
