// Desktop comfort on the shipped game, driven by SDL events through the platform's event
// pump as the window system sends them: the pause on focus loss (and its opt-out), the
// pause on Escape, the keys on the menu, every settings row kept across a restart, and
// reduced motion taking out each motion it names.

#include "app/hot_keys.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/data/prefab_library.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/app.h"
#include "engine/platform/event_pump.h"
#include "engine/render/camera.h"
#include "engine/render/render_quality.h"
#include "engine/ui/frame_time_readout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/player/bullet_hit_win_ui.h"
#include "game/player/camera_manager.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/player_data.h"
#include "game/track/pools/bullet_hit_win_ui_pool.h"
#include "game/services/cross_promotion.h"
#include "game/ui/comfort_settings.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/gui_move.h"
#include "game/ui/pause_screen.h"
#include "game/ui/settings_screen.h"
#include "game/ui/world_selection_screen.h"
#include "tests/support/menu_start.h"
#include "tests/support/input_driver.h"
#include "tests/support/temp_data.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace brakmoor {
namespace {

using Option = ComfortSettings::Option;
// UI path of the Start button: StartRun taps it, and the ReducedMotion test reads its scale.
constexpr const char* kStart = "GamePlay/Content/StartGroup/Start";

// Fixture that brings the game to a menu ready for taps on a fresh store. Tests send keys and
// window changes through Key and Window, which both go by way of Pump, so the input takes the
// route of real SDL events. Touches go through Tap, Drag and TapUi instead.
class Comfort : public testing::Test {
protected:
    void SetUp() override {
        // Pump pushes onto SDL's event queue, so the events subsystem has to be up before a test
        // body runs. TearDown gives it back last, after the game is gone.
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        start = std::make_unique<MenuStart>(data.root() + "/prefs.db");
        ASSERT_TRUE(start->ReachMenu());
        HotKeys::Install();  // the window keys, as the app has them
        GamePlayManager* flow = GamePlayManager::Instance();
        // The menu can be reached before the level behind it is ready, so this waits for the level
        // too, for at most 300 frames. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(game().StepUntil([&] { return flow->IsLevelReady(); }, 300));
        game().Step(110);  // the cover clears
    }
    void TearDown() override {
        // The App is global and outlives the game built for one test. A pause or fullscreen left
        // on would leak into the next test, so both are undone here, the pause while the game it
        // stopped still exists.
        if (App::Global().paused()) App::Global().RaisePause(false);
        App::Global().SetFullscreen(false);
        start.reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    GameHarness& game() { return start->game(); }
    // Puts one event on SDL's queue, lets the platform pump drain it and runs one frame so that
    // its effects can be checked on return. The copy is there because SDL_PushEvent takes a
    // non-const pointer.
    void Pump(const SDL_Event& event) {
        SDL_Event copy = event;
        SDL_PushEvent(&copy);
        EventPump::Pump();
        game().Step();
    }
    // Sends a window event of the given SDL_WINDOWEVENT_* kind. SDL keeps the kind in a field of
    // its own beside the event type, so both must be set.
    void Window(Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        Pump(event);
    }
    // A full press: key down and key up go through as two events with a frame after each, so one
    // call moves the game on by two frames. Modifiers and the repeat flag stay zero, which makes
    // it a plain first press.
    void Key(SDL_Keycode key) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.sym = key;
            Pump(event);
        }
    }
    // The worlds screen with the purchase dialog of the second world open.
    void OpenCanyonDialog(int64_t credit) {
        // The credit decides which dialog the test gets: with 10 it offers Okay, with 3000 it
        // offers Yes and No. It is set before the screen opens.
        LocalDataManager::SetPlayerCredit(credit);
        WorldSelectionScreen* worlds = WorldSelectionScreen::Instance();
        worlds->InitScreen(std::string("Menu"));
        // A failed ASSERT in a helper like this one or StartRun returns from the helper alone; the
        // test that called it carries on with its next line.
        ASSERT_TRUE(start->WaitForInput(*worlds));
        // Drags 300 pixels to the left to bring the second world's card within reach, then gives
        // the strip 60 frames before tapping it.
        Drag(game(), {420, 480}, {120, 480}, 6);
        game().Step(60);
        ASSERT_TRUE(start->TapUi("WorldSelection/Content/Strip/Canyon"));
        game().Step(2);
    }
    // Needs the menu in front with Start free to be tapped. On return the run is on and at least
    // 20 frames old, and the camera is still moving, which the pause tests rely on when they
    // compare positions.
    void StartRun() {
        ASSERT_TRUE(start->TapUi(kStart));
        game().Step(20);
        ASSERT_TRUE(PauseScreen::RunIsOn());
    }
    // What moves while a run is on: the clock, physics steps, the camera on its way up.
    struct Still {
        double time;
        int64_t steps;
        Vector3 camera;
    };
    // Takes the values by copy, so an earlier snapshot stays as it was while the game moves on.
    // Without a main camera the position reads as zero, and two such snapshots would compare
    // equal.
    Still Now() {
        const Camera* camera = CameraManager::MainCamera();
        return {Time::timeAsDouble(), game().engine().time().fixedStepCount,
                camera ? camera->transform()->position() : Vector3(0.0f)};
    }

