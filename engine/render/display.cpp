// SDL2 window or offscreen surface with an OpenGL ES 3.0 context (EGL underneath).
// Does not support: several windows, HiDPI scaling beyond what SDL reports as drawable
// size. Under X11 the picture is laid out from the window's size as the X server has it:
// without a window manager a fullscreen switch leaves the window as it was, while SDL
// reports the screen's size from then on, even after fullscreen is left.
#include "engine/render/display.h"

#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/store/prefs.h"
#include "engine/render/frame_target.h"
#include "engine/render/gl.h"
#include "engine/render/png_writer.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace brakmoor {

void KeepGlDriverMapped();  // sanitizer_support.cpp

namespace {

struct WindowSize {
    int points[2] = {0, 0};  // what events are measured in
    int pixels[2] = {0, 0};  // what is drawn into
};

WindowSize RealWindowSize(SDL_Window* window, int fallbackWidth, int fallbackHeight) {
    WindowSize size{{fallbackWidth, fallbackHeight}, {fallbackWidth, fallbackHeight}};
    SDL_GetWindowSize(window, &size.points[0], &size.points[1]);
    SDL_GL_GetDrawableSize(window, &size.pixels[0], &size.pixels[1]);
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        // X11 has no HiDPI points: events and pixels share the server's measure.
        ::Window root;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth) &&
            width > 0 && height > 0) {
            const int w = static_cast<int>(width), h = static_cast<int>(height);
            size = {{w, h}, {w, h}};
        }
    }
#endif
    return size;
}

}  // namespace

struct Display::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Measured once a pump (a round trip to the X server), after the switches applied.
    WindowSize real;
};

