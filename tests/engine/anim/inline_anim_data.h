/*
 * Keeps clip texts in a map by path and turns them into assets on request, so a test needs no data
 * files. Building a controller hands the parser a resolver that looks up the same map, so clips
 * have to be added before the controller that names them. Clips are parsed afresh on each request
 * rather than cached. Parse errors become test failures that show the parser's messages.
 */
#pragma once
// Controllers and clips written inline in a test, parsed by the real parsers.

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_parser.h"
#include "engine/anim/controller_parser.h"
#include "engine/data/asset.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace brakmoor {

class InlineAnimData {
public:
    // Adding a path again replaces its text.
    void AddClip(const std::string& path, const std::string& json) { clips_[path] = json; }

    Asset<AnimationClip> Clip(const std::string& path) {
        std::vector<std::string> errors;
        // An unknown path throws from at(), whereas the resolver below reports it as an error.
        auto clip = ParseAnimationClip(clips_.at(path), path, errors);
        // The expectation does not end the test: after a failed parse the asset is still built,
        // from a null pointer.
        EXPECT_TRUE(clip) << Join(errors);
        return Asset<AnimationClip>(clip, path);
    }

    Asset<AnimatorController> Controller(const std::string& json, const std::string& path = "test.json") {
        std::vector<std::string> errors;
        // Captures this, so it may be called just while this object lives.
        ClipResolver resolve = [this](const std::string& clipPath, std::string& error) {
            std::shared_ptr<const AnimationClip> clip;
            auto it = clips_.find(clipPath);
            if (it == clips_.end()) {
                error = "no such clip";
                // Still null here; the parser gets the reason through error.
                return clip;
            }
            std::vector<std::string> clipErrors;
            clip = ParseAnimationClip(it->second, clipPath, clipErrors);
            if (!clip) error = Join(clipErrors);
            return clip;
        };
        auto controller = ParseAnimatorController(json, path, resolve, errors);
        EXPECT_TRUE(controller) << Join(errors);
        return Asset<AnimatorController>(controller, path);
    }

    static std::string Join(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

private:
    std::map<std::string, std::string> clips_;
};

}  // namespace brakmoor
