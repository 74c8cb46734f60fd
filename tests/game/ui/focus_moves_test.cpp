// The arrows on the shipped screens, as the window system sends them: each moves the
// focus to the nearest control that lies that way on screen, and leaves it where it is
// when nothing does. One table of screen, focused control, key and the control focused after.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "engine/platform/event_pump.h"
#include "game/core/game_play_manager.h"
#include "game/progress/local_data_manager.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/pause_screen.h"
#include "game/ui/settings_screen.h"
#include "tests/support/input_driver.h"
#include "tests/support/menu_start.h"
#include "tests/support/temp_data.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace brakmoor {
namespace {

// Checks where an arrow key takes the focus, row by row from one table. For each row the test
// opens the row's screen if it is not the one already open, puts the focus on the starting
// control, sends the key through SDL's event queue and compares the focused control with the
// expected one. The order of the table matters: Open runs only when the screen changes, and Pause
// is reached by leaving Settings and starting a level from the menu. A second test covers the
// first arrow, before the focus is shown.
enum class Screen { Menu, Settings, Pause };

// from and to are paths in the UI tree; a row where both are the same says that the key must leave
// the focus alone.
struct Move {
    Screen screen;
    const char* from;
    SDL_Keycode key;
    const char* to;  // the focus after the key
};

constexpr const char* kStart = "GamePlay/Content/StartGroup/Start";
constexpr const char* kWorlds = "GamePlay/Content/StartGroup/Worlds";
constexpr const char* kSettings = "GamePlay/Content/StartGroup/Settings";
constexpr const char* kMore = "GamePlay/Content/StartGroup/More";
constexpr const char* kHealth = "GamePlay/Content/StartGroup/Card1/Upgrade1";
constexpr const char* kGun = "GamePlay/Content/StartGroup/Card2/Upgrade2";
constexpr const char* kSword = "GamePlay/Content/StartGroup/Card3/Upgrade3";
constexpr const char* kCoin = "GamePlay/Content/StartGroup/Card4/Upgrade4";
constexpr const char* kSound = "Settings/Content/Box/Sound/Slider";
constexpr const char* kVibration = "Settings/Content/Box/Vibration/Slider";
constexpr const char* kAimAssist = "Settings/Content/Box/AimAssist/Slider";
constexpr const char* kBack = "Settings/Content/Box/Back";
constexpr const char* kResume = "Pause/Content/Box/Resume";
constexpr const char* kPauseSettings = "Pause/Content/Box/Settings";

// Grouped by screen: each screen opens once for its rows.
constexpr Move kMoves[] = {
    {Screen::Menu, kStart, SDLK_LEFT, kWorlds},
    {Screen::Menu, kStart, SDLK_RIGHT, kSettings},
    {Screen::Menu, kStart, SDLK_DOWN, kGun},  // the nearer of the two middle cards, left first
    {Screen::Menu, kStart, SDLK_UP, kMore},
    {Screen::Menu, kWorlds, SDLK_DOWN, kHealth},
    {Screen::Menu, kWorlds, SDLK_LEFT, kWorlds},  // nothing lies that way
    {Screen::Menu, kWorlds, SDLK_UP, kMore},
    {Screen::Menu, kSettings, SDLK_DOWN, kCoin},
    {Screen::Menu, kSettings, SDLK_UP, kSettings},  // MORE is far to the left, not above
    {Screen::Menu, kMore, SDLK_UP, kMore},          // no wrap to the bottom row
    {Screen::Menu, kMore, SDLK_DOWN, kWorlds},
    {Screen::Menu, kMore, SDLK_RIGHT, kStart},  // down and to the right, as nothing shares its row
    {Screen::Menu, kHealth, SDLK_RIGHT, kGun},
    {Screen::Menu, kGun, SDLK_RIGHT, kSword},
    {Screen::Menu, kSword, SDLK_LEFT, kGun},
    {Screen::Menu, kCoin, SDLK_RIGHT, kCoin},
    {Screen::Menu, kHealth, SDLK_LEFT, kHealth},
    {Screen::Menu, kHealth, SDLK_DOWN, kHealth},
    {Screen::Menu, kHealth, SDLK_UP, kWorlds},
    {Screen::Menu, kGun, SDLK_UP, kStart},
    {Screen::Settings, kSound, SDLK_DOWN, kVibration},
    {Screen::Settings, kVibration, SDLK_UP, kSound},
    {Screen::Settings, kSound, SDLK_UP, kSound},
    {Screen::Settings, kAimAssist, SDLK_DOWN, kBack},
    {Screen::Settings, kBack, SDLK_UP, kAimAssist},
    {Screen::Settings, kBack, SDLK_DOWN, kBack},
    {Screen::Settings, kBack, SDLK_LEFT, kBack},
    {Screen::Pause, kResume, SDLK_RIGHT, kPauseSettings},
    {Screen::Pause, kPauseSettings, SDLK_LEFT, kResume},
    {Screen::Pause, kResume, SDLK_LEFT, kResume},
    {Screen::Pause, kResume, SDLK_UP, kResume},
    {Screen::Pause, kPauseSettings, SDLK_DOWN, kPauseSettings},
};

// Names the screen in the failure trace, as in "menu: GamePlay/Content/StartGroup/Start key Left".
const char* NameOf(Screen screen) {
    switch (screen) {
        case Screen::Menu: return "menu";
        case Screen::Settings: return "settings";
        case Screen::Pause: return "pause";
    }
    return "?";
}

class FocusMoves : public testing::Test {
protected:
    void SetUp() override {
        // SDL's event queue must be up before Key pushes into it; SDL counts these calls, so the
        // quit in TearDown undoes just this one.
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        start = std::make_unique<MenuStart>(data.root() + "/prefs.db");
        ASSERT_TRUE(start->ReachMenu());
        GamePlayManager* flow = GamePlayManager::Instance();
        ASSERT_TRUE(game().StepUntil([&] { return flow->IsLevelReady(); }, 300));
        game().Step(110);  // the cover clears
    }
    void TearDown() override {
        // The game goes first, while the SDL events it was driven with are still up.
        start.reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    GameHarness& game() { return start->game(); }
    // Sends a press and then a release, each pumped and followed by a frame of its own, so the
    // game sees the key go down and up in separate frames. Only the type and the key code are
    // filled in; the zeroed rest of the event means no modifiers and no repeat.
    void Key(SDL_Keycode key) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.sym = key;
            SDL_PushEvent(&event);
            EventPump::Pump();
            game().Step();
        }
    }
    void Open(Screen screen) {
        switch (screen) {
            case Screen::Menu: {
                // Every upgrade affordable, so none is greyed out of reach.
                LocalDataManager::SetPlayerCredit(1000000);
                GamePlayScreen::Instance()->RefreshUpgradesData();
                game().Step(2);
                break;
            }
            case Screen::Settings: {
                SettingsScreen* settings = SettingsScreen::Instance();
                settings->InitScreen();
                ASSERT_TRUE(start->WaitForInput(*settings));
                break;
            }
            case Screen::Pause: {
                // The Settings rows come just before in the table and leave their screen open, so
                // it is closed first to let the tap reach Start. The back key then pauses the
                // level after 20 frames of play, under half a second.
                SettingsScreen::Instance()->ExitScreen();
                ASSERT_TRUE(start->TapUi(kStart));
                game().Step(20);
                PressBack(game());
                ASSERT_TRUE(PauseScreen::Instance()->isPaused());
                break;
            }
        }
    }
    // Gives null both for a path that finds nothing and for an object without a Selectable; the
    // table test stops on either.
    Selectable* Control(const char* path) {
        GameObject* object = start->Ui(path);
        return object ? object->GetComponent<Selectable>() : nullptr;
    }

