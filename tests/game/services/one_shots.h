/*
 * Counts the live audio sources whose object bears the one-shot name, so that tests can see
 * one-shots appear and go.
 */
#pragma once
// The one-shot sound objects alive right now.

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/services/audio_source_3d.h"

#include <vector>

namespace brakmoor {

inline int CountOneShotObjects() {
    std::vector<AudioSource*> sources;
    FindObjectsOfType<AudioSource>(sources);
    int count = 0;
    for (const AudioSource* source : sources) count += source->gameObject()->name() == AudioSource3D::kObjectName ? 1 : 0;
    return count;
}

}  // namespace brakmoor
