#pragma once
// The application as the game sees it: identity, screen, frame rate, links out,
// quit, memory hooks, and the pause/resume/quit notifications.

#include "engine/platform/services/url_opener.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brakmoor {

enum class AppEvent { Pause, Resume, Quit };

// Last listeners run after all Normal ones: the preference store commits there, so
// whatever components write on pause or quit is part of that commit.
enum class ListenerOrder { Normal, Last };

class App {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    static App& Global();
    App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    const std::string& identifier() const { return identifier_; }
    const std::string& version() const { return version_; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);

    // kNeverSleep, kSystemSetting or seconds. Applied to SDL's screensaver when
    // video is up; otherwise only stored until ApplySleepTimeout runs.
    int sleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int timeout);
    void ApplySleepTimeout() const;

    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

    // How the desktop window is shown; the display applies a change at its next event
    // pump. Neither changes the game's speed: frames stay whole 1/targetFrameRate steps.
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on) { fullscreen_ = on; }
    bool vsync() const { return vsync_; }
    void SetVsync(bool on) { vsync_ = on; }

    const std::string& dataDirectory() const { return dataDirectory_; }
    void SetDataDirectory(std::string path) { dataDirectory_ = std::move(path); }

    bool OpenURL(std::string_view url) { return urlOpener_.Open(url); }
    UrlOpener& urlOpener() { return urlOpener_; }
    // Once a frame: reaps finished URL openers.
    void Poll() { urlOpener_.Poll(); }

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Hooks for caches kept outside the asset library.
    using Hook = std::function<void()>;
    int AddUnloadUnusedAssetsHook(Hook hook);
    int AddCollectHook(Hook hook);
    void RemoveHook(int id);
    // Frees the running engine's assets that nothing holds any more, then runs the
    // unload hooks.
    void UnloadUnusedAssets();
    // Runs the collect hooks; memory is otherwise freed as soon as it is let go.
    void Collect();

    using Listener = std::function<void(AppEvent)>;
    int AddListener(Listener listener, ListenerOrder order = ListenerOrder::Normal);
    void RemoveListener(int id);
    // Raised by the app loop: pause(true) when sent to the background, pause(false)
    // when it comes back; quit once, as it ends.
    void RaisePause(bool paused);
    void RaiseQuit();
    bool paused() const { return paused_; }

private:
    struct HookEntry {
        int id;
        bool collect;
        Hook hook;
    };
    struct ListenerEntry {
        int id;
        ListenerOrder order;
        Listener listener;
    };
    void RunHooks(bool collect);
    void Notify(AppEvent event);

    std::string identifier_;
    std::string version_;
    std::string dataDirectory_;
    int screenWidth_ = 540;
    int screenHeight_ = 960;
    int sleepTimeout_ = kSystemSetting;
    int targetFrameRate_ = 45;
    bool fullscreen_ = false;
    bool vsync_ = true;
    bool quitRequested_ = false;
    bool paused_ = false;
    bool quitNotified_ = false;
    int nextId_ = 1;
    std::vector<HookEntry> hooks_;
    std::vector<ListenerEntry> listeners_;
    UrlOpener urlOpener_;
};

}  // namespace brakmoor
