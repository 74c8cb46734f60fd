// SDL event sequences, frame by frame, through the platform's event pump into touches
// and the primary pointer.

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/platform/app.h"
#include "engine/platform/event_pump.h"
#include "tests/support/game_harness.h"

#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brakmoor {
namespace {

// Builds SDL events by hand, sends them through SDL's own queue and EventPump, steps the game and
// compares what Input then reports. The touch tests turn the whole input state of a frame into one
// string with Describe(), so a wrong id, phase, position or button flag fails the same comparison.
// Events have to be pumped before the step that should show them. The sequences run on a screen of
// this size with no window, the letterbox test passes an explicit mapping to the pump, and the key
// tests check flags instead of strings.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A which of 0 stands for a real mouse here. EmulatedMouseDown overwrites that field afterwards,
// and it is the only difference between a click that counts and one that must be ignored.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    event.button.which = 0;
    return event;
}
SDL_Event MouseDown(int x, int y) { return MouseButton(SDL_MOUSEBUTTONDOWN, x, y); }
SDL_Event MouseUp(int x, int y) { return MouseButton(SDL_MOUSEBUTTONUP, x, y); }
SDL_Event MouseMove(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}
// x and y are fractions of the window, not pixels. On the 540x960 screen, (0.5, 0.25) becomes x =
// 0.5 * 540 = 270 and y = 960 - 0.25 * 960 = 720. All fingers share one touchId, so only fingerId
// tells them apart.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 7;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}
SDL_Event FingerDown(SDL_FingerID id, float x, float y) { return Finger(SDL_FINGERDOWN, id, x, y); }
SDL_Event FingerMove(SDL_FingerID id, float x, float y) { return Finger(SDL_FINGERMOTION, id, x, y); }
SDL_Event FingerUp(SDL_FingerID id, float x, float y) { return Finger(SDL_FINGERUP, id, x, y); }
// SDL's own copy of a touch as a mouse event: must not become a second pointer.
SDL_Event EmulatedMouseDown(int x, int y) {
    SDL_Event event = MouseDown(x, y);
    event.button.which = SDL_TOUCH_MOUSEID;
    return event;
}
// A nonzero repeat marks the auto-repeat of a key already held, which must not count as a new
// press.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

// "finger:Phase(x,y)" for each touch, then the primary pointer's button-0 flags and position.
std::string Describe() {
    // Touches are listed in table order, which need not be id order. Whole coordinates print
    // without decimals, so the cases use fractions that land on whole pixels, such as 0.9 * 540 =
    // 486; a slightly different position would print other digits and fail the comparison.
    std::string text;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        text += fmt::format("{}:{}({},{}) ", touch.fingerId, TouchPhaseName(touch.phase), touch.position.x,
                            touch.position.y);
    }
    const Vector3 mouse = Input::mousePosition();
    text += fmt::format("mouse{}{}{}@{},{}", Input::GetMouseButton(0) ? " held" : "",
                        Input::GetMouseButtonDown(0) ? " down" : "", Input::GetMouseButtonUp(0) ? " up" : "", mouse.x,
                        mouse.y);
    return text;
}