    // Declared before start so that it is destroyed after it: the game keeps its store in this
    // directory. The restart test also opens the same file again through it.
    TempData data;
    std::unique_ptr<MenuStart> start;
};

TEST_F(Comfort, LosingFocusPausesARunUntilATapOrKeyAfterTheFocusReturns) {
    StartRun();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    PauseScreen* pause = PauseScreen::Instance();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->isPaused());
    EXPECT_TRUE(pause->isShown());
    EXPECT_TRUE(game().engine().paused());
    // Taken after the event's own frame, when the pause already holds. The 45 frames that follow
    // would be a full second of game time in a running game, so the comparisons are exact: not
    // even one physics step may slip through.
    const Still before = Now();
    game().Step(45);
    const Still after = Now();
    EXPECT_EQ(after.time, before.time);
    EXPECT_EQ(after.steps, before.steps);
    EXPECT_EQ(after.camera, before.camera);
    EXPECT_TRUE(AudioSystem::Instance().mixer().held());

    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    game().Step(10);
    EXPECT_TRUE(pause->isPaused()) << "the overlay stays until a tap or a key";
    EXPECT_EQ(Now().time, before.time);
    // An ordinary key with no binding of its own on the card, standing for any key. Its release is
    // pumped as well, and must not bring the pause back.
    Key(SDLK_a);
    EXPECT_FALSE(pause->isPaused());
    EXPECT_FALSE(pause->isShown());
    game().Step(10);
    EXPECT_GT(Now().time, before.time);
    EXPECT_NE(Now().camera, before.camera) << "the run goes on";
    EXPECT_FALSE(AudioSystem::Instance().mixer().held());
}

TEST_F(Comfort, WithTheOptOutTheRunGoesOnWithoutFocus) {
    // Set before the run starts, so the choice is in force when the focus goes. Clock and physics
    // steps are then both expected to move on, the reverse of the test above.
    ComfortSettings::Instance()->Set(Option::PauseOnFocusLoss, 0);
    StartRun();
    const Still before = Now();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    game().Step(20);
    EXPECT_FALSE(PauseScreen::Instance()->isPaused());
    EXPECT_FALSE(game().engine().paused());
    EXPECT_GT(Now().time, before.time);
    EXPECT_GT(Now().steps, before.steps);
}

TEST_F(Comfort, TheMenuDoesNotPauseSinceNothingRuns) {
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    game().Step(2);
    EXPECT_FALSE(PauseScreen::Instance()->isPaused());
}

TEST_F(Comfort, EscapePausesARunAndATapGoesOn) {
    StartRun();
    Key(SDLK_ESCAPE);
    PauseScreen* pause = PauseScreen::Instance();
    EXPECT_TRUE(pause->isPaused());
    const Still before = Now();
    game().Step(5);
    EXPECT_EQ(Now().time, before.time);
    // A point outside the card. The next test taps the card's title to show that a tap there does
    // not resume.
    Tap(game(), {100, 800});
    EXPECT_FALSE(pause->isPaused());
    game().Step(3);
    EXPECT_GT(Now().time, before.time);
}

