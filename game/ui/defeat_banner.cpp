/*
 * Shows the banner and drives its alpha from ScreenFade's cover. Show resets the state and records
 * the present cover; Update then tracks the peak, notices the first drop and fades the banner
 * against that peak until Hide. Once set, clearing_ stays set until the next Show.
 */
#include "game/ui/defeat_banner.h"

#include "engine/core/game_object.h"
#include "engine/ui/number_format.h"
#include "game/core/settings/manager_instance.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/screen_fade.h"
#include "game/ui/ui_refs.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {

Ref<DefeatBanner> DefeatBanner::_instance;

void DefeatBanner::Awake() {
    _instance = this;
    SetShown(content, false);
}

void DefeatBanner::OnDestroy() {
    if (_instance.Get() == this) _instance = nullptr;
}

DefeatBanner* DefeatBanner::Instance() { return FindManager(_instance); }

std::string DefeatBanner::BossShareText(float share) {
    // Rounded, then held to 1..100: a share of 0.004 rounds to 0 but reads 1, and 0.256 reads 26.
    const int64_t percent = std::clamp<int64_t>(std::lround(share * 100.0f), 1, 100);
    return NumberFormat::Composite("BOSS {0}% LEFT", {percent});
}

void DefeatBanner::Show(float bossShare) {
    if (const GamePlayScreen* screen = GamePlayScreen::Instance()) SetLabel(distanceText, screen->distanceText());
    const bool boss = bossShare >= 0;
    if (Text* line = bossText.Get()) {
        line->gameObject()->SetActive(boss);
        if (boss) line->SetText(BossShareText(bossShare));
    }
    if (CanvasGroup* fading = group.Get()) fading->SetAlpha(1.0f);
    SetShown(content, true);
    shown_ = true;
    clearing_ = false;
    sawMenu_ = false;
    const ScreenFade* fade = ScreenFade::screenFade.Get();
    // A lastCover_ left from the previous banner could look like a drop on the first Update and
    // start the fade-out too soon.
    lastCover_ = coverPeak_ = fade ? fade->alpha() : 0.0f;
}

void DefeatBanner::Hide() {
    SetShown(content, false);
    shown_ = false;
}

void DefeatBanner::Update() {
    if (!shown_) return;
    // A new run started before the cover cleared: the banner has nothing left to say.
    if (const GamePlayScreen* screen = GamePlayScreen::Instance()) {
        // The menu has to be seen first, because IsRunning can still hold for the lost run while
        // its banner comes up.
        sawMenu_ = sawMenu_ || screen->IsAtMenu();
        if (sawMenu_ && screen->IsRunning()) {
            Hide();
            return;
        }
    }
    const ScreenFade* fade = ScreenFade::screenFade.Get();
    if (!fade) return;
    const float cover = fade->alpha();
    coverPeak_ = std::max(coverPeak_, cover);
    // The cover going clear again is the menu coming back: the banner fades out twice as
    // fast, gone by the time the cover is half clear.
    if (cover < lastCover_) clearing_ = true;
    lastCover_ = cover;
    if (!clearing_) return;
    if (cover <= 0.0f) {
        Hide();
        return;
    }
    // With a peak of 1, a cover of 0.75 gives alpha 0.5 and a cover of 0.5 gives 0, which hides
    // the banner.
    const float left = coverPeak_ > 0 ? std::clamp(2.0f * cover / coverPeak_ - 1.0f, 0.0f, 1.0f) : 0.0f;
    if (left <= 0.0f) {
        Hide();
        return;
    }
    if (CanvasGroup* fading = group.Get()) fading->SetAlpha(left);
}

}  // namespace brakmoor
