/*
 * Registers the listener with the AudioSystem while it is enabled; disabling tolerates an absent
 * system.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace brakmoor {

void AudioListener::OnEnable() { AudioSystem::Instance().Add(*this); }

void AudioListener::OnDisable() {
    if (AudioSystem* system = AudioSystem::TryInstance()) system->Remove(*this);
}

}  // namespace brakmoor
