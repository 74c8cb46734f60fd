// A game controller in the shipped game's menus, through SDL's own virtual controller
// and the real event pump: the D-pad and the left stick move the keyboard's focus by
// the arrows' rule, A presses the focused button, B goes back one screen, and a press
// rumbles the pad only while vibration is on.

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/pause_screen.h"
#include "game/ui/settings_screen.h"
#include "game/ui/world_selection_screen.h"
#include "tests/support/menu_start.h"
#include "tests/support/temp_data.h"
#include "tests/support/virtual_pad.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace brakmoor {
namespace {

class PadInTheMenu : public testing::Test {
protected:
    void SetUp() override {
        start = std::make_unique<MenuStart>(data.root() + "/prefs.db");
        ASSERT_TRUE(start->ReachMenu());
        GamePlayManager* flow = GamePlayManager::Instance();
        ASSERT_TRUE(game().StepUntil([&] { return flow->IsLevelReady(); }, 300));
        game().Step(110);  // the cover clears
        pad = std::make_unique<VirtualPad>();
        Step();
        ASSERT_TRUE(Input::padConnected());
    }
    void TearDown() override {
        pad.reset();
        GlobalClass::VibrationLevel = 1;
    }
    GameHarness& game() { return start->game(); }
    void Step(int frames = 1) { VirtualPad::Step(game(), frames); }
    std::string Focused() {
        const Selectable* focus = UiSystem::Instance().focused();
        return focus && UiSystem::Instance().focusShown() ? focus->gameObject()->name() : "";
    }
    // Taps the button until the focus rests on the named control; false if it never did.
    bool FocusBy(PadButton button, const std::string& name) {
        for (int i = 0; i < 16 && Focused() != name; ++i) pad->Tap(game(), button);
        return Focused() == name;
    }

    TempData data;
    std::unique_ptr<MenuStart> start;
    std::unique_ptr<VirtualPad> pad;
};

TEST_F(PadInTheMenu, TheDPadMovesTheFocusAPressesItAndBGoesBackOneScreen) {
    EXPECT_EQ(Focused(), "") << "no ring before the pad is used";
    pad->Tap(game(), PadButton::DPadRight);
    const std::string first = Focused();
    EXPECT_FALSE(first.empty()) << "the first press shows the focus";
    ASSERT_TRUE(FocusBy(PadButton::DPadRight, "Settings"));
    // The arrows' rule: the nearest control that lies that way, and put when none does.
    pad->Tap(game(), PadButton::DPadRight);
    EXPECT_EQ(Focused(), "Settings");
    pad->Tap(game(), PadButton::DPadLeft);
    EXPECT_EQ(Focused(), "Start");
    pad->Tap(game(), PadButton::DPadLeft);
    EXPECT_EQ(Focused(), "Worlds");
    pad->Tap(game(), PadButton::DPadRight);
    pad->Tap(game(), PadButton::DPadRight);
    ASSERT_EQ(Focused(), "Settings");
    pad->Tap(game(), PadButton::A);
    SettingsScreen* settings = SettingsScreen::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isShown()) << "A pressed the focused button";
    ASSERT_TRUE(start->WaitForInput(*settings));

    pad->Tap(game(), PadButton::B);
    game().Step(30);
    EXPECT_FALSE(settings->isShown()) << "B went back";
    ASSERT_NE(GamePlayScreen::Instance(), nullptr);
    EXPECT_TRUE(GamePlayScreen::Instance()->IsAtMenu()) << "one screen only: the menu stays";
}

TEST_F(PadInTheMenu, AStickFlickMovesTheFocusAndAOnStartStartsTheRun) {
    pad->Tilt(PadStick::Left, {1.0f, 0.0f});
    Step();
    const std::string once = Focused();
    EXPECT_FALSE(once.empty());
    Step(10);
    EXPECT_EQ(Focused(), once) << "a held stick steps once";
    pad->Tilt(PadStick::Left, {0.0f, 0.0f});
    Step();
    // Flicks the other way until Start holds the focus, then presses it.
    for (int i = 0; i < 16 && Focused() != "Start"; ++i) {
        pad->Tilt(PadStick::Left, {-1.0f, 0.0f});
        Step();
        pad->Tilt(PadStick::Left, {0.0f, 0.0f});
        Step();
    }
    ASSERT_EQ(Focused(), "Start");
    pad->Tap(game(), PadButton::A);
    EXPECT_TRUE(game().StepUntil([] { return PauseScreen::RunIsOn(); }, 60)) << "the run started";
}

TEST_F(PadInTheMenu, APressRumblesThePadOnlyWhileVibrationIsOn) {
    ASSERT_TRUE(FocusBy(PadButton::DPadLeft, "Worlds"));
    pad->Tap(game(), PadButton::A);
    WorldSelectionScreen* worlds = WorldSelectionScreen::Instance();
    ASSERT_NE(worlds, nullptr);
    ASSERT_TRUE(worlds->isShown());
    EXPECT_GE(pad->rumbles(), 1) << "the button's tick";
    ASSERT_TRUE(start->WaitForInput(*worlds));
    pad->Tap(game(), PadButton::B);
    game().Step(30);
    ASSERT_FALSE(worlds->isShown());

    GlobalClass::VibrationLevel = 0;
    const int rumbles = pad->rumbles();
    ASSERT_TRUE(FocusBy(PadButton::DPadLeft, "Worlds"));
    pad->Tap(game(), PadButton::A);
    ASSERT_TRUE(worlds->isShown());
    EXPECT_EQ(pad->rumbles(), rumbles) << "vibration off";
}

}  // namespace
}  // namespace brakmoor
