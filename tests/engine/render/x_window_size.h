#pragma once

struct SDL_Window;

namespace brakmoor {

// False when the window is not an X11 one or the server does not answer.
bool XWindowSize(SDL_Window* window, int& width, int& height);

}  // namespace brakmoor
