#include "game/core/main_director.h"

#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/core/settings/manager_instance.h"
#include "game/progress/local_data_manager.h"
#include "game/services/audio_manager.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/preloader_screen.h"

#include <vector>

namespace brakmoor {

Ref<MainDirector> MainDirector::_instance;

void MainDirector::Awake() {
    _instance = this;
    const App& app = App::Global();
    GlobalClass::isWide = IsWideScreen(app.screenWidth(), app.screenHeight());
}

void MainDirector::Start() {
    // Before the first frame, so the managers are persistent before anything can load
    // a world scene over them.
    std::vector<GameObject*> keep;
    FindGameObjectsWithTag(kPersistentTag, keep);
    for (GameObject* object : keep) DontDestroyOnLoad(object);
}

MainDirector* MainDirector::Instance() { return FindManager(_instance); }

bool MainDirector::IsWideScreen(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    return static_cast<float>(height) / static_cast<float>(width) < 1.5f;
}

void MainDirector::LoadData() {
    // Start-up runs once: a second call would load the world over the running game.
    if (dataLoadAsked) {
        Log::WarningFor(this, "MainDirector: the saved progress is loaded already");
        return;
    }
    dataLoadAsked = true;
    if (LocalDataManager* data = LocalDataManager::Instance()) {
        data->InitLocalDataManager();
        return;
    }
    Log::ErrorFor(this, "MainDirector: no LocalDataManager to load the saved progress");
}

void MainDirector::OnDataLoadComplete() {
    // The music started before the saved sound switch was known.
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayMuteBG();
    if (GamePlayManager* flow = GamePlayManager::Instance()) {
        flow->InitManager();
    } else {
        Log::ErrorFor(this, "MainDirector: no GamePlayManager to start");
    }
    if (PreloaderScreen* preloader = PreloaderScreen::instance()) Destroy(preloader->gameObject());
    ScreenFade* fade = screenFade ? screenFade.Get() : ScreenFade::screenFade.Get();
    if (fade) fade->ShowFadeOutEffect();
    // After the flow is initialised, so the screen shows the loaded balance.
    if (GamePlayScreen* screen = GamePlayScreen::Instance()) screen->InitScreen();
}

void MainDirector::RemoveUnUsedAssets() {
    App& app = App::Global();
    app.UnloadUnusedAssets();
    app.Collect();
}

}  // namespace brakmoor
