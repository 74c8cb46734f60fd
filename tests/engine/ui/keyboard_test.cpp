// Keys from SDL through the event pump to the UI: Space and Enter press the focused or
// the default button, digits press their buttons only when a tap could, Tab moves a
// focus that is drawn in reading order and the arrows move it on screen, Left and Right
// move a focused slider.

#include "engine/platform/app.h"
#include "engine/platform/event_pump.h"
#include "engine/ui/frame_time_readout.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_test_tree.h"
#include "tests/support/game_harness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brakmoor {
namespace {

using namespace ui_test;

class KeyboardUi : public testing::Test {
protected:
    void SetUp() override {
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        App::Global().SetScreenSize(540, 960);
        App::Global().SetFullscreen(false);
        canvas = MakeCanvas("Canvas");
        Transform* root = canvas->transform();
        start = Track(MakeButton("Start", root, {.position = {0, -500}, .size = {400, 150}}));
        start->SetDefault(true);
        upgrade1 = Track(MakeButton("Upgrade1", root, {.position = {-300, -750}, .size = {200, 120}}));
        upgrade1->SetShortcutDigit(1);
        upgrade2 = Track(MakeButton("Upgrade2", root, {.position = {0, -750}, .size = {200, 120}}));
        upgrade2->SetShortcutDigit(2);
        upgrade2->SetEnabled(false);  // greyed: the game switches the clickable part off
        settings = Track(MakeButton("Settings", root, {.position = {300, -750}, .size = {200, 120}}));
        RectTransform* track = MakeElement("Switch", root, {.position = {0, 300}, .size = {260, 130}});
        track->gameObject()->AddComponent<Image>();
        toggle = track->gameObject()->AddComponent<Slider>();
        toggle->SetWholeNumbers(true);
        toggle->SetRange(0, 1);
        game.Step(2);
    }
    void TearDown() override {
        App::Global().SetFullscreen(false);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    Button* Track(Button* button) {
        button->onClick().AddListener([this, button](const MessageArg&) { clicks.push_back(button->name()); });
        return button;
    }
    // Down in one frame, up in the next, as the window system sends them.
    void Key(SDL_Keycode key) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.sym = key;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&event);
            EventPump::Pump();
            game.Step();
        }
    }
    // A left button going down or up at a window point, then a frame.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
        EventPump::Pump();
        game.Step();
    }
    size_t RingCommands() {
        game.Step();
        return canvas->drawList().commands.size();
    }

    GameHarness game;
    Canvas* canvas = nullptr;
    Button* start = nullptr;
    Button* upgrade1 = nullptr;
    Button* upgrade2 = nullptr;
    Button* settings = nullptr;
    Slider* toggle = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(KeyboardUi, SpaceAndEnterPressTheDefaultButton) {
    Key(SDLK_SPACE);
    Key(SDLK_RETURN);
    Key(SDLK_KP_ENTER);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Start", "Start", "Start"}));
}