// The card takes its own taps and the keys that move and press on it; the back key, a
// tap outside it and any other key resume. Settings open over it while the game stands
// still, take taps at once, and the back key closes them alone.
TEST_F(Comfort, ThePauseCardOffersResumeAndSettings) {
    StartRun();
    Key(SDLK_ESCAPE);
    PauseScreen* pause = PauseScreen::Instance();
    ASSERT_TRUE(pause->isPaused());
    Tap(game(), start->PointIn("Pause/Content/Box/Title"));
    EXPECT_TRUE(pause->isPaused()) << "a tap on the card is not outside it";
    Key(SDLK_TAB);
    Key(SDLK_TAB);
    Key(SDLK_DOWN);
    EXPECT_TRUE(pause->isPaused()) << "moving the focus does not resume";
    ASSERT_NE(UiSystem::Instance().focused(), nullptr);
    // The focus is put on Settings directly, so that Enter does not depend on where the Tabs and
    // Down above left it.
    UiSystem::Instance().SetFocus(start->Ui("Pause/Content/Box/Settings")->GetComponent<Button>(), true);
    Key(SDLK_RETURN);
    SettingsScreen* settings = SettingsScreen::Instance();
    ASSERT_TRUE(settings->isShown()) << "Enter pressed Settings";
    EXPECT_TRUE(pause->isPaused());
    EXPECT_TRUE(game().engine().paused());
    const int vibration = GlobalClass::VibrationLevel;
    Tap(game(), start->PointIn("Settings/Content/Box/Vibration/Slider"));
    EXPECT_NE(GlobalClass::VibrationLevel, vibration) << "the settings take a tap while the game stands still";
    // The same key resumes a run when the card is in front. Here the settings lie over it, so the
    // key must not reach the card.
    Key(SDLK_a);
    EXPECT_TRUE(pause->isPaused()) << "keys are the settings' while they show";
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(settings->isShown()) << "the back key closes the settings alone";
    EXPECT_TRUE(pause->isPaused());
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(pause->isPaused()) << "and then the card";
    // Pauses afresh to get a newly opened card. The focus was last put on Settings, so Space
    // resuming shows that the card opens with Resume as its default again.
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(pause->isPaused());
    Key(SDLK_SPACE);
    EXPECT_FALSE(pause->isPaused()) << "Space presses Resume, the default";
}

// One press closes one thing: the topmost dialog or screen, and a run pauses only when
// nothing else is showing.
TEST_F(Comfort, EscapeClosesOnlyTheTopmostDialog) {
    OpenCanyonDialog(10);
    WorldSelectionScreen* worlds = WorldSelectionScreen::Instance();
    ASSERT_TRUE(start->Ui("WorldSelection/Content/Dialog/Box/Okay/OkayGo")) << "too poor: the dialog offers Okay";
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(start->Ui("WorldSelection/Content/Dialog")) << "the dialog is closed";
    EXPECT_TRUE(worlds->isShown()) << "and the worlds screen under it is not";
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(worlds->isShown());

    StartRun();
    CrossPromotion* promo = CrossPromotion::instance();
    ASSERT_NE(promo, nullptr);
    // Opened over a live run, where Escape has two possible meanings: close the panel or pause.
    // The first press may do just the first of them, the second press the other.
    promo->ShowCrossPromo();
    game().Step();
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(promo->isShown()) << "the promotion panel closes";
    EXPECT_FALSE(PauseScreen::Instance()->isPaused()) << "and the run does not pause with it";
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(PauseScreen::Instance()->isPaused()) << "with nothing open, the back key pauses";
}

