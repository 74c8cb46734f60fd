#pragma once
// What the renderer draws, per engine: enabled cameras, renderers, lights and effects
// register here from OnEnable and leave from OnDisable, so a frame walks short lists
// instead of the whole world.

#include "engine/render/frame_lighting.h"
#include "engine/render/render_stats.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace brakmoor {

class Camera;
class Light;
class Renderer;
class RenderSettings;
class ParticleSystem;
class HighlightEffect;
class TrailRenderer;
class Component;
struct UiDrawList;

class RenderRegistry {
public:
    // The current engine's registry, made on first use and freed when the engine shuts down.
    static RenderRegistry& Instance();
    static RenderRegistry* TryInstance();

    uint64_t NextOrder() { return ++order_; }

    // Every renderer that exists may be enabled at once: the list keeps room for all of
    // them, so one handed out by a pool in play never grows it.
    static void NoteRendererMade();
    static void NoteRendererGone();

    std::vector<Camera*> cameras;
    std::vector<Renderer*> renderers;
    std::vector<Light*> lights;
    std::vector<RenderSettings*> settings;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<HighlightEffect*> highlights;
    // Counts of the last frame the renderer finished (zeros when nothing draws).
    RenderStats lastFrame;
    FrameLighting lastLighting;
    // 2D lists for this frame in draw order (see ui_draw_list.h); their owner sets them
    // after LateUpdate and clears them before the lists go.
    std::span<const UiDrawList* const> uiLists;
    // Render systems drawing this engine's frames; none headless.
    int drawingSystems = 0;

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        for (T* existing : list) {
            if (existing == item) return;
        }
        list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

private:
    uint64_t order_ = 0;
    size_t rendererCount_ = 0;
};

}  // namespace brakmoor