    TempData data;
    std::unique_ptr<MenuStart> start;
};

TEST_F(FocusMoves, AnArrowGoesToTheNearestControlThatWayOrStaysPut) {
    // shown starts as Menu, so without this flag the first rows would skip Open and run without
    // the credit that keeps the upgrades in reach.
    bool opened = false;
    Screen shown = Screen::Menu;
    for (const Move& move : kMoves) {
        SCOPED_TRACE(std::string(NameOf(move.screen)) + ": " + move.from + " key " + SDL_GetKeyName(move.key));
        if (!opened || move.screen != shown) {
            Open(move.screen);
            opened = true;
            shown = move.screen;
        }
        Selectable* from = Control(move.from);
        Selectable* to = Control(move.to);
        ASSERT_TRUE(from && to);
        // The focus is set anew for each row, so a row that fails does not shift the start of the
        // next.
        UiSystem::Instance().SetFocus(from, true);
        Key(move.key);
        const Selectable* focused = UiSystem::Instance().focused();
        EXPECT_EQ(focused, to) << "focus went to " << (focused ? focused->gameObject()->name() : std::string("nothing"));
    }
}

TEST_F(FocusMoves, TheFirstArrowShowsTheFocusOnTheDefaultButton) {
    Open(Screen::Menu);
    ASSERT_FALSE(UiSystem::Instance().focusShown());
    // In the table above the same key takes a focused Start on to the second card; while no focus
    // is shown it goes no further than Start.
    Key(SDLK_DOWN);
    EXPECT_TRUE(UiSystem::Instance().focusShown());
    EXPECT_EQ(UiSystem::Instance().focused(), Control(kStart));
}

}  // namespace
}  // namespace brakmoor
