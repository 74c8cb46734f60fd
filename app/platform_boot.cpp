#include "app/platform_boot.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/store/prefs.h"
#include "engine/platform/quit_signals.h"
#include "engine/platform/store/sqlite_arena.h"

namespace brakmoor {

PlatformBoot::PlatformBoot(Engine& engine, const std::string& dataDirOverride) : engine_(engine) {
    // Before anything starts SDL, which would take these signals for events of its own.
    QuitSignals::Install();
    // Before SQLite first runs: its memory comes from a block of its own, so saves during
    // play take nothing from the heap.
    if (!SqliteArena::Install()) Log::Warning("SQLite keeps its own allocator; saves during play use the heap");
    dataDirectory_ = DataDirectory::Prepare(dataDirOverride);
    App& app = App::Global();
    if (dataDirectory_.empty()) {
        // The store stays without a file: play goes on from memory and every Save says it failed.
        Log::Warning("no data directory; progress is kept in memory for this run and cannot be saved");
    } else if (lock_.Acquire(dataDirectory_, lockError_) == DataDirectoryLock::State::Busy) {
        // Two copies on one store would each overwrite the other's progress.
        dataDirectory_.clear();
    } else {
        if (lock_.state() == DataDirectoryLock::State::Failed) Log::Warning("{}; a second copy would not be stopped", lockError_);
        app.SetDataDirectory(dataDirectory_);
        if (!Log::OpenFile(dataDirectory_ + "/brakmoor.log")) Log::Warning("cannot write the log file");
        Prefs::Global().Open(dataDirectory_ + "/" + Prefs::kFileName);
    }
    engine.AddSystem(&PlatformSystem::Global());
    // Components hear of pause and quit first; the store commits after them.
    listener_ = app.AddListener([&engine](AppEvent event) {
        switch (event) {
            case AppEvent::Pause: engine.NotifyApplicationPause(true); break;
            case AppEvent::Resume: engine.NotifyApplicationPause(false); break;
            case AppEvent::Quit: engine.NotifyApplicationQuit(); break;
        }
    });
}

PlatformBoot::~PlatformBoot() {
    App::Global().RaiseQuit();
    App::Global().RemoveListener(listener_);
    engine_.RemoveSystem(&PlatformSystem::Global());
    Log::CloseFile();
}

}  // namespace brakmoor
