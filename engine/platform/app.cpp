/*
 * Holds the application's state and passes its changes on to registered callbacks. Hooks and
 * listeners live in separate vectors but draw their ids from one counter, so an id names one entry
 * across both. The raise calls filter out repeats before Notify delivers an event; the memory
 * calls go through RunHooks with a flag that picks the kind of hook. Both loops walk a copy of
 * their list, so registrations may change while they run.
 */
#include "engine/platform/app.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/platform/sdl/sdl_screen_saver.h"

#ifndef BRAKMOOR_VERSION
#error "BRAKMOOR_VERSION comes from the CMake project version"
#endif

namespace brakmoor {

App& App::Global() {
    static App app;
    return app;
}

App::App() : identifier_("com.brakmoor.game"), version_(BRAKMOOR_VERSION) {}

void App::SetScreenSize(int width, int height) {
    // Both sides must be positive or neither is stored: 0x960 leaves the previous pair in place.
    if (width <= 0 || height <= 0) {
        Log::Warning("App: ignored screen size {}x{}", width, height);
        return;
    }
    screenWidth_ = width;
    screenHeight_ = height;
}

void App::SetSleepTimeout(int timeout) {
    sleepTimeout_ = timeout;
    ApplySleepTimeout();
}

void App::ApplySleepTimeout() const {
    // SDL knows only "keep awake" or "let the system decide"; a number of seconds
    // leaves it to the system, which has its own timeout.
    SdlKeepScreenAwake(sleepTimeout_ == kNeverSleep);
}

int App::AddUnloadUnusedAssetsHook(Hook hook) {
    hooks_.push_back({nextId_, false, std::move(hook)});
    return nextId_++;
}

int App::AddCollectHook(Hook hook) {
    hooks_.push_back({nextId_, true, std::move(hook)});
    return nextId_++;
}

void App::RemoveHook(int id) {
    std::erase_if(hooks_, [id](const HookEntry& entry) { return entry.id == id; });
}

void App::UnloadUnusedAssets() {
    // Assets go first; without a running engine only the hooks run.
    if (Engine::TryInstance()) AssetLibrary::Instance().UnloadUnused();
    RunHooks(false);
}
void App::Collect() { RunHooks(true); }

void App::RunHooks(bool collect) {
    // A hook may add or remove hooks; run the ones present when the call began.
    const std::vector<HookEntry> hooks = hooks_;
    for (const HookEntry& entry : hooks) {
        if (entry.collect == collect && entry.hook) entry.hook();
    }
}

int App::AddListener(Listener listener, ListenerOrder order) {
    listeners_.push_back({nextId_, order, std::move(listener)});
    return nextId_++;
}

void App::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const ListenerEntry& entry) { return entry.id == id; });
}

void App::RaisePause(bool paused) {
    if (paused == paused_) return;
    // Stored before Notify, so a listener that reads paused() sees the new state.
    paused_ = paused;
    Notify(paused ? AppEvent::Pause : AppEvent::Resume);
}

void App::RaiseQuit() {
    if (quitNotified_) return;
    // Set first, so a listener that raises quit again does not start a second round.
    quitNotified_ = true;
    Notify(AppEvent::Quit);
}

void App::Notify(AppEvent event) {
    const std::vector<ListenerEntry> listeners = listeners_;
    for (const ListenerOrder order : {ListenerOrder::Normal, ListenerOrder::Last}) {
        for (const ListenerEntry& entry : listeners) {
            if (entry.order == order && entry.listener) entry.listener(event);
        }
    }
}

}  // namespace brakmoor