TEST_F(Comfort, SpacePressesStartAndDigitsBuyOnlyWhatIsAffordable) {
    GamePlayScreen* screen = GamePlayScreen::Instance();
    // A reference to the live record, so the checks below see purchases as they happen. The
    // starting level is copied out separately for comparison.
    PlayerData& record = *LocalDataManager::GetPlayerData();
    LocalDataManager::SetPlayerCredit(0);
    // The credit is changed behind the screen's back, so the upgrade buttons have to be refreshed
    // before a digit key is judged by the new amount.
    screen->RefreshUpgradesData();
    game().Step(2);
    const int32_t level = record.upgradeValues[0];
    Key(SDLK_1);
    EXPECT_EQ(record.upgradeValues[0], level) << "a greyed upgrade stays unbought";
    LocalDataManager::SetPlayerCredit(1000000);
    screen->RefreshUpgradesData();
    game().Step(2);
    Key(SDLK_1);
    EXPECT_EQ(record.upgradeValues[0], level + 1);
    Key(SDLK_4);
    // Digit keys count from 1 and the values from 0, so key 4 buys index 3. This is an absolute
    // value and depends on the level a new store starts with, unlike the check on key 1.
    EXPECT_EQ(record.upgradeValues[3], 2);
    Key(SDLK_SPACE);
    game().Step(5);
    EXPECT_TRUE(screen->IsRunning()) << "Space pressed the default button, Start";
}

TEST_F(Comfort, EnterPressesCollectOnThePopupAndYesInTheWorldDialog) {
    StartRun();
    start->data().SetLevel(1);
    // Opens the popup directly instead of playing the level to its end.
    GamePlayManager::Instance()->ShowLevelOverPopup();
    game().Step(2);
    ASSERT_TRUE(start->Ui("GamePlay/Content/LevelOver"));
    Key(SDLK_RETURN);
    EXPECT_FALSE(start->Ui("GamePlay/Content/LevelOver")) << "Enter pressed the default, Collect";
}

TEST_F(Comfort, EnterSaysYesToBuyingAWorld) {
    OpenCanyonDialog(3000);
    ASSERT_TRUE(start->Ui("WorldSelection/Content/Dialog/Box/YesNo/Yes"));
    Key(SDLK_RETURN);
    game().Step(2);
    EXPECT_LT(LocalDataManager::PlayerCredit(), 3000) << "Enter pressed Yes";
}

// One settings row: path is the row's own part of the UI path, put between the box's path and
// "/Slider".
struct Row {
    const char* path;
    Option option;
    int tapped;  // the value after a tap on the far side from the default
};

