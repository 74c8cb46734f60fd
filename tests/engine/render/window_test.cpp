// The desktop window under a real X server of its own (tests/support/with_xvfb.sh): it keeps the game's 9:16
// picture with bars under any size, opens where it was last left, is brought back when
// it lies off every display, and follows the fullscreen and vsync switches. Window and
// display events are injected through SDL, as the window system would send them.

#include "engine/core/engine.h"
#include "engine/platform/app.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/store/prefs.h"
#include "engine/platform/window_placement.h"
#include "engine/render/display.h"

#include "tests/engine/render/x_window_size.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace brakmoor {
namespace {

struct SeenInput final : InputEventSink {
    std::vector<InputEvent> events;
    void Queue(const InputEvent& event) override { events.push_back(event); }
};

class DesktopWindow : public testing::Test {
protected:
    void SetUp() override {
        Prefs::Global().OpenInMemory();
        App::Global().SetFullscreen(false);
        App::Global().SetVsync(true);
    }
    void TearDown() override {
        display.reset();
        Prefs::Global().OpenInMemory();
    }
    void Open(const WindowPlacement& placement = {}) {
        std::string error;
        display = Display::Open(DisplayMode::Windowed, 540, 960, error, placement);
        ASSERT_NE(display, nullptr) << error;
        window = SDL_GL_GetCurrentWindow();
        ASSERT_NE(window, nullptr);
        const int width = placement.width > 0 ? placement.width : 540;
        const int height = placement.height > 0 ? placement.height : 960;
        ASSERT_TRUE(Settle([&] { return Shows(width, height); })) << "the window never showed at its size";
    }
    // The X server answers a resize or move some time later: pumps until the answer is
    // in (checked after each pump), so no test waits longer than it must; false when it
    // never came within a generous bound.
    bool Settle(const std::function<bool()>& answered) {
        for (int i = 0; i < 500; ++i) {
            display->PumpEvents();
            if (answered()) return true;
            SDL_Delay(10);
        }
        return false;
    }
    // The drawable has this size and the picture fits it with bars.
    bool Shows(int width, int height) const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        const Display::Area area = display->windowArea();
        return w == width && h == height && (area.width == width || area.height == height);
    }
    bool At(int x, int y) const {
        int atX = 0, atY = 0;
        SDL_GetWindowPosition(window, &atX, &atY);
        return atX == x && atY == y;
    }
    void PushWindowEvent(Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(window);
        event.window.event = kind;
        SDL_PushEvent(&event);
    }
    // The window's size as the X server has it, whatever SDL believes.
    void ServerSize(int& width, int& height) const { ASSERT_TRUE(XWindowSize(window, width, height)); }
    // A click at a window point, as the game screen receives it.
    Vector2 ClickAt(int x, int y) {
        SeenInput seen;
        EventPump::SetInputSink(&seen);
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.windowID = SDL_GetWindowID(window);
        press.button.button = SDL_BUTTON_LEFT;
        press.button.x = x;
        press.button.y = y;
        SDL_PushEvent(&press);
        display->PumpEvents();
        SDL_Event release = press;
        release.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&release);
        display->PumpEvents();
        EventPump::SetInputSink(nullptr);
        return seen.events.empty() ? Vector2(-1, -1) : seen.events.front().position;
    }
    std::unique_ptr<Display> display;
    SDL_Window* window = nullptr;
};

struct SizeCase {
    int width, height;
};

class WindowAspect : public DesktopWindow, public testing::WithParamInterface<SizeCase> {};

TEST_P(WindowAspect, ResizingKeepsTheGameAspectWithBarsAndMapsTapsIntoIt) {
    Open();
    SDL_SetWindowSize(window, GetParam().width, GetParam().height);
    ASSERT_TRUE(Settle([&] { return Shows(GetParam().width, GetParam().height); }));
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    ASSERT_EQ(width, GetParam().width);
    ASSERT_EQ(height, GetParam().height);
    const Display::Area area = display->windowArea();
    // 9:16 within a pixel, centred, touching two opposite sides.
    EXPECT_NEAR(static_cast<double>(area.width) / area.height, 540.0 / 960.0, 2.0 / area.height);
    EXPECT_TRUE(area.width == width || area.height == height);
    EXPECT_NEAR(area.x, (width - area.width) / 2, 1);
    EXPECT_NEAR(area.y, (height - area.height) / 2, 1);

    // A click in the middle of the window is the middle of the game screen.
    Engine engine;
    const Vector2 middle = ClickAt(width / 2, height / 2);
    EXPECT_NEAR(middle.x, 270, 2);
    EXPECT_NEAR(middle.y, 480, 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowAspect,
                         testing::Values(SizeCase{800, 600}, SizeCase{300, 900}, SizeCase{540, 960}, SizeCase{1000, 1000}),
                         [](const testing::TestParamInfo<SizeCase>& param) {
                             return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
                         });

TEST_F(DesktopWindow, OpensAtTheLastSizeAndPlaceAfterARestart) {
    Open();
    SDL_SetWindowSize(window, 450, 800);
    SDL_SetWindowPosition(window, 60, 40);
    ASSERT_TRUE(Settle([&] { return Shows(450, 800) && At(60, 40); }));
    PushWindowEvent(SDL_WINDOWEVENT_MOVED);
    ASSERT_TRUE(Settle([&] {
        const WindowPlacement recorded = WindowPlacement::Load(Prefs::Global(), 540, 960);
        return recorded.x == 60 && recorded.y == 40 && recorded.width == 450;
    }));
    display.reset();
    // What the next start reads back from the store.
    const WindowPlacement saved = WindowPlacement::Load(Prefs::Global(), 540, 960);
    EXPECT_EQ(saved.width, 450);
    EXPECT_EQ(saved.height, 800);
    EXPECT_EQ(saved.x, 60);
    EXPECT_EQ(saved.y, 40);
    Open(saved);
    int width = 0, height = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(width, 450);
    EXPECT_EQ(height, 800);
    EXPECT_EQ(x, 60);
    EXPECT_EQ(y, 40);
}

TEST_F(DesktopWindow, FirstStartOpensAt540x960) {
    const WindowPlacement fresh = WindowPlacement::Load(Prefs::Global(), 540, 960);
    Open(fresh);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
}

TEST_F(DesktopWindow, ASizeForOneRunIsNotRemembered) {
    WindowPlacement forRun;
    forRun.width = 360;
    forRun.height = 640;
    forRun.remember = false;
    Open(forRun);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 360);
    EXPECT_EQ(height, 640);
    SDL_SetWindowSize(window, 400, 700);
    ASSERT_TRUE(Settle([&] { return Shows(400, 700); }));
    EXPECT_FALSE(Prefs::Global().HasKey(WindowPlacement::Key("width")));
}

