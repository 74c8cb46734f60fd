// brakmoor: the game. Parses the command line, boots the engine with its systems,
// loads the first scene and runs the frame loop: headless at fixed frames, or drawn by
// the renderer's Display in a window or offscreen.

#include "app/app_options.h"
#include "app/hot_keys.h"
#include "app/platform_boot.h"
#include "app/run/display_loop.h"
#include "app/run/play_session.h"
#include "app/run/start_up_loads.h"
#include "app/startup_trace.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/text_escape.h"
#include "engine/data/data_check.h"
#include "engine/data/disk_cache.h"
#include "engine/platform/app.h"
#include "engine/platform/quit_signals.h"
#include "engine/platform/store/prefs.h"
#include "engine/platform/window_placement.h"
#include "engine/render/display.h"
#include "engine/ui/ui_system.h"
#include "game/core/settings/global_class.h"
#include "game/services/cross_promotion.h"
#include "game/ui/comfort_settings.h"
#include "game/tools/dressing_session.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifndef BRAKMOOR_ASSET_ROOT
#define BRAKMOOR_ASSET_ROOT "data"
#endif
#ifndef BRAKMOOR_BAKED_CACHE
#define BRAKMOOR_BAKED_CACHE ""
#endif

namespace brakmoor {
namespace {

std::string AssetRoot(const AppOptions& options) {
    if (!options.assetRoot.empty()) return options.assetRoot;
    if (const char* fromEnvironment = std::getenv("BRAKMOOR_ASSETS"); fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    return BRAKMOOR_ASSET_ROOT;
}

// The cache the build baked (app/bake); BRAKMOOR_BAKED_CACHE names another, or none when empty.
std::string BakedCache() {
    if (const char* fromEnvironment = std::getenv("BRAKMOOR_BAKED_CACHE")) return fromEnvironment;
    return BRAKMOOR_BAKED_CACHE;
}

int CheckData(const std::string& root) {
    Engine engine(EngineOptions{.assetRoot = root});
    std::string error;
    if (!Layers::Instance().Load(root, error)) {
        std::printf("%s\n", error.c_str());
        return 1;
    }
    Log::SetEchoToStderr(false);
    const std::vector<std::string> errors = DataCheck::Run(root);
    Log::SetEchoToStderr(true);
    for (std::string line : errors) {
        EscapeLineControls(line);
        std::printf("%s\n", line.c_str());
    }
    return errors.empty() ? 0 : 1;
}

int StartScene(SceneManager& scenes, const std::string& scene) {
    if (scene.empty()) return 0;
    int index = -1;
    auto [ptr, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (ec != std::errc() || ptr != scene.data() + scene.size()) index = scenes.BuildIndexOf(scene);
    return index;
}

// Under the system's temporary folder, made for this replay alone.
std::string FreshReplayFolder() {
    std::error_code code;
    std::string pattern = (std::filesystem::temp_directory_path(code) / "brakmoor-replay-XXXXXX").string();
    if (code || !mkdtemp(pattern.data())) return {};
    return pattern;
}

WindowPlacement PlacementFor(const AppOptions& options) {
    const App& app = App::Global();
    if (options.windowWidth <= 0) return WindowPlacement::Load(Prefs::Global(), app.screenWidth(), app.screenHeight());
    WindowPlacement placement;
    placement.width = options.windowWidth;
    placement.height = options.windowHeight;
    placement.remember = false;
    return placement;
}

// Windowed or offscreen: frames are drawn by the renderer and shown by the display. The
// game steps whole 1/45 s frames either way; a window runs them by the wall clock.
int RunDisplayed(Engine& engine, const AppOptions& options, PlaySession& session, StartupTrace& startup) {
    const bool offscreen = options.mode == AppMode::Offscreen;
    std::string error;
    auto display = Display::Open(offscreen ? DisplayMode::Offscreen : DisplayMode::Windowed, App::Global().screenWidth(),
                                 App::Global().screenHeight(), error, PlacementFor(options));
    if (!display) {
        Log::Error("{}", error);
        return 1;
    }
    startup.Mark("display");
    auto loop = DisplayLoop::Start(engine, std::move(display), session, startup,
                                   {.frames = options.frames,
                                    .screenshotEvery = options.screenshotEvery,
                                    .screenshot = options.screenshot});
    if (!loop) return 1;
    while (loop->Step()) loop->WaitUntilDue();
    return loop->Finish() ? 0 : 1;
}

int RunHeadless(Engine& engine, const AppOptions& options, PlaySession& session) {
    // Fixed 1/45 s frames, so that a seed reproduces a run exactly.
    constexpr double kFrameTime = 1.0 / 45.0;
    for (int64_t frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (App::Global().quitRequested() || session.ShouldStop()) break;
        engine.Frame(session.BeginFrame(kFrameTime));
        session.EndFrame();
    }
    return 0;
}

// A replay's seed and data folder, and what refuses it: a file that is no recording, a
// recording of another version or data (unless --replay-anyway), a folder with a store.
bool PrepareReplay(AppOptions& options, const std::string& root, RunReplay& replay) {
    std::string error;
    if (!replay.Load(options.replay, error)) {
        std::fprintf(stderr, "brakmoor: cannot replay %s\n", error.c_str());
        return false;
    }
    if (const std::string differs = replay.Differs(root); !differs.empty()) {
        if (!options.replayAnyway) {
            std::fprintf(stderr, "brakmoor: cannot replay %s: %s (--replay-anyway plays it all the same)\n",
                         options.replay.c_str(), differs.c_str());
            return false;
        }
        Log::Warning("replay: {}; playing it anyway", differs);
    }
    options.seed = replay.recording().header.seed;
    if (options.dataDir.empty()) {
        options.dataDir = FreshReplayFolder();
        if (options.dataDir.empty()) {
            std::fprintf(stderr, "brakmoor: cannot make a fresh data folder for the replay\n");
            return false;
        }
    } else if (std::filesystem::exists(options.dataDir + "/" + Prefs::kFileName)) {
        // Never over saved progress.
        std::fprintf(stderr, "brakmoor: cannot replay into %s: it holds a store already; give an empty folder\n",
                     options.dataDir.c_str());
        return false;
    }
    return true;
}

// A stop by signal ends the process once what must last is safe: the report is written,
// the quit has gone round (the store saved after every component heard it) and the loader
// threads are joined. Freeing the world object by object, seconds for a large one under
// the sanitizers, is left to the process's end, as a game asked to stop should.
[[noreturn]] void LeaveAfterStopSignal(int status, StartUpLoads& loads) {
    App::Global().RaiseQuit();
    loads.Finish();
    Log::Info("stopped by a signal: report and store written, leaving without freeing the world");
    Log::CloseFile();
    std::fflush(nullptr);
    _exit(status);
}

int Run(AppOptions options) {
    const std::string root = AssetRoot(options);
    if (options.checkData) return CheckData(options.checkDataDir.empty() ? root : options.checkDataDir);
    RunReplay replay;
    const bool replaying = !options.replay.empty();
    if (replaying && !PrepareReplay(options, root, replay)) return 1;

    StartupTrace startup;
    // The GL driver maps on a worker thread while the engine and the first scene load;
    // the libraries the game can start without (SDL_mixer, libcurl) wait for the first
    // frame on screen, so that none competes with it.
    StartUpLoads loads(options.mode != AppMode::Headless);
    // A run starts from the values a new process has, whoever ran before it in this one.
    GlobalClass::ResetToLaunchValues();
    Engine engine(EngineOptions{.assetRoot = root, .seed = options.seed});
    PlatformBoot platform(engine, options.dataDir);
    if (platform.inUse()) {
        std::fprintf(stderr, "brakmoor: %s\n", platform.lockError().c_str());
        return 1;
    }
    // Rendered sounds and baked glyphs are kept with the save, so a start reads them back.
    if (!platform.dataDirectory().empty()) DiskCache::Global().SetDirectory(platform.dataDirectory() + "/cache");
    // What the build baked stands in on the very first start.
    DiskCache::Global().SetShippedDirectory(BakedCache());
    AudioSystem::StartSoon();  // the device opens once SDL_mixer is in
    UiSystem::Instance();  // runs the GUI pass even in a scene without a canvas
    HotKeys::Install();
    std::string error;
    if (!Layers::Instance().Load(root, error)) {
        Log::Error("{}", error);
        return 1;
    }
    CrossPromotion::serviceUrlOverride = options.promoUrl;
    // Written before the start-up scene reads its settings, as if switched on in them.
    if (options.aimAssist) {
        Prefs::Global().SetInt(ComfortSettings::Key(ComfortSettings::Option::AimAssist), 1);
        Prefs::Global().Save();
    }
    std::unique_ptr<RunRecorder> recorder;
    if (replaying) {
        Log::Info("replay: {} from its own store in {}", options.replay, platform.dataDirectory());
        RunReplay::FillStore(replay.recording().header, Prefs::Global());
        replay.Start(options.replayAnyway);
    } else {
        const std::string runs = platform.dataDirectory().empty() ? "" : platform.dataDirectory() + "/recordings";
        recorder = std::make_unique<RunRecorder>(RunRecorder::HeaderNow(options.seed, Prefs::Global()), root, runs,
                                                 options.record.empty() ? RunRecorder::kRunCapacity
                                                                        : RecordingWriter::kMaxFileBytes / 2);
    }
    // What --check-data refuses, the game refuses too.
    if (const std::vector<std::string> errors = DataCheck::CheckSettings(root); !errors.empty()) {
        for (const std::string& line : errors) Log::Error("{}", line);
        return 1;
    }
    const int first = StartScene(engine.scenes(), options.scene);
    if (first < 0) {
        Log::Error("no scene \"{}\" in scenes/index.json", options.scene);
        return 1;
    }
    startup.Mark("engine");
    if (!engine.scenes().LoadScene(first)) return 1;
    startup.Mark("scene");
    if (!options.dress.empty() && !DressingSession::Begin("scenes/" + options.dress + ".json")) return 1;
    PlaySession session(engine, {.autoplay = options.autoplay,
                                 .aimAssist = options.aimAssist,
                                 .seed = options.seed,
                                 .report = options.report,
                                 .untilLevel = options.untilLevel,
                                 .untilDeaths = options.untilDeaths,
                                 .record = options.record,
                                 .recorder = recorder.get(),
                                 .replay = replaying ? &replay : nullptr});
    int status = options.mode == AppMode::Headless ? RunHeadless(engine, options, session)
                                                    : RunDisplayed(engine, options, session, startup);
    if (session.sceneLoadFailed()) {
        Log::Error("stopping: a scene could not be loaded");
        status = 1;
    }
    // The report is written however the run ended: frames done, level reached, window
    // closed, quit, SIGTERM.
    if (!session.Finish()) status = 1;
    if (QuitSignals::Received()) LeaveAfterStopSignal(status, loads);
    return status;
}

}  // namespace
}  // namespace brakmoor

int main(int argc, char** argv) {
    // First of all, so that no output to a closed pipe, --check-data's included, ends the game.
    brakmoor::QuitSignals::Install();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = brakmoor::ParseAppOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "brakmoor: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", brakmoor::AppUsage().c_str());
        return 0;
    }
    // The terminal shows what a player can act on; brakmoor.log keeps every line.
    brakmoor::Log::SetStderrLevel(options->verbose ? brakmoor::LogLevel::Info : brakmoor::LogLevel::Warning);
    return brakmoor::Run(*options);
}
