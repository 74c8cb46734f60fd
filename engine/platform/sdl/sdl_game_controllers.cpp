/*
 * Keeps the process's open SDL game controllers in a fixed array of slots, where a null slot is
 * free. Start has to succeed before Open will take a pad. Open goes by SDL's device index, while
 * Close and IsOpen go by the instance id, which stays with a pad for as long as it is connected.
 * Rumble drives every open pad in one call.
 */
#include "engine/platform/sdl/sdl_game_controllers.h"

#include "engine/core/log.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace brakmoor {
namespace {

struct OpenPads {
    std::array<SDL_GameController*, SdlGameControllers::kMaxOpen> pads{};
    bool started = false;
    // Remembers a refused start, so later Start calls return false without asking SDL or logging
    // again.
    bool failed = false;
};

OpenPads& Pads() {
    static OpenPads pads;
    return pads;
}

SDL_GameController** Find(int32_t instanceId) {
    // Iterates by reference so that the returned address is the slot itself, which Close sets to
    // null to free it.
    for (SDL_GameController*& pad : Pads().pads) {
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instanceId) return &pad;
    }
    return nullptr;
}

}  // namespace

bool SdlGameControllers::Start() {
    OpenPads& pads = Pads();
    if (pads.started || pads.failed) return pads.started;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        pads.failed = true;
        Log::Info("Controllers: no game controller support ({})", SDL_GetError());
        return false;
    }
    pads.started = true;
    return true;
}

bool SdlGameControllers::Open(int deviceIndex) {
    if (!Pads().started) return false;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // SDL gives -1 for an index that is no longer valid; an id already in a slot is turned away so
    // that one pad never fills two.
    if (id < 0 || Find(id)) return false;
    auto& slots = Pads().pads;
    const auto free = std::find(slots.begin(), slots.end(), nullptr);
    if (free == slots.end()) {
        Log::Warning("Controllers: more than {} controllers; {} is left out", kMaxOpen,
                     SDL_GameControllerNameForIndex(deviceIndex) ? SDL_GameControllerNameForIndex(deviceIndex) : "one");
        return false;
    }
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning("Controllers: could not open controller {} ({})", deviceIndex, SDL_GetError());
        return false;
    }
    *free = pad;
    const char* name = SDL_GameControllerName(pad);
    Log::Info("Controllers: {} plugged in", name ? name : "a controller");
    return true;
}

bool SdlGameControllers::Close(int32_t instanceId) {
    SDL_GameController** slot = Find(instanceId);
    if (!slot) return false;
    const char* name = SDL_GameControllerName(*slot);
    Log::Info("Controllers: {} unplugged", name ? name : "a controller");
    SDL_GameControllerClose(*slot);
    *slot = nullptr;
    return true;
}

bool SdlGameControllers::IsOpen(int32_t instanceId) { return Find(instanceId) != nullptr; }

int SdlGameControllers::openCount() {
    const auto& slots = Pads().pads;
    return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](SDL_GameController* pad) { return pad; }));
}

bool SdlGameControllers::Rumble(float strength, uint32_t milliseconds) {
    // The clamp keeps the product within 16 bits; 0.5 gives 32767.5, cut to 32767, and 2.0 counts
    // as 1.0 and gives 65535.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xffff);
    bool any = false;
    for (SDL_GameController* pad : Pads().pads) {
        // A pad without motors says so; that is no fault.
        if (pad && SDL_GameControllerRumble(pad, level, level, milliseconds) == 0) any = true;
    }
    return any;
}

}  // namespace brakmoor
