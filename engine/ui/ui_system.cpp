/*
 * Drives the UI through a frame. BeginFrame warms queued canvases and routes pointers, then keys,
 * against the layout; AfterLateUpdate lays out with meshes, adds the focus ring and hands the draw
 * lists to the renderer. The renderer's registry is given handed_ itself to look at, so each
 * change to that vector is followed by handing it over again.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_system.h"
#include "engine/platform/app.h"
#include "engine/render/render_registry.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui_pass.h"
#include "engine/ui/ui_resources.h"

#include <algorithm>

namespace brakmoor {

UiSystem& UiSystem::Instance() {
    Engine& engine = Engine::Instance();
    if (UiSystem* existing = engine.FindModule<UiSystem>()) return *existing;
    // Input first, so touches are read before the UI routes them each frame.
    InputSystem::Instance();
    return engine.Module<UiSystem>();
}

UiSystem* UiSystem::TryInstance() {
    Engine* engine = Engine::TryInstance();
    return engine ? engine->FindModule<UiSystem>() : nullptr;
}

UiSystem::UiSystem() {
    handed_.reserve(65);
    warmQueue_.reserve(256);
    if (Engine* engine = Engine::TryInstance()) {
        // Made first, so they outlive the UI: what it drew goes before the fonts and textures.
        engine->Module<UiResources>();
        engine->Module<GuiPass>();
        sceneLoadedListener_ = engine->scenes().AddSceneLoaded([this](const std::string&, int) { QueueSceneCanvases(); });
    }
}

UiSystem::~UiSystem() {
    Engine* engine = Engine::TryInstance();
    // Zero stands for no listener, as when the system was made without an engine.
    if (engine && sceneLoadedListener_ != 0) engine->scenes().RemoveSceneLoaded(sceneLoadedListener_);
    RenderRegistry* registry = engine ? engine->FindModule<RenderRegistry>() : nullptr;
    // Cleared only when the registry still points at this vector, which is about to be freed.
    if (registry && registry->uiLists.data() == handed_.data()) registry->uiLists = {};
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    layout_.RemoveCanvas(canvas);
    // Erasing shortens the vector, so the registry needs the new length, and the canvas' list must
    // not be drawn once it is gone.
    if (std::erase(handed_, &canvas->drawList()) > 0) HandListsToRenderer();
}

Font* UiSystem::DefaultFont(bool bold) { return UiResources::Instance().DefaultFont(bold); }

std::shared_ptr<Texture> UiSystem::RoundedRectTexture(int radius) {
    return UiResources::Instance().RoundedRectTexture(radius);
}

void UiSystem::QueueWarm(Canvas& canvas) {
    if (!canvas.warmed()) warmQueue_.emplace_back(&canvas);
}

void UiSystem::QueueSceneCanvases() {
    sceneCanvases_.clear();
    FindObjectsOfType(sceneCanvases_, true);
    for (Canvas* canvas : sceneCanvases_) QueueWarm(*canvas);
}

void UiSystem::WarmQueued() {
    for (const Ref<Canvas>& queued : warmQueue_) {
        // The queue holds references rather than pointers, so a canvas destroyed while waiting is
        // skipped.
        if (Canvas* canvas = queued.Get()) canvas->Warm();
    }
    warmQueue_.clear();
}

void UiSystem::BeginFrame() {
    if (!warmQueue_.empty()) WarmQueued();
    // Pointers go before keys, so focus hidden by a pointer is already hidden when the keys are
    // routed.
    if (pointers_.Route(layout_)) keyboard_.HideFocus();
    keyboard_.Route(layout_);
}

void UiSystem::AfterLateUpdate() {
    layout_.Layout(true);
    // Appended after the layout, because WriteList cuts the lists back to the canvas' own
    // graphics.
    keyboard_.EmitFocusRing(layout_);
    const std::span<const UiDrawList* const> lists = layout_.drawLists();
    handed_.assign(lists.begin(), lists.end());
    RenderRegistry* registry = RenderRegistry::TryInstance();
    if (registry && registry->drawingSystems > 0) {
        const App& app = App::Global();
        GuiPass& gui = GuiPass::Instance();
        gui.Run(app.screenWidth(), app.screenHeight());
        // Added last, behind the canvases' lists, and left out when it has nothing to draw.
        if (!gui.list().commands.empty()) handed_.push_back(&gui.list());
    }
    HandListsToRenderer();
}

void UiSystem::HandListsToRenderer() {
    if (RenderRegistry* registry = RenderRegistry::TryInstance()) registry->uiLists = handed_;
}

}  // namespace brakmoor
