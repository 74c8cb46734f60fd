#pragma once
// A general loading overlay keyed by who opened it ("GamePlay" or "Menu"); closed when
// the caller reports the end of loading. Closing cancels its pending calls, so a close
// inside the first 0.1 s leaves input off.

#include "game/ui/screen_base.h"

#include <string>

namespace brakmoor {

class LoadingScreen : public ScreenBase {
    BRAKMOOR_REFLECT(LoadingScreen)
public:
    static constexpr float kShortWait = 0.1f;

    void Awake() override;

    static LoadingScreen* instance();

    void InitLoadingScreen(const std::string& _source);
    void OnScreenLoadComplete() override;
    void OnLoadingComplete();
    void HideLoadingScreen();
    void ExitScreen() override;

    const std::string& loadingSource() const { return loadingScreenSource; }
    float currentWaitTime() const { return waitTime; }

protected:
    void UpdateLoop() override;

private:
    void WaitBeforeLevelLoading();

    static inline Ref<LoadingScreen> _instance;
    bool isLoadingComplete = false;
    std::string loadingScreenSource;
    float waitTime = 1.0f;
};

BRAKMOOR_COMPONENT(LoadingScreen, BRAKMOOR_BASE(ScreenBase), BRAKMOOR_METHOD(InitLoadingScreen),
                   BRAKMOOR_METHOD(OnLoadingComplete), BRAKMOOR_METHOD(HideLoadingScreen),
                   BRAKMOOR_METHOD(WaitBeforeLevelLoading));

}  // namespace brakmoor
