#pragma once
// Reads an animation clip file:
//   { "name": "Run", "length": 0.6, "loop": true,
//     "tracks": [ { "path": "Body/LegL", "property": "rotation", "interpolation": "linear",
//                   "keys": [ { "t": 0, "v": [30, 0, 0] }, { "t": 0.3, "v": [-30, 0, 0] } ] } ],
//     "events": [ { "time": 0.2, "function": "OnStep", "int": 1 } ] }
// "property" is position, rotation (Euler degrees) or scale; "interpolation" linear or
// constant; an event may carry one of "int", "float" or "string". "name" defaults to the
// file name without folder and extension.

#include "engine/anim/animation_clip.h"

#include <memory>
#include <string>
#include <vector>

namespace brakmoor {

// Null when the text has errors; each is added as "file:line: message".
std::shared_ptr<AnimationClip> ParseAnimationClip(const std::string& text, const std::string& file,
                                                  std::vector<std::string>& errors);

}  // namespace brakmoor