TEST_F(DesktopWindow, ADisplayChangeBringsALostWindowBack) {
    Open();
    SDL_Rect bounds;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &bounds), 0);
    // As if the display it was on went away: the window now lies beyond every display.
    SDL_SetWindowPosition(window, bounds.x + bounds.w + 500, bounds.y + bounds.h + 500);
    ASSERT_TRUE(Settle([&] { return At(bounds.x + bounds.w + 500, bounds.y + bounds.h + 500); }));
    SDL_Event gone{};
    gone.type = SDL_DISPLAYEVENT;
    gone.display.event = SDL_DISPLAYEVENT_DISCONNECTED;
    gone.display.display = 1;
    SDL_PushEvent(&gone);
    auto onScreen = [&] {
        int x = 0, y = 0, width = 0, height = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &width, &height);
        return x >= bounds.x && x + width <= bounds.x + bounds.w && y >= bounds.y && y + height <= bounds.y + bounds.h;
    };
    EXPECT_TRUE(Settle(onScreen));
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_GE(x, bounds.x);
    EXPECT_LE(x + width, bounds.x + bounds.w);
    EXPECT_GE(y, bounds.y);
    EXPECT_LE(y + height, bounds.y + bounds.h);
    // It still draws and keeps its aspect.
    const Display::Area area = display->windowArea();
    EXPECT_NEAR(static_cast<double>(area.width) / area.height, 540.0 / 960.0, 0.01);
    display->Present();
}

TEST_F(DesktopWindow, ASavedPlaceOffEveryDisplayOpensOnScreen) {
    WindowPlacement lost;
    lost.x = 20000;
    lost.y = 20000;
    Open(lost);
    SDL_Rect bounds;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &bounds), 0);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_LT(x, bounds.x + bounds.w);
    EXPECT_LT(y, bounds.y + bounds.h);
}

TEST_F(DesktopWindow, FullscreenAndVsyncFollowTheSwitches) {
    Open();
    App::Global().SetFullscreen(true);
    App::Global().SetVsync(false);
    ASSERT_TRUE(Settle([&] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }));
    EXPECT_TRUE(display->fullscreen());
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_FALSE(display->vsync());
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    App::Global().SetFullscreen(false);
    App::Global().SetVsync(true);
    ASSERT_TRUE(Settle([&] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0; }));
    EXPECT_FALSE(display->fullscreen());
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_TRUE(display->vsync());
}

TEST_F(DesktopWindow, FocusLossPausesTheAppAndReturnResumesIt) {
    Open();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    display->PumpEvents();
    EXPECT_TRUE(App::Global().paused());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    display->PumpEvents();
    EXPECT_FALSE(App::Global().paused());
}

}  // namespace
}  // namespace brakmoor

namespace brakmoor {
namespace {

// Xvfb alone has no window manager: a fullscreen switch leaves the window as it was, while
// SDL reports the screen's size from then on. The picture follows the window's real size
// through every switch, and a click at its middle stays the game screen's middle.
TEST_F(DesktopWindow, WithoutAWindowManagerEveryFullscreenSwitchKeepsThePictureInTheRealWindow) {
    Open();
    Engine engine;
    for (const bool fullscreen : {true, false, true, false}) {
        App::Global().SetFullscreen(fullscreen);
        SCOPED_TRACE(fullscreen ? "fullscreen" : "windowed");
        ASSERT_TRUE(Settle([&] {
            return display->fullscreen() == fullscreen &&
                   ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) == fullscreen;
        }));
        int width = 0, height = 0;
        ServerSize(width, height);
        const Display::Area area = display->windowArea();
        EXPECT_TRUE(area.width == width || area.height == height) << area.width << "x" << area.height;
        EXPECT_LE(area.x + area.width, width);
        EXPECT_LE(area.y + area.height, height);
        EXPECT_NEAR(area.x, (width - area.width) / 2, 1);
        EXPECT_NEAR(area.y, (height - area.height) / 2, 1);
        const Vector2 middle = ClickAt(width / 2, height / 2);
        EXPECT_NEAR(middle.x, 270, 2);
        EXPECT_NEAR(middle.y, 480, 2);
    }
    // Leaving fullscreen records the window as it really is, not the screen's size.
    int width = 0, height = 0;
    ServerSize(width, height);
    PushWindowEvent(SDL_WINDOWEVENT_MOVED);
    EXPECT_TRUE(Settle([&] { return display->placement().width == width && display->placement().height == height; }))
        << "recorded " << display->placement().width << "x" << display->placement().height << ", the window is "
        << width << "x" << height;
}

}  // namespace
}  // namespace brakmoor
