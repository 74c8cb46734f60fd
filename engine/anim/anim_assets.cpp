// Makes clips and controllers loadable as Asset<AnimationClip> / Asset<AnimatorController>
// fields and lets the data check validate data/animations and data/animators.

#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_parser.h"
#include "engine/anim/controller_parser.h"
#include "engine/data/asset.h"
#include "engine/data/asset_root.h"
#include "engine/data/data_check.h"
#include "engine/data/read_text_file.h"

namespace brakmoor {
namespace {

// The separator goes in only once there is text, so "a" and "b" give "a; b" and an empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& errors) {
    std::string text;
    for (const std::string& error : errors) text += (text.empty() ? "" : "; ") + error;
    return text;
}

// Given to the controller parser to turn a clip path into a clip. It asks AssetLibrary instead of
// calling LoadClip itself.
std::shared_ptr<const AnimationClip> ResolveClip(const std::string& path, std::string& error) {
    return AssetLibrary::Load<AnimationClip>(path, error);
}

// The parser can report several errors but a loader has one error string, so they are joined.
// Errors are passed on only when no clip came back.
std::shared_ptr<AnimationClip> LoadClip(const std::string& path, std::string& error) {
    std::string text;
    if (ReadDataFile(AssetFilePath(path), text, error) != FileRead::Ok) return nullptr;
    std::vector<std::string> errors;
    auto clip = ParseAnimationClip(text, path, errors);
    if (!clip) error = Joined(errors);
    return clip;
}

// Parsing can call ResolveClip, so loading a controller may load clips through the library on the
// way.
std::shared_ptr<AnimatorController> LoadController(const std::string& path, std::string& error) {
    std::string text;
    if (ReadDataFile(AssetFilePath(path), text, error) != FileRead::Ok) return nullptr;
    std::vector<std::string> errors;
    auto controller = ParseAnimatorController(text, path, ResolveClip, errors);
    if (!controller) error = Joined(errors);
    return controller;
}

struct Registration {
    Registration() {
        AssetLibrary::RegisterLoader<AnimationClip>(LoadClip);
        AssetLibrary::RegisterLoader<AnimatorController>(LoadController);
        // The validators run the same parsers as the loaders and drop the result; only the
        // collected errors matter.
        DataCheck::RegisterValidator("animations", [](const std::string& file, const std::string& text,
                                                      std::vector<std::string>& errors) {
            ParseAnimationClip(text, file, errors);
        });
        DataCheck::RegisterValidator("animators", [](const std::string& file, const std::string& text,
                                                     std::vector<std::string>& errors) {
            ParseAnimatorController(text, file, ResolveClip, errors);
        });
    }
};
// Constructed during static initialization, which puts the loaders and validators in place without
// an explicit call.
const Registration registration;

}  // namespace
}  // namespace brakmoor
