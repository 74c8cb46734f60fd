// The offscreen display: app events from the window system, input events handed to the
// engine's input sink in game-screen pixels, and screenshots of the drawn target.

#include "engine/core/engine.h"
#include "engine/platform/app.h"
#include "engine/platform/event_pump.h"
#include "engine/render/display.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "tests/support/temp_data.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace brakmoor {
namespace {

// Pushes SDL events into the queue, pumps an offscreen display and looks at what reaches the app,
// the input sink or a saved picture. The fixture opens a 540 by 960 display and records app events
// through a listener. App and the sink setting are shared by the whole process, so the tests undo
// what they change there, apart from the quit request.
class OffscreenDisplay : public ::testing::Test {
protected:
    std::unique_ptr<Display> display;
    std::vector<AppEvent> appEvents;
    int listener = 0;

    void SetUp() override {
        std::string error;
        display = Display::Open(DisplayMode::Offscreen, 540, 960, error);
        ASSERT_NE(display, nullptr) << error;
        listener = App::Global().AddListener([this](AppEvent event) { appEvents.push_back(event); });
    }
    void TearDown() override {
        // The listener captures this fixture and must go before the fixture is destroyed. A pause
        // left by a failed test is then lifted so that it does not carry over into the next one.
        App::Global().RemoveListener(listener);
        if (App::Global().paused()) App::Global().RaisePause(false);
    }
    static void PushWindowEvent(Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        // SDL copies the event into its queue, so a local variable is enough.
        SDL_PushEvent(&event);
    }
};

TEST_F(OffscreenDisplay, FocusLossAndReturnPauseAndResumeTheApp) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(display->PumpEvents());
    EXPECT_TRUE(App::Global().paused());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(display->PumpEvents());
    EXPECT_FALSE(App::Global().paused());
    EXPECT_EQ(appEvents, (std::vector<AppEvent>{AppEvent::Pause, AppEvent::Resume}));
}

struct SeenInput final : InputEventSink {
    std::vector<InputEvent> events;
    // Stores a copy, so the event can be examined after the pump has returned.
    void Queue(const InputEvent& event) override { events.push_back(event); }
};

TEST_F(OffscreenDisplay, InputEventsReachTheSinkInScreenPixels) {
    Engine engine;
    SeenInput seen;
    EventPump::SetInputSink(&seen);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = 1;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 270;
    press.button.y = 100;
    SDL_PushEvent(&press);
    EXPECT_TRUE(display->PumpEvents());
    // Cleared before the assertion below, which can leave the test early, because the sink is a
    // local that dies with the test.
    EventPump::SetInputSink(nullptr);
    ASSERT_EQ(seen.events.size(), 1u);
    const InputEvent& got = seen.events.back();
    EXPECT_EQ(got.kind, InputEvent::Kind::PointerDown);
    EXPECT_EQ(got.pointer.source, PointerSource::Mouse);
    // The offscreen surface is the game screen itself: 100 from the top is 860 from the bottom.
    EXPECT_EQ(got.position.x, 270);
    EXPECT_EQ(got.position.y, 860);
}

TEST_F(OffscreenDisplay, ScreenshotHoldsTheDrawnFrame) {
    RenderSystem::ClearTarget(*display, {1, 0.5f, 0, 1});
    TempData data;
    const std::string path = data.root() + "/frame.png";
    std::string error;
    ASSERT_TRUE(display->SaveScreenshot(path, error)) << error;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    auto picture = Texture::Decode(bytes.str(), error);
    ASSERT_NE(picture, nullptr) << error;
    EXPECT_EQ(picture->width(), 540);
    EXPECT_EQ(picture->height(), 960);
    // Pixels are packed as RGBA with alpha in the lowest byte, so the shift leaves only the
    // colour. The clear colour 1, 0.5, 0 becomes FF, 80, 00, with 0.5 * 255 = 127.5 stored as 128.
    EXPECT_EQ(picture->PixelAt(10, 10) >> 8, 0xFF8000u);
    // No folder of that name was made, and saving must report failure instead of creating it.
    EXPECT_FALSE(display->SaveScreenshot(data.root() + "/missing/frame.png", error));
}

// Declared last: the quit stays requested for the rest of the process, as in the game.
TEST_F(OffscreenDisplay, CloseEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The return value tells the caller's loop to stop, while App keeps the request for others to
    // read.
    EXPECT_FALSE(display->PumpEvents());
    EXPECT_TRUE(App::Global().quitRequested());
}

}  // namespace
}  // namespace brakmoor
