#pragma once
// Reads an animator controller file:
//   { "parameters": [ { "name": "Jump", "type": "trigger" },
//                     { "name": "Speed", "type": "float", "default": 0 } ],
//     "layers": [ { "name": "Base", "defaultState": "Run",
//                   "anyState": [ { "to": "Death", "when": [ { "parameter": "Death" } ], "duration": 0.1 } ],
//                   "states": [ { "name": "Run", "clip": "animations/soldier/run.json", "speed": 1,
//                                 "transitions": [ { "to": "Jump", "when": [ { "parameter": "Jump" } ] },
//                                                  { "to": "Idle", "exitTime": 1, "duration": 0.2 } ] } ] } ] }
// Parameter types: trigger, bool, int, float. A condition's "mode" is if / ifNot (triggers
// and bools, "if" by default) or greater / less / equals / notEqual with a "threshold".
// A transition with "exitTime" waits for that normalized time of its state; one without
// conditions must have an exit time. Durations are cross-fade seconds.

#include "engine/anim/animator_controller.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brakmoor {

using ClipResolver = std::function<std::shared_ptr<const AnimationClip>(const std::string& path, std::string& error)>;

// Null when the text has errors; each is added as "file:line: message".
std::shared_ptr<AnimatorController> ParseAnimatorController(const std::string& text, const std::string& file,
                                                            const ClipResolver& clips,
                                                            std::vector<std::string>& errors);

}  // namespace brakmoor