TEST_F(KeyboardUi, DigitsPressTheirButtonsAndAGreyedOneStaysUnpressed) {
    Key(SDLK_1);
    Key(SDLK_2);
    Key(SDLK_3);  // no button has it
    EXPECT_EQ(clicks, (std::vector<std::string>{"Upgrade1"}));
    upgrade2->SetEnabled(true);
    Key(SDLK_2);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Upgrade1", "Upgrade2"}));
    // The button component is enabled here, so this is a second way to block a press, and the list
    // stays at two.
    upgrade2->SetInteractable(false);
    Key(SDLK_2);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(KeyboardUi, ACoveringPopupTakesTheKeysFromWhatLiesUnderIt) {
    Image* cover = MakeImage("Cover", canvas->transform(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    Button* close = Track(MakeButton("Close", cover->transform(), {.position = {0, 0}, .size = {400, 150}}));
    // Start is a default button too, so Space has two candidates and must pick the one on the
    // popup.
    close->SetDefault(true);
    game.Step();
    Key(SDLK_1);
    Key(SDLK_SPACE);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Close"}));
}

TEST_F(KeyboardUi, TabShowsTheFocusOnTheDefaultThenMovesItAndSpacePressesIt) {
    const size_t plain = RingCommands();
    Key(SDLK_TAB);
    EXPECT_EQ(UiSystem::Instance().focused(), start);
    EXPECT_TRUE(UiSystem::Instance().focusShown());
    EXPECT_GT(RingCommands(), plain);  // the ring is drawn
    Key(SDLK_TAB);  // reading order: the upgrade row under Start, left first
    EXPECT_EQ(UiSystem::Instance().focused(), upgrade1);
    Key(SDLK_TAB);  // the greyed one is skipped
    EXPECT_EQ(UiSystem::Instance().focused(), settings);
    Key(SDLK_RETURN);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Settings"}));
    Key(SDLK_TAB);  // round to the top
    EXPECT_EQ(UiSystem::Instance().focused(), toggle);
}

TEST_F(KeyboardUi, ArrowsGoToTheNearestControlThatWayAndStayWhenNoneLiesThere) {
    UiSystem::Instance().SetFocus(settings, true);
    Key(SDLK_UP);  // Start, up and to the left, rather than nothing
    EXPECT_EQ(UiSystem::Instance().focused(), start);
    Key(SDLK_DOWN);  // the row below, left first at a tie; the greyed one is out of reach
    EXPECT_EQ(UiSystem::Instance().focused(), upgrade1);
    Key(SDLK_LEFT);
    EXPECT_EQ(UiSystem::Instance().focused(), upgrade1);
    Key(SDLK_DOWN);
    EXPECT_EQ(UiSystem::Instance().focused(), upgrade1);
    Key(SDLK_RIGHT);  // past the greyed one
    EXPECT_EQ(UiSystem::Instance().focused(), settings);
    UiSystem::Instance().SetFocus(start, true);
    Key(SDLK_UP);
    EXPECT_EQ(UiSystem::Instance().focused(), toggle);
    Key(SDLK_UP);
    EXPECT_EQ(UiSystem::Instance().focused(), toggle);
}

TEST_F(KeyboardUi, ABackdropThatIsNotNavigableTakesTapsButNeverTheFocus) {
    // A card low on a full-screen backdrop that closes it, as the pause card sits: the
    // backdrop's middle lies bare, where a tap reaches it.
    Button* backdrop = Track(MakeButton("Backdrop", canvas->transform(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}}));
    backdrop->SetNavigable(false);
    Button* resume = Track(MakeButton("Resume", backdrop->transform(), {.position = {0, -600}, .size = {400, 150}}));
    game.Step();
    Key(SDLK_TAB);
    EXPECT_EQ(UiSystem::Instance().focused(), resume);
    for (const SDL_Keycode key : {SDLK_TAB, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT}) {
        Key(key);
        EXPECT_EQ(UiSystem::Instance().focused(), resume) << SDL_GetKeyName(key);
    }
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 300);
    Mouse(SDL_MOUSEBUTTONUP, 270, 300);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Backdrop"}));
}

TEST_F(KeyboardUi, ATapHidesTheFocusRing) {
    Key(SDLK_TAB);
    const size_t withRing = RingCommands();
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    EXPECT_FALSE(UiSystem::Instance().focusShown());
    EXPECT_LT(RingCommands(), withRing);
}

TEST_F(KeyboardUi, AFocusedSwitchTogglesWithSpaceAndMovesWithTheArrows) {
    UiSystem::Instance().SetFocus(toggle, true);
    // Space goes to the focused switch; were it to reach the default button, the click list
    // checked at the end would hold Start.
    Key(SDLK_SPACE);
    EXPECT_EQ(toggle->value(), 1.0f);
    Key(SDLK_SPACE);
    EXPECT_EQ(toggle->value(), 0.0f);
    Key(SDLK_RIGHT);
    EXPECT_EQ(toggle->value(), 1.0f);
    Key(SDLK_LEFT);
    EXPECT_EQ(toggle->value(), 0.0f);
    EXPECT_TRUE(clicks.empty());
}

TEST(FrameTimeReadout, AveragesTheLastSecondOfShownFrames) {
    FrameTimeReadout readout;
    readout.Sample(0, 0);
    EXPECT_STREQ(readout.text(), "frame time: no frames shown yet");
    // 44 frames of 1/45 s and one of 0.05 s add up to 1.0278 s over 45 frames: 22.8 ms on average
    // and 43.8 frames a second, written as 44. Had the zero sample counted, 46 frames would
    // average 22.3 ms.
    for (int i = 0; i < 44; ++i) readout.Sample(1.0f / 45.0f, 0.004f);
    readout.Sample(0.05f, 0.004f);  // one slow frame shows as the worst
    EXPECT_STREQ(readout.text(), "22.8 ms avg  50.0 max  4.0 ms work  44 fps");
}

}  // namespace
}  // namespace brakmoor
