/*
 * Runs the in-game HUD, the start menu's upgrade buttons and the level-over popup on one screen.
 * Coins, distance, health and progress are pushed in through setters, while upgrade levels and
 * prices are pulled through the flow calls. ButtonClick turns a press into an upgrade, a run
 * start, the links screen or the popup's close. The start group's visibility doubles as the state:
 * IsAtMenu and IsRunning read it instead of a flag. Awake has to come first, as it records the
 * colours that later tints start from.
 */
#include "game/ui/game_play_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/number_format.h"
#include "game/core/flow_calls.h"
#include "game/core/settings/global_class.h"
#include "game/core/settings/manager_instance.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/number_handler.h"
#include "game/progress/upgrade_cost.h"
#include "game/ui/cross_promotion_screen.h"
#include "game/ui/ui_refs.h"

#include <string>

namespace brakmoor {

void GamePlayScreen::Awake() {
    ScreenBase::Awake();
    _instance = this;
    // ExitScreen puts the screen back at this position.
    initPos = transform()->localPosition();
    runnerIconPos = Vector3(0.0f, kRunnerY, 0.0f);
    for (int i = 0; i < 4; ++i) {
        const Button* button = UpgradeButton(i + 1);
        if (const Graphic* graphic = button ? button->targetGraphic() : nullptr) baseColors_[i] = graphic->color();
    }
    if (const Image* fill = playerHealthSlider.Get()) healthColor_ = fill->color();
}

Button* GamePlayScreen::UpgradeButton(int number) const {
    const Ref<Button>* buttons[] = {&incUpgrade1, &incUpgrade2, &incUpgrade3, &incUpgrade4};
    // Upgrades are numbered from 1 to 4; another number gives null, as an unwired button does, so
    // callers check the result.
    return number >= 1 && number <= 4 ? buttons[number - 1]->Get() : nullptr;
}

Image* GamePlayScreen::UpgradeFill(int number) const {
    const Ref<Image>* fills[] = {&upgrade1FillImage, &upgrade2FillImage, &upgrade3FillImage, &upgrade4FillImage};
    return number >= 1 && number <= 4 ? fills[number - 1]->Get() : nullptr;
}

GamePlayScreen* GamePlayScreen::Instance() { return FindManager(_instance); }

void GamePlayScreen::InitScreen() {
    SetCoins(NumberHandler::GetString(LocalDataManager::PlayerCredit()));
    SetDistance(0);
    SetDestinationSlider(0.0f);
    UpdateLevel(flow::CurrentLevel());
    ScreenBase::InitScreen();
    OnScreenLoadComplete();
    RefreshUpgradesData();
    // Clears what an earlier run may have left open and brings the start group back, which makes
    // IsAtMenu true.
    SetShown(tutorialGO, false);
    SetShown(startObjects, true);
    SetShown(levelOverPopup, false);
}

void GamePlayScreen::UpdateLoop() {
    GameObject* bar = progressBar.Get();
    // The bar belongs on screen exactly when no boss fight runs. Its active flag being equal to
    // isBossFight means the two disagree, so SetActive is called only on a change.
    if (bar && bar->activeSelf() == GlobalClass::isBossFight) bar->SetActive(!GlobalClass::isBossFight);
}

void GamePlayScreen::ExitScreen() {
    ScreenBase::ExitScreen();
    transform()->SetLocalPosition(initPos);
}

void GamePlayScreen::UpdateLevel(int32_t levelno) {
    SetLabel(levelText, "LEVEL : " + std::to_string(levelno));
}

void GamePlayScreen::SetDistance(int32_t distance) {
    SetLabel(distCoveredTxt, NumberFormat::Composite("{0} M", {int64_t{distance}}));
}

void GamePlayScreen::SetCoins(std::string_view _coins) {
    SetLabel(Coins, _coins);
}

const std::string& GamePlayScreen::coinsText() const {
    // The method returns a reference, so a lasting empty string stands in for a missing label; a
    // temporary would dangle.
    static const std::string kNone;
    return Coins ? Coins->text() : kNone;
}

const std::string& GamePlayScreen::distanceText() const {
    static const std::string kNone;
    return distCoveredTxt ? distCoveredTxt->text() : kNone;
}

void GamePlayScreen::SetPlayerHealth(std::string_view health, double value) {
    SetLabel(playerHeathText, health);
    Image* fill = playerHealthSlider.Get();
    if (!fill) return;
    fill->SetFillAmount(static_cast<float>(value));
    // The colour and the "Low" mark switch together, and a value equal to kLowHealth still counts
    // as healthy.
    const bool low = value < kLowHealth;
    fill->SetColor(low ? lowHealthColor : healthColor_);
    if (Transform* bar = fill->transform()->parent()) {
        if (Transform* mark = bar->Find("Low")) mark->gameObject()->SetActive(low);
    }
}

// This is not the negation of IsAtMenu: both are false while the screen is hidden or has no start
// group.
bool GamePlayScreen::IsRunning() const {
    const GameObject* start = startObjects.Get();
    return isShown() && start && !start->activeInHierarchy();
}

void GamePlayScreen::ShowResting(bool resting) {
    // False hides the mark and the hint in every state, while true shows them only at the menu.
    const bool shown = resting && IsAtMenu();
    SetShown(restingMark, shown);
    SetShown(restingHint, shown);
}

bool GamePlayScreen::IsAtMenu() const {
    const GameObject* start = startObjects.Get();
    return isShown() && start && start->activeInHierarchy();
}

void GamePlayScreen::SetDestinationSlider(float value) {
    if (destinaionSlider) destinaionSlider->SetFillAmount(value);
    // The icon travels in proportion to value, so 0.5 puts it at half of kRunnerTrack. Nothing is
    // clamped here; the caller keeps value within 0..1.
    runnerIconPos.x = value * kRunnerTrack;
    if (runnerIcon) runnerIcon->SetAnchoredPosition(Vector2(runnerIconPos.x, kRunnerY));
}

void GamePlayScreen::OnLevelOver(int32_t _level, std::string_view _levelCoins) {
    // The label names the level before the one passed in: 8 shows "LEVEL 7".
    SetLabel(levelOverLevelTxt, "LEVEL " + std::to_string(_level - 1));
    SetShown(levelOverPopup, true);
    SetLabel(levelOverCoinsTxt, _levelCoins);
}

float GamePlayScreen::GetPointForUpgradeLevel(int32_t _level, bool /*log*/) {
    // The bar fills in tenths and starts over every ten levels: 7 gives 0.7, 10 gives 0 and 23
    // gives 0.3.
    return static_cast<float>(_level % 10) / 10.0f;
}

std::string GamePlayScreen::CoinValueText(int32_t level) {
    // Level 1 is the baseline at +0%, and each further level adds 20 points, so level 4 reads
    // +60%. Widening before the multiplication keeps high levels from overflowing 32 bits.
    const int64_t percent = 20 * (static_cast<int64_t>(level) - 1);
    return "+" + std::to_string(percent) + "%";
}

void GamePlayScreen::RefreshUpgradesData() {
    const UpgradeCost* upgrades = flow::GetUpgrade();
    // Without upgrade data the buttons keep the look they had.
    if (!upgrades) return;
    const int32_t bases[] = {GlobalClass::baseHealth, GlobalClass::baseGunDmg, GlobalClass::baseSwdDmg};
    Text* values[] = {upgrade1LevelText, upgrade2LevelText, upgrade3LevelText, upgrade4LevelText};
    const int64_t credit = LocalDataManager::PlayerCredit();
    for (int i = 0; i < 4; ++i) {
        const int32_t level = upgrades->currUpgrade(i + 1);
        if (values[i]) {
            // The first three upgrades show a value worked out from their base. The fourth has no
            // entry in bases, so it must take the other branch.
            values[i]->SetText(i < 3 ? NumberHandler::GetString(flow::ValueForUpgradeLevel(bases[i], level))
                                     : CoinValueText(level));
        }
    }
    for (int i = 0; i < 4; ++i) {
        const int64_t price = upgrades->nextUpgradeCost(i + 1);
        RefreshUpgrade(i + 1, upgrades->currUpgrade(i + 1), price, price < credit);
    }
}

void GamePlayScreen::RefreshUpgrade(int number, int32_t level, int64_t price, bool affordable) {
    Button* button = UpgradeButton(number);
    Image* fill = UpgradeFill(number);
    if (fill) fill->SetFillAmount(GetPointForUpgradeLevel(level));
    Text* label = button ? button->GetComponentInChildren<Text>(true) : nullptr;
    // A price of 0 stands for no further upgrade: the button is disabled whatever affordable says,
    // and the fill is forced to full, since the level alone would show an empty bar at 10 or 20.
    if (price != 0) {
        if (label) label->SetText(NumberHandler::GetString(price));
        SetUpgradeButton(number, affordable);
        return;
    }
    SetUpgradeButton(number, false);
    if (label) label->SetText("MAX");
    if (fill) fill->SetFillAmount(1.0f);
}

// Disabling the component keeps the button visible and still under the finger, so a
// press on a greyed button is taken by the UI and reaches nothing below.
void GamePlayScreen::SetUpgradeButton(int number, bool status) {
    Button* button = UpgradeButton(number);
    if (!button) return;
    button->SetEnabled(status);
    if (Transform* lock = button->transform()->Find("Lock")) lock->gameObject()->SetActive(!status);
    if (Graphic* graphic = button->targetGraphic()) {
        // The tint multiplies the colour recorded in Awake and not the current one, so repeated
        // calls do not darken the button step by step. The index is in range because UpgradeButton
        // returned a button for this number.
        const Color& base = baseColors_[number - 1];
        const Color& tint = status ? GlobalClass::enableColor : GlobalClass::disableColor;
        graphic->SetColor(Color(base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a));
    }
}

void GamePlayScreen::SetUpgrade1Button(bool status) { SetUpgradeButton(1, status); }
void GamePlayScreen::SetUpgrade2Button(bool status) { SetUpgradeButton(2, status); }
void GamePlayScreen::SetUpgrade3Button(bool status) { SetUpgradeButton(3, status); }
void GamePlayScreen::SetUpgrade4Button(bool status) { SetUpgradeButton(4, status); }

void GamePlayScreen::ButtonTouchDown(Button* /*button*/) { isButtonTouchDown = true; }

void GamePlayScreen::ButtonTouchUP(Button* /*button*/) { isButtonTouchDown = false; }

void GamePlayScreen::ButtonClick(Button* button) {
    ScreenBase::ButtonClick(button);
    // Cleared ahead of the early returns, so a refused click cannot leave the touch flag set.
    isButtonTouchDown = false;
    if (!isUpdateInput) return;
    if (!flow::HasFlow() || !button) return;
    flow::OnButtonClick();
    // Upgrade buttons are matched by reference and the others by name, so "Start", "More" and
    // "Close" must keep their names.
    const int upgrade = button == incUpgrade1.Get()   ? 1
                        : button == incUpgrade2.Get() ? 2
                        : button == incUpgrade3.Get() ? 3
                        : button == incUpgrade4.Get() ? 4
                                                      : 0;
    if (upgrade != 0) {
        flow::OnUpgrade(upgrade);
        // A purchase can change the credit, and with it what the other upgrades can afford, so all
        // four are redrawn.
        RefreshUpgradesData();
        return;
    }
    const std::string& name = button->name();
    if (name == "Start") {
        // While a world loads there is no level to start: the start group stays up.
        if (!flow::IsLevelReady()) return;
        // Hidden before StartGameplay, so IsRunning already holds for code that call runs.
        SetShown(startObjects, false);
        ShowResting(false);
        flow::StartGameplay();
        SetShown(tutorialGO, true);
        // A run that ended early must not hide this run's tutorial.
        CancelInvoke("HideTutorial");
        Invoke("HideTutorial", kTutorialSeconds);
    } else if (name == "More") {
        // The links screen is a root of its own in the start-up scene, out of reach of a
        // binding in this screen's file.
        if (CrossPromotionScreen* links = CrossPromotionScreen::instance()) links->InitScreen();
    } else if (name == "Close") {
        // The reward is paid once per popup, however many taps reach the button.
        if (const GameObject* popup = levelOverPopup.Get(); popup && !popup->activeSelf()) return;
        // Hidden before OnClosePopUp, so the check above already turns away a second tap by the
        // time the reward is handled.
        SetShown(levelOverPopup, false);
        flow::OnClosePopUp();
    }
}

// Invoked by its name as a string, so a rename has to be carried into ButtonClick's Invoke and
// CancelInvoke calls.
void GamePlayScreen::HideTutorial() {
    SetShown(tutorialGO, false);
    tutorialShown = true;
}

}  // namespace brakmoor