TEST_F(Comfort, EverySettingsRowTakesATapIsSavedAndComesBackAfterARestart) {
    const Row rows[] = {
        {"PauseOnFocusLoss", Option::PauseOnFocusLoss, 0}, {"ReducedMotion", Option::ReducedMotion, 1},
        {"FrameTime", Option::FrameTime, 1},               {"Vsync", Option::Vsync, 0},
        {"Fullscreen", Option::Fullscreen, 1},             {"Shadows", Option::Shadows, 0},
        {"Particles", Option::FullParticles, 0},           {"RenderScale", Option::RenderScale, 2},
        {"AimAssist", Option::AimAssist, 1},
    };
    SettingsScreen* settings = SettingsScreen::Instance();
    settings->InitScreen();
    ASSERT_TRUE(start->WaitForInput(*settings));
    for (const Row& row : rows) {
        const std::string path = std::string("Settings/Content/Box/") + row.path + "/Slider";
        // Picks the end of the slider that leads away from the default. A row tapped to 1 from a
        // default of 0 is touched at 0.95 of its width; one tapped to 0 from a default of 1 is
        // touched at 0.05.
        const float side = row.tapped > ComfortSettings::Default(row.option) ? 0.95f : 0.05f;
        Tap(game(), start->PointIn(path, side));
        EXPECT_EQ(ComfortSettings::Instance()->Get(row.option), row.tapped) << row.path;
        // The fallback of -1 is no option's value, so a row that was never saved cannot pass for
        // one saved as 0.
        EXPECT_EQ(start->store().GetInt(ComfortSettings::Key(row.option), -1), row.tapped) << row.path;
    }
    // Applied at once.
    EXPECT_FALSE(App::Global().vsync());
    EXPECT_TRUE(App::Global().fullscreen());
    EXPECT_TRUE(FrameTimeReadout::Instance().shown());
    EXPECT_FALSE(RenderQuality::Instance().shadows);
    // Two of these flags run opposite to their option: FullParticles at 0 means halfParticles is
    // true, and ReducedMotion at 1 means tweenEnabled is false. RenderScale holds a step, not a
    // factor: step 2 is a scale of 0.5.
    EXPECT_TRUE(RenderQuality::Instance().halfParticles);
    EXPECT_EQ(RenderQuality::Instance().renderScale, 0.5f);
    EXPECT_FALSE(GuiMove::tweenEnabled);

    // A restart of the process: a new store object on the same file, a new engine.
    App::Global().SetVsync(true);
    // These globals survive the restart below, so they are first turned to the opposite of what
    // was saved. The checks afterwards can then pass only if the new game applies the stored
    // choices.
    App::Global().SetFullscreen(false);
    GuiMove::tweenEnabled = true;
    // The old game has to go first. Assigning the new one straight away would build it while the
    // old one still held the same store file.
    start.reset();
    start = std::make_unique<MenuStart>(data.root() + "/prefs.db");
    game().Step(2);
    for (const Row& row : rows) EXPECT_EQ(ComfortSettings::Instance()->Get(row.option), row.tapped) << row.path;
    EXPECT_FALSE(App::Global().vsync());
    EXPECT_TRUE(App::Global().fullscreen());
    EXPECT_EQ(RenderQuality::Instance().renderScale, 0.5f);
    EXPECT_FALSE(GuiMove::tweenEnabled);
    // The game's own keys are untouched by any of it.
    for (const Row& row : rows) EXPECT_EQ(ComfortSettings::Key(row.option).find(".comfort."), App::Global().identifier().size());
}

TEST_F(Comfort, ASettingsRowWorksFromTheKeyboard) {
    SettingsScreen* settings = SettingsScreen::Instance();
    settings->InitScreen();
    ASSERT_TRUE(start->WaitForInput(*settings));
    // Tab shows the focus on the first row; Down walks the rows in reading order.
    Key(SDLK_TAB);
    ASSERT_NE(UiSystem::Instance().focused(), nullptr);
    const Slider* reduced = settings->reducedMotionSlider.Get();
    // At most 12 presses, so a focus that never reaches the row ends in the failed ASSERT below
    // instead of an endless loop.
    for (int i = 0; i < 12 && UiSystem::Instance().focused() != reduced; ++i) Key(SDLK_DOWN);
    ASSERT_EQ(UiSystem::Instance().focused(), reduced);
    // Space flips the switch from 0 to 1, and Left then moves it down to 0 again.
    Key(SDLK_SPACE);
    EXPECT_EQ(ComfortSettings::Instance()->Get(Option::ReducedMotion), 1);
    Key(SDLK_LEFT);
    EXPECT_EQ(ComfortSettings::Instance()->Get(Option::ReducedMotion), 0);
    // F11 flips fullscreen and the saved choice and the row follow.
    Key(SDLK_F11);
    game().Step(2);
    EXPECT_EQ(ComfortSettings::Instance()->Get(Option::Fullscreen), 1);
    EXPECT_EQ(settings->fullscreenSlider->value(), 1.0f);
    EXPECT_EQ(start->store().GetInt(ComfortSettings::Key(Option::Fullscreen), 0), 1);
}

TEST_F(Comfort, NoOptionChangesTheGameSpeed) {
    ComfortSettings* comfort = ComfortSettings::Instance();
    StartRun();
    const double before = Time::timeAsDouble();
    const int64_t frames = Time::frameCount();
    for (const Option option : {Option::ReducedMotion, Option::FrameTime, Option::Vsync, Option::Fullscreen,
                                Option::Shadows, Option::FullParticles, Option::RenderScale}) {
        // Moves each listed option to its other end: one at 0 goes to its maximum, and one above 0
        // goes to 0.
        comfort->Set(option, comfort->Get(option) == 0 ? ComfortSettings::Max(option) : 0);
    }
    game().Step(45);
    EXPECT_EQ(Time::frameCount() - frames, 45);
    // Each frame adds 1/45 of a second, so 45 of them make 1.0. The small tolerance is for
    // rounding in the sum.
    EXPECT_NEAR(Time::timeAsDouble() - before, 1.0, 1e-6) << "45 frames are one second of game time";
    EXPECT_EQ(App::Global().targetFrameRate(), 45);
}

