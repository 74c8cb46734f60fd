#pragma once
// The screen shown while the game is played: level, coins, health, distance and the
// progress towards the boss; before a run the start group and the four upgrades with
// their values and prices; the level-over popup; the tutorial overlay of a run's first
// seconds. It also tells the helicopter whether a finger holds one of its buttons.

#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/screen_base.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brakmoor {


class GamePlayScreen : public ScreenBase {
    BRAKMOOR_REFLECT(GamePlayScreen)
public:
    // The destination bar's length in the marker's units, and the marker's height.
    static constexpr float kRunnerTrack = 205.0f;
    static constexpr float kRunnerY = -18.0f;
    static constexpr float kTutorialSeconds = 10.0f;

    bool isButtonTouchDown = false;
    Ref<GameObject> tutorialGO;
    Ref<GameObject> startObjects;
    Ref<RectTransform> runnerIcon;
    Ref<Text> levelText;
    Ref<Image> playerHealthSlider;
    Ref<Text> playerHeathText;
    Ref<Image> destinaionSlider;
    // The progress bar with its markers; it gives its row to the boss's bar while he fights.
    Ref<GameObject> progressBar;
    Ref<GameObject> levelOverPopup;
    Ref<Text> levelOverLevelTxt;
    Ref<Text> levelOverCoinsTxt;
    Ref<Text> distCoveredTxt;
    Ref<Button> incUpgrade1;
    Ref<Button> incUpgrade2;
    Ref<Button> incUpgrade3;
    Ref<Button> incUpgrade4;
    Ref<Text> upgrade1LevelText;
    Ref<Text> upgrade2LevelText;
    Ref<Text> upgrade3LevelText;
    Ref<Text> upgrade4LevelText;
    Ref<Image> upgrade1FillImage;
    Ref<Image> upgrade2FillImage;
    Ref<Image> upgrade3FillImage;
    Ref<Image> upgrade4FillImage;

    void Awake() override;

    static GamePlayScreen* Instance();

    using ScreenBase::InitScreen;
    void InitScreen() override;
    void ExitScreen() override;

    void UpdateLevel(int32_t levelno);
    void SetDistance(int32_t distance);
    void SetCoins(std::string_view _coins);
    // Below kLowHealth the bar's fill turns lowHealthColor and its "Low" mark shows.
    void SetPlayerHealth(std::string_view health, double value);
    static constexpr double kLowHealth = 0.3;
    Color lowHealthColor{0.75f, 0.22f, 0.17f, 1.0f};
    // While he rests at the menu with too little health to run (his kneeling pose): a
    // mark on the health bar and a hint to wait or buy health. Never during a run.
    Ref<GameObject> restingMark;
    Ref<GameObject> restingHint;
    void ShowResting(bool resting);
    // A run is on: the screen shows without its start group.
    bool IsRunning() const;
    // Shown with its start group: no run is on.
    bool IsAtMenu() const;
    // Not clamped: past the end the marker runs on beyond the bar.
    void SetDestinationSlider(float value);
    // _level is the level now reached; the popup names the one just won.
    void OnLevelOver(int32_t _level, std::string_view _levelCoins);
    void RefreshUpgradesData();
    void SetUpgrade1Button(bool status);
    void SetUpgrade2Button(bool status);
    void SetUpgrade3Button(bool status);
    void SetUpgrade4Button(bool status);
    static float GetPointForUpgradeLevel(int32_t _level, bool log = false);
    // The coin-value upgrade's bonus: 20 points per level above the first, in integers.
    static std::string CoinValueText(int32_t level);

    void ButtonTouchDown(Button* button) override;
    void ButtonTouchUP(Button* button) override;
    void ButtonClick(Button* button) override;

    const std::string& coinsText() const;
    const std::string& distanceText() const;
    // The coin amount's label, where collected coins fly to.
    const Text* coinsLabel() const { return Coins.Get(); }

protected:
    void UpdateLoop() override;

private:
    void HideTutorial();
    void SetUpgradeButton(int number, bool status);
    void RefreshUpgrade(int number, int32_t level, int64_t price, bool affordable);
    Button* UpgradeButton(int number) const;
    Image* UpgradeFill(int number) const;

    static inline Ref<GamePlayScreen> _instance;
    Ref<Text> Coins;
    bool tutorialShown = false;
    Vector3 initPos{0.0f};
    Vector3 runnerIconPos{0.0f};
    // The upgrade buttons' own colours, which the enable and disable tints multiply.
    Color baseColors_[4] = {Color::White(), Color::White(), Color::White(), Color::White()};
    Color healthColor_ = Color::White();
};

BRAKMOOR_COMPONENT(GamePlayScreen, BRAKMOOR_BASE(ScreenBase), BRAKMOOR_FIELD(tutorialGO), BRAKMOOR_FIELD(startObjects),
                   BRAKMOOR_FIELD(runnerIcon), BRAKMOOR_FIELD(Coins), BRAKMOOR_FIELD(levelText),
                   BRAKMOOR_FIELD(playerHealthSlider), BRAKMOOR_FIELD(playerHeathText),
                   BRAKMOOR_FIELD(destinaionSlider), BRAKMOOR_FIELD(progressBar), BRAKMOOR_FIELD(levelOverPopup),
                   BRAKMOOR_FIELD(levelOverLevelTxt), BRAKMOOR_FIELD(levelOverCoinsTxt),
                   BRAKMOOR_FIELD(distCoveredTxt), BRAKMOOR_FIELD(lowHealthColor), BRAKMOOR_FIELD(restingMark), BRAKMOOR_FIELD(restingHint), BRAKMOOR_FIELD(incUpgrade1), BRAKMOOR_FIELD(incUpgrade2),
                   BRAKMOOR_FIELD(incUpgrade3), BRAKMOOR_FIELD(incUpgrade4), BRAKMOOR_FIELD(upgrade1LevelText),
                   BRAKMOOR_FIELD(upgrade2LevelText), BRAKMOOR_FIELD(upgrade3LevelText),
                   BRAKMOOR_FIELD(upgrade4LevelText), BRAKMOOR_FIELD(upgrade1FillImage),
                   BRAKMOOR_FIELD(upgrade2FillImage), BRAKMOOR_FIELD(upgrade3FillImage),
                   BRAKMOOR_FIELD(upgrade4FillImage), BRAKMOOR_METHOD(HideTutorial), BRAKMOOR_METHOD(RefreshUpgradesData));

}  // namespace brakmoor
