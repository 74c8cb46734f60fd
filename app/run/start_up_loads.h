#pragma once
// The loader threads of the start-up: the GL driver's libraries (a displayed run only)
// and the optional ones (libcurl, SDL_mixer), held until the first frame is on screen.
// All are joined when this goes, before main returns, on every way out: a worker left
// running would be inside a library's constructors while exit() runs the handlers and
// static destructors that library shares with the main thread.

#include <thread>

namespace brakmoor {

class StartUpLoads {
public:
    explicit StartUpLoads(bool displayed);
    ~StartUpLoads() { Finish(); }
    StartUpLoads(const StartUpLoads&) = delete;
    StartUpLoads& operator=(const StartUpLoads&) = delete;
    // Joins them now (a load not begun yet is dropped); the destructor does it otherwise.
    void Finish();

private:
    std::thread driver_;
};

}  // namespace brakmoor
