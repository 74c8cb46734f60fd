#pragma once
// An offscreen colour and depth target of a given size (the display's frame, the
// renderer's smaller picture below full render scale). Needs a current GL context.

#include "engine/render/gl.h"

namespace brakmoor {

struct FrameTarget {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
};

// Leaves the target's framebuffer bound; false (target still filled, for Free) when incomplete.
bool MakeFrameTarget(int width, int height, FrameTarget& target);
void FreeFrameTarget(FrameTarget& target);

}  // namespace brakmoor
