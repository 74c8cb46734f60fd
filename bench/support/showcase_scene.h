#pragma once
// The showcase content of the frame benchmarks built in the running engine: 300 mesh
// objects with shadows, 500 particles in 5 systems, and the UI quads of ui_quads.h
// handed to the renderer. Keep the returned object alive while frames are drawn.

#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"

#include <memory>
#include <vector>

namespace brakmoor {
class ParticleSystem;
}

namespace brakmoor::bench {

struct ShowcaseScene {
    UiDrawList ui;
    const UiDrawList* lists[1] = {&ui};
    std::shared_ptr<Texture> atlas;
    std::vector<ParticleSystem*> particles;
    ~ShowcaseScene();
};

std::unique_ptr<ShowcaseScene> BuildShowcase();
// Runs the engine's warm-up frames (drawn when a renderer is plugged in) and as many
// more as the renderer takes to keep the still casters' shadow map, then holds the
// particles still so every later frame draws the same content.
void WarmUpShowcase(ShowcaseScene& scene, int frames = 5);

}  // namespace brakmoor::bench