// Real SDL events through the real pump, as the display's loop runs it (no window: the
// game screen is App's screen size).
class PumpedEvents {
public:
    PumpedEvents() {
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        // SDL's queue is shared by the whole process, so events left from before would otherwise
        // show up in the first frame of this test.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    ~PumpedEvents() {
        // App::Global() outlives the test, so a pause still in force at the end would carry over
        // into the next one.
        if (App::Global().paused()) App::Global().RaisePause(false);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    void Pump(const std::vector<SDL_Event>& events) {
        // Copied because SDL_PushEvent takes a non-const pointer. SDL stores its own copy, so the
        // loop variable may go away before the pump runs.
        for (SDL_Event event : events) SDL_PushEvent(&event);
        EventPump::Pump();
    }
};

// Everything in events arrives before a single step, and expected is the Describe() text after it.
// An empty list is a frame without input, which is how Stationary touches and the removal of Ended
// ones are reached.
struct Frame {
    std::vector<SDL_Event> events;
    std::string expected;
};

struct Sequence {
    const char* name;
    std::vector<Frame> frames;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Sequence. It makes failures show the case's name instead of raw bytes.
void PrintTo(const Sequence& sequence, std::ostream* out) { *out << sequence.name; }

class SdlTouchPhases : public testing::TestWithParam<Sequence> {};

// The sequences pin these rules. A finger takes the lowest free id and keeps it: with 1 still
// held, the next finger gets 0 but is listed after it. The primary pointer does not pass to
// another finger when its own lifts; it is taken again only by a press that comes when no finger
// is held. A press and release in one frame are spread over two, and a click in the frame of a
// release waits for the next. Several moves in one frame show only the last position.
TEST_P(SdlTouchPhases, GiveTheseTouchesFrameByFrame) {
    GameHarness game;
    PumpedEvents pump;
    App::Global().SetScreenSize(kWidth, kHeight);
    // Called for its effect alone, so that the input system exists before the first events are
    // pumped.
    InputSystem::Instance();
    int index = 0;
    for (const Frame& frame : GetParam().frames) {
        pump.Pump(frame.events);
        game.Step();
        EXPECT_EQ(Describe(), frame.expected) << "frame " << index;
        ++index;
    }
}

// Touch y counts from the top in SDL (0..1); pixels count from the bottom.
INSTANTIATE_TEST_SUITE_P(
    Input, SdlTouchPhases,
    testing::Values(
        Sequence{"OneFingerBeganMovedStationaryEnded",
                 {{{FingerDown(11, 0.5f, 0.25f)}, "0:Began(270,720) mouse held down@270,720"},
                  {{FingerMove(11, 0.5f, 0.5f)}, "0:Moved(270,480) mouse held@270,480"},
                  {{}, "0:Stationary(270,480) mouse held@270,480"},
                  {{FingerUp(11, 0.5f, 0.5f)}, "0:Ended(270,480) mouse up@270,480"},
                  {{}, "mouse@270,480"}}},
        Sequence{"MouseIsFingerZero",
                 {{{MouseMove(10, 20)}, "mouse@10,940"},
                  {{MouseDown(100, 160)}, "0:Began(100,800) mouse held down@100,800"},
                  {{MouseMove(110, 160), MouseMove(120, 160)}, "0:Moved(120,800) mouse held@120,800"},
                  {{MouseUp(120, 160)}, "0:Ended(120,800) mouse up@120,800"},
                  {{MouseMove(5, 960)}, "mouse@5,0"}}},
        Sequence{"TwoFingersKeepTheirIdsAndTheFirstStaysPrimary",
                 {{{FingerDown(11, 0.1f, 0.5f)}, "0:Began(54,480) mouse held down@54,480"},
                  {{FingerDown(12, 0.9f, 0.5f)}, "0:Stationary(54,480) 1:Began(486,480) mouse held@54,480"},
                  {{FingerMove(12, 0.8f, 0.5f)}, "0:Stationary(54,480) 1:Moved(432,480) mouse held@54,480"},
                  {{FingerUp(11, 0.1f, 0.5f)}, "0:Ended(54,480) 1:Stationary(432,480) mouse up@54,480"},
                  {{FingerMove(12, 0.5f, 0.5f)}, "1:Moved(270,480) mouse@54,480"},
                  {{FingerDown(13, 0.2f, 0.5f)}, "1:Stationary(270,480) 0:Began(108,480) mouse@54,480"},
                  {{FingerUp(12, 0.5f, 0.5f), FingerUp(13, 0.2f, 0.5f)},
                   "1:Ended(270,480) 0:Ended(108,480) mouse@54,480"},
                  {{FingerDown(14, 0.5f, 0.0f)}, "0:Began(270,960) mouse held down@270,960"}}},
        Sequence{"TapWithinOneFrameStillBeginsThenEnds",
                 {{{FingerDown(11, 0.5f, 0.5f), FingerUp(11, 0.5f, 0.5f)}, "0:Began(270,480) mouse held down@270,480"},
                  {{}, "0:Ended(270,480) mouse up@270,480"},
                  {{}, "mouse@270,480"}}},
        Sequence{"SecondClickInTheFrameOfARelease",
                 {{{MouseDown(10, 10)}, "0:Began(10,950) mouse held down@10,950"},
                  {{MouseUp(10, 10), MouseDown(20, 20)}, "0:Ended(10,950) mouse up@10,950"},
                  {{}, "0:Began(20,940) mouse held down@20,940"}}},
        Sequence{"SdlMouseCopiesOfTouchesAreIgnored",
                 {{{FingerDown(11, 0.5f, 0.5f), EmulatedMouseDown(270, 480)}, "0:Began(270,480) mouse held down@270,480"},
                  {{FingerUp(11, 0.5f, 0.5f)}, "0:Ended(270,480) mouse up@270,480"}}},
        Sequence{"FocusLossCancelsHeldFingers",
                 {{{FingerDown(11, 0.5f, 0.5f)}, "0:Began(270,480) mouse held down@270,480"},
                  {{[] {
                       // Built in place by a lambda, as this is the only window event in the
                       // table. The held finger must end as Canceled at its last position, and the
                       // primary button must read as released in the same frame.
                       SDL_Event event{};
                       event.type = SDL_WINDOWEVENT;
                       event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                       return event;
                   }()},
                   "0:Canceled(270,480) mouse up@270,480"},
                  {{}, "mouse@270,480"}}},
        Sequence{"RightButtonIsNoFinger",
                 {{{MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)}, "mouse@0,0"}}}),
    [](const testing::TestParamInfo<Sequence>& param) { return std::string(param.param.name); });

// A 1080x960 window showing the 540x960 screen between bars: window point 270 + 270 is
// the screen's middle column; a HiDPI drawable of twice the points changes nothing.
TEST(SdlLetterbox, WindowPointsLandOnTheGameScreen) {
    // The mouse at window point (540, 240) is 540 - 270 = 270 from the left edge of the shown area
    // and 960 - 240 = 720 from the bottom. The finger at 0.375 of the window is at 0.375 * 1080 =
    // 405, so 405 - 270 = 135. At scale 2 the mouse is at drawable 1080, less a bar of 540, which
    // leaves 540 of an area 1080 wide: the same 270.
    GameHarness game;
    PumpedEvents pump;
    InputSystem::Instance();
    for (const double scale : {1.0, 2.0}) {
        ScreenMapping mapping;
        mapping.windowWidth = 1080;
        mapping.windowHeight = 960;
        mapping.toDrawableX = mapping.toDrawableY = scale;
        mapping.areaX = static_cast<int>(270 * scale);
        mapping.areaWidth = static_cast<int>(540 * scale);
        mapping.areaHeight = static_cast<int>(960 * scale);
        mapping.screenWidth = kWidth;
        mapping.screenHeight = kHeight;
        // Pushed by hand because PumpedEvents::Pump calls the pump without a mapping.
        for (SDL_Event event : {MouseDown(540, 240), FingerDown(11, 0.375f, 0.5f)}) SDL_PushEvent(&event);
        EventPump::Pump(mapping);
        game.Step();
        EXPECT_EQ(Describe(), "0:Began(270,720) 1:Began(135,480) mouse held down@270,720") << scale;
        // The first step reports both touches as Ended and the second clears them, so the next
        // scale starts again with ids 0 and 1 and a free primary pointer.
        for (SDL_Event event : {MouseUp(540, 240), FingerUp(11, 0.375f, 0.5f)}) SDL_PushEvent(&event);
        EventPump::Pump(mapping);
        game.Step(2);
    }
}

// down and held are what the first frame after the events must report. A press and release pumped
// together still give true for both, as the release is not allowed to hide the press.
struct KeyCase {
    const char* name;
    std::vector<SDL_Event> events;
    bool down;
    bool held;
};

void PrintTo(const KeyCase& keyCase, std::ostream* out) { *out << keyCase.name; }

class SdlBackKey : public testing::TestWithParam<KeyCase> {};

// Escape and Android's back key both have to arrive as KeyCode::Escape, and backPressed() must
// agree with GetKeyDown for it. The second step pumps nothing, so a key that is still held must no
// longer count as just pressed.
TEST_P(SdlBackKey, IsReadAsEscape) {
    GameHarness game;
    PumpedEvents pump;
    InputSystem::Instance();
    pump.Pump(GetParam().events);
    game.Step();
    EXPECT_EQ(Input::backPressed(), GetParam().down);
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), GetParam().down);
    EXPECT_EQ(Input::GetKey(KeyCode::Escape), GetParam().held);
    game.Step();
    EXPECT_FALSE(Input::backPressed()) << "down lasts one frame";
}

INSTANTIATE_TEST_SUITE_P(Input, SdlBackKey,
                         testing::Values(KeyCase{"Escape", {Key(SDL_KEYDOWN, SDLK_ESCAPE)}, true, true},
                                         KeyCase{"AndroidBack", {Key(SDL_KEYDOWN, SDLK_AC_BACK)}, true, true},
                                         KeyCase{"QuickPressAndRelease",
                                                 {Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_ESCAPE)},
                                                 true,
                                                 true},
                                         KeyCase{"RepeatIsNoPress", {Key(SDL_KEYDOWN, SDLK_ESCAPE, 1)}, false, false},
                                         KeyCase{"OtherKey", {Key(SDL_KEYDOWN, SDLK_SPACE)}, false, false}),
                         [](const testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace brakmoor
