#pragma once
// The start-up director: records the screen shape, keeps the start-up scene's
// managers alive across scene loads, and hands over from loaded progress to the
// game flow.

#include "engine/core/reflect.h"
#include "game/ui/screen_fade.h"

#include <string_view>

namespace brakmoor {

class ScreenBase;

class MainDirector : public Component {
    BRAKMOOR_REFLECT(MainDirector)
public:
    static constexpr std::string_view kPersistentTag = "DoNotDestroy";

    Ref<ScreenFade> screenFade;  // cleared once at the end of start-up; the shared one when unset
    bool isGameLoad = false;
    // The screen opened last; written by every screen as it opens.
    static inline Ref<ScreenBase> _currentScreen;

    void Awake() override;
    void Start() override;

    static MainDirector* Instance();
    // Screens less than 1.5 times as high as wide.
    static bool IsWideScreen(int width, int height);

    // Asks the saved progress to load; it calls OnDataLoadComplete when done.
    void LoadData();
    void OnDataLoadComplete();
    // Drops assets nothing uses any more, then reclaims unreferenced memory.
    void RemoveUnUsedAssets();

private:
    static Ref<MainDirector> _instance;
    bool dataLoadAsked = false;
};

BRAKMOOR_COMPONENT(MainDirector, BRAKMOOR_FIELD(screenFade), BRAKMOOR_FIELD(isGameLoad), BRAKMOOR_METHOD(LoadData), BRAKMOOR_METHOD(OnDataLoadComplete),
                   BRAKMOOR_METHOD(RemoveUnUsedAssets));

}  // namespace brakmoor
