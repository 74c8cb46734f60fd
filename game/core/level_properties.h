#pragma once
// A level's description as a data record. Nothing in play reads it yet.

namespace brakmoor {

struct LevelProperties {
    float FinishPosition = 0;
    float Difficulty = 0;
};

}  // namespace brakmoor
