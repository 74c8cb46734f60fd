#pragma once
// The place frames go: a resizable window (portrait, aspect kept with bars) or an
// offscreen surface (SDL's offscreen video driver over EGL, no display needed), with
// its OpenGL ES 3 context. Frames are drawn into a target of the game's screen size
// (width x height), which Present() scales into the window; screenshots read that
// target, so they always have the game's size.
//
// Events: PumpEvents() runs the platform's event pump (engine/platform/event_pump.h)
// with this window's mapping to the game screen: the close button ends the app (it then
// returns false), focus changes pause and resume it, and pointers reach the input in
// game-screen pixels. The window opens at a WindowPlacement (the last one, or a size
// for this run), follows App's fullscreen and vsync switches, records its size and
// place in the preference store as the player moves it, and is brought back onto a
// display when the one it was on goes away.

#include "engine/platform/window_placement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace brakmoor {

enum class DisplayMode { Windowed, Offscreen };

class Display {
public:
    static std::unique_ptr<Display> Open(DisplayMode mode, int width, int height, std::string& error,
                                         const WindowPlacement& placement = {});
    // Starts mapping the GL driver's libraries on a worker thread, so that the process
    // does its other start-up work meanwhile and a later Open finds them loaded. Call
    // once, early; Open works the same without it. The caller joins the thread before
    // the process exits, whether the display opened or not.
    [[nodiscard]] static std::thread PreloadDriver();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    DisplayMode mode() const { return mode_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // GL framebuffer the renderer draws a frame into.
    uint32_t targetFramebuffer() const { return targetFramebuffer_; }

    // Handles window, app and input events; false once the app should end.
    bool PumpEvents();
    // Shows the target in the window (bars keep the aspect) and swaps buffers.
    void Present();

    // The last drawn frame as RGBA rows from the top; false when it cannot be read.
    bool ReadPixels(std::vector<uint8_t>& rgba) const;
    bool SaveScreenshot(const std::string& path, std::string& error) const;

    // Letterboxed area of the game screen inside the window, in window pixels.
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Area windowArea() const;
    // The window's size and place as last seen (not while fullscreen).
    const WindowPlacement& placement() const { return placement_; }
    bool fullscreen() const { return fullscreen_; }
    bool vsync() const { return vsync_; }

private:
    Display() = default;

    struct Native;
    std::unique_ptr<Native> native_;
    DisplayMode mode_ = DisplayMode::Offscreen;
    int width_ = 0;
    int height_ = 0;
    uint32_t targetFramebuffer_ = 0;
    uint32_t colorBuffer_ = 0;
    uint32_t depthBuffer_ = 0;
    bool quit_ = false;
    WindowPlacement placement_;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool vsyncApplied_ = false;

    void ApplyAppSwitches();
    void RecordPlacement();
    void KeepOnScreen();
};

}  // namespace brakmoor