// Runs the Comfort fixture with a bool parameter, so the same body checks that the motion is there
// when the option is off and gone when it is on.
class ReducedMotion : public Comfort, public testing::WithParamInterface<bool> {};

TEST_P(ReducedMotion, TakesOutEveryMotionItNames) {
    const bool reduced = GetParam();
    ComfortSettings::Instance()->Set(Option::ReducedMotion, reduced ? 1 : 0);

    // The Start button's pulse (ObjectRandomShake, every 90 frames).
    Transform* startButton = start->Ui(kStart)->transform();
    float smallest = 1.0f;
    // 100 frames are longer than the 90 between pulses, so at least one falls inside. The scale is
    // sampled after every frame and the smallest kept, because the button is back at full size
    // soon after.
    for (int i = 0; i < 100; ++i) {
        game().Step(1);
        smallest = std::min(smallest, startButton->localScale().x);
    }
    if (reduced) EXPECT_EQ(smallest, 1.0f);
    else EXPECT_LT(smallest, 0.95f);

    // The settings box glides in, or is there at once.
    SettingsScreen* settings = SettingsScreen::Instance();
    settings->InitScreen();
    game().Step(1);
    auto* box = start->Ui("Settings/Content/Box")->GetComponent<GuiMove>();
    EXPECT_EQ(box->isMoving(), !reduced);
    // Waits out the glide when there is one, then goes back to the menu, where Start is tapped at
    // the end.
    ASSERT_TRUE(start->WaitForInput(*settings));
    ASSERT_TRUE(start->TapUi("Settings/Content/Box/Back"));

    // A hit number rises, or stays where it shows.
    if (!BulletHitWinUIPool::instance()) {
        std::vector<std::string> errors;
        GameObject* pool = SceneManager::Instance().prefabs().Get("player/hit_numbers", errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        Instantiate(*pool);
        // Gives the new pool a frame to come up before it is asked for below.
        game().Step(1);
    }
    BulletHitWinUIPool* numbers = BulletHitWinUIPool::instance();
    ASSERT_NE(numbers, nullptr);
    BulletHitWinUI* number = numbers->GetInstance(Vector3(0.0f));
    // Eight units straight ahead of the camera, so that the hit point lies in view.
    const Vector3 hit = CameraManager::MainCamera()->transform()->position() + CameraManager::MainCamera()->transform()->forward() * 8.0f;
    number->Init("25", hit, false);
    game().Step(1);
    Transform* label = number->transform()->GetChild(0);
    const float firstY = label->localPosition().y;
    // After 8 more frames a rising label must be over 5 units higher, while a still one may differ
    // by 0.01 at most. With the 10 frames further down, 19 have passed since Init, and the number
    // must be hidden in both cases.
    game().Step(8);
    if (reduced) EXPECT_NEAR(label->localPosition().y, firstY, 0.01f);
    else EXPECT_GT(label->localPosition().y, firstY + 5.0f);
    game().Step(10);
    EXPECT_FALSE(number->isVisible) << "shown for its frames either way";

    // The camera flies to the helicopter, or cuts there.
    ASSERT_TRUE(start->TapUi(kStart));
    // Three frames are too few for the flight to finish, so the camera is riding by now only if it
    // cut straight there.
    game().Step(3);
    EXPECT_EQ(CameraManager::Instance()->isRiding(), reduced);
}

// testing::Bool() gives false and then true, and the lambda turns them into the name endings Off
// and On.
INSTANTIATE_TEST_SUITE_P(Switch, ReducedMotion, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "On" : "Off"; });

}  // namespace
}  // namespace brakmoor