std::thread Display::PreloadDriver() {
    // The libraries SDL's EGL path opens, in its order. Loading and relocating Mesa's
    // driver (with its compiler) is most of what opening a display costs; the dynamic
    // loader's own lock makes SDL's later dlopen wait for this one rather than race it.
    // The handles are kept: the libraries stay mapped for the process, as SDL keeps them.
    return std::thread([] {
        const char* const libraries[] = {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2",
                                         "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
        for (const char* library : libraries) {
            if (void* handle = dlopen(library, RTLD_NOW | RTLD_GLOBAL)) (void)handle;
        }
    });
}

std::unique_ptr<Display> Display::Open(DisplayMode mode, int width, int height, std::string& error,
                                       const WindowPlacement& placement) {
    if (width <= 0 || height <= 0) {
        error = "the screen needs a positive size";
        return nullptr;
    }
    KeepGlDriverMapped();
    if (mode == DisplayMode::Offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Display> display(new Display());
    display->native_ = std::make_unique<Native>();
    display->mode_ = mode;
    display->width_ = width;
    display->height_ = height;
    display->placement_ = placement;
    if (mode != DisplayMode::Windowed || !WindowPlacement::SaneSize(placement.width, placement.height)) {
        display->placement_.width = width;
        display->placement_.height = height;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (mode == DisplayMode::Windowed) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    else flags |= SDL_WINDOW_HIDDEN;
    const WindowPlacement& at = display->placement_;
    const int x = at.x == WindowPlacement::kCentred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : at.x;
    const int y = at.y == WindowPlacement::kCentred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : at.y;
    display->native_->window = SDL_CreateWindow("Brakmoor", x, y, at.width, at.height, flags);
    if (!display->native_->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(display->native_->window, WindowPlacement::kMinWidth, WindowPlacement::kMinHeight);
    display->native_->context = SDL_GL_CreateContext(display->native_->window);
    if (!display->native_->context) {
        error = std::string("cannot create an OpenGL ES 3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(display->native_->window, display->native_->context);
    // Offscreen frames never wait for a vsync; windowed ones as the player chose.
    SDL_GL_SetSwapInterval(0);
    display->ApplyAppSwitches();
    display->native_->real = RealWindowSize(display->native_->window, width, height);
    if (mode == DisplayMode::Windowed) display->KeepOnScreen();

    FrameTarget target;
    const bool complete = MakeFrameTarget(width, height, target);
    display->targetFramebuffer_ = target.framebuffer;
    display->colorBuffer_ = target.color;
    display->depthBuffer_ = target.depth;
    if (!complete) {
        error = "the frame target is not complete";
        return nullptr;
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    App::Global().SetScreenSize(width, height);
    int windowWidth = width, windowHeight = height;
    SDL_GetWindowSize(display->native_->window, &windowWidth, &windowHeight);
    Log::Info("display: {} {}x{} in a {}x{} window, {} ({})", mode == DisplayMode::Windowed ? "window" : "offscreen",
              width, height, windowWidth, windowHeight, reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              SDL_GetCurrentVideoDriver());
    return display;
}

// GL objects go first, while their context is current, then the context, then its window, and SDL
// video last. Names still 0 were not created and are skipped.
Display::~Display() {
    if (native_ && native_->context) {
        SDL_GL_MakeCurrent(native_->window, native_->context);
        GLuint framebuffer = targetFramebuffer_, color = colorBuffer_, depth = depthBuffer_;
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (color) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        SDL_GL_DeleteContext(native_->context);
    }
    if (native_ && native_->window) SDL_DestroyWindow(native_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Display::Area Display::windowArea() const {
    const int drawableWidth = native_->real.pixels[0], drawableHeight = native_->real.pixels[1];
    if (drawableWidth <= 0 || drawableHeight <= 0) return {0, 0, width_, height_};
    // The largest box of the game's aspect that fits, centred; the rest are bars.
    const double scale = std::min(static_cast<double>(drawableWidth) / width_, static_cast<double>(drawableHeight) / height_);
    Area area;
    area.width = std::max(1, static_cast<int>(width_ * scale));
    area.height = std::max(1, static_cast<int>(height_ * scale));
    area.x = (drawableWidth - area.width) / 2;
    area.y = (drawableHeight - area.height) / 2;
    return area;
}

bool Display::PumpEvents() {
    ScreenMapping mapping;
    const WindowSize& real = native_->real;
    mapping.windowWidth = real.points[0];
    mapping.windowHeight = real.points[1];
    const int drawableWidth = real.pixels[0], drawableHeight = real.pixels[1];
    // Window points to drawable pixels (HiDPI), then into the letterboxed area.
    if (mapping.windowWidth > 0) mapping.toDrawableX = static_cast<double>(drawableWidth) / mapping.windowWidth;
    if (mapping.windowHeight > 0) mapping.toDrawableY = static_cast<double>(drawableHeight) / mapping.windowHeight;
    const Area area = windowArea();
    mapping.areaX = area.x;
    mapping.areaY = area.y;
    mapping.areaWidth = area.width;
    mapping.areaHeight = area.height;
    mapping.screenWidth = width_;
    mapping.screenHeight = height_;
    WindowChanges changes;
    if (!EventPump::Pump(mapping, &changes)) quit_ = true;
    ApplyAppSwitches();
    native_->real = RealWindowSize(native_->window, width_, height_);
    if (mode_ == DisplayMode::Windowed) {
        if (changes.displayChanged) KeepOnScreen();
        if (changes.resized || changes.moved || changes.displayChanged) RecordPlacement();
    }
    return !quit_;
}

void Display::ApplyAppSwitches() {
    const App& app = App::Global();
    if (mode_ != DisplayMode::Windowed) return;
    if (app.vsync() != vsync_ || !vsyncApplied_) {
        // Some drivers refuse a swap interval; the frame clock holds 45 a second either way.
        if (SDL_GL_SetSwapInterval(app.vsync() ? 1 : 0) != 0) Log::Warning("display: vsync: {}", SDL_GetError());
        // Remembered even if SDL refused, or the call and its warning would repeat on every
        // PumpEvents.
        vsync_ = app.vsync();
        vsyncApplied_ = true;
    }
    if (app.fullscreen() != fullscreen_) {
        if (SDL_SetWindowFullscreen(native_->window, app.fullscreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Warning("display: fullscreen: {}", SDL_GetError());
        }
        fullscreen_ = app.fullscreen();
    }
}

void Display::RecordPlacement() {
    if (fullscreen_) return;
    const Uint32 flags = SDL_GetWindowFlags(native_->window);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) return;
    const int width = native_->real.points[0], height = native_->real.points[1];
    int x = 0, y = 0;
    SDL_GetWindowPosition(native_->window, &x, &y);
    if (!WindowPlacement::SaneSize(width, height)) return;
    placement_.width = width;
    placement_.height = height;
    placement_.x = x;
    placement_.y = y;
    placement_.Save(Prefs::Global());
}

void Display::KeepOnScreen() {
    const int displays = SDL_GetNumVideoDisplays();
    if (displays <= 0) return;
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(native_->window, &x, &y);
    SDL_GetWindowSize(native_->window, &width, &height);
    // Enough of the window to grab must lie on some display, or it is lost off screen.
    constexpr int kGrab = 48;
    for (int i = 0; i < displays; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayUsableBounds(i, &bounds) != 0) continue;
        // With a usable area of 1920 x 1080 at 0, 0, a window 540 wide passes at x -480 (12 pixels
        // to spare) but not at -500. The vertical test goes by the top edge alone, from y -47 to
        // 1031.
        const bool visible = x + width - kGrab > bounds.x && x + kGrab < bounds.x + bounds.w &&
                             y + kGrab > bounds.y && y < bounds.y + bounds.h - kGrab;
        if (visible) return;
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return;
    // The size stays when it fits; a window larger than the display shrinks to it.
    width = std::min(width, bounds.w);
    height = std::min(height, bounds.h);
    SDL_SetWindowSize(native_->window, width, height);
    // Centred with the clamped size: 540 x 960 on 1920 x 1080 at 0, 0 lands at 690, 60.
    SDL_SetWindowPosition(native_->window, bounds.x + (bounds.w - width) / 2, bounds.y + (bounds.h - height) / 2);
    Log::Info("display: the window was off every display; moved back onto display 0");
}

void Display::Present() {
    if (mode_ == DisplayMode::Windowed) {
        const int drawableWidth = native_->real.pixels[0], drawableHeight = native_->real.pixels[1];
        const Area area = windowArea();
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, drawableWidth, drawableHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFramebuffer_);
        // GL rows go bottom-up in both; the area's y is measured from the top, which is
        // the same as from the bottom for centred bars.
        glBlitFramebuffer(0, 0, width_, height_, area.x, area.y, area.x + area.width, area.y + area.height,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer_);
    }
    SDL_GL_SwapWindow(native_->window);
}

bool Display::ReadPixels(std::vector<uint8_t>& rgba) const {
    const size_t row = static_cast<size_t>(width_) * 4;
    rgba.resize(row * static_cast<size_t>(height_));
    glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL keeps an error until it is read, so one from earlier calls also makes this return false.
    if (glGetError() != GL_NO_ERROR) return false;
    // GL gives the bottom row first.
    std::vector<uint8_t> swap(row);
    // Swaps rows from both ends inwards: with 5 rows, 0 and 4, then 1 and 3 change places and row
    // 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* top = rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* bottom = rgba.data() + static_cast<size_t>(height_ - 1 - y) * row;
        std::copy(top, top + row, swap.data());
        std::copy(bottom, bottom + row, top);
        std::copy(swap.data(), swap.data() + row, bottom);
    }
    return true;
}

// Works on a copy of the pixels, so the target keeps its own alpha.
bool Display::SaveScreenshot(const std::string& path, std::string& error) const {
    std::vector<uint8_t> rgba;
    if (!ReadPixels(rgba)) {
        error = "cannot read the frame back";
        return false;
    }
    // A screenshot is opaque whatever the last pass left in alpha.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return WritePng(path, width_, height_, rgba, error);
}

}  // namespace brakmoor
