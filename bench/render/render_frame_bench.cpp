// Whole offscreen frames: the engine drawing a busy scene, the same content drawn by a
// hand-written GL loop (the floor), and an empty frame. Each iteration is one frame
// finished with glFinish, timed in real time.

#include "bench/render/bench_scene.h"
#include "bench/render/ui_quads.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace brakmoor {
namespace {

using namespace brakmoor::bench;

struct BenchUi {
    UiDrawList list;
    const UiDrawList* lists[1] = {&list};
    std::shared_ptr<Texture> atlas = Texture::Solid(64, 64, 255, 255, 255, 255);
};

void BM_ShowcaseFrame(benchmark::State& state) {
    Engine engine;
    std::string error;
    auto display = Display::Open(DisplayMode::Offscreen, kWidth, kHeight, error);
    if (!display) {
        state.SkipWithError(error.c_str());
        return;
    }
    RenderSystem render(*display);
    std::shared_ptr<Material> materials[kMaterials];
    for (int i = 0; i < kMaterials; ++i) {
        materials[i] = std::make_shared<Material>();
        materials[i]->SetColor(kColors[i]);
    }
    std::map<std::string, std::shared_ptr<Mesh>> meshes;
    for (const BenchObject& item : BenchObjects()) {
        auto& mesh = meshes[item.mesh];
        if (!mesh) mesh = Mesh::Primitive(item.mesh);
        GameObject* object = GameObject::Create("Object");
        object->transform()->SetPosition(item.position);
        object->transform()->SetRotation(Math::Euler(item.euler));
        object->transform()->SetLocalScale(item.scale);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetMesh(mesh);
        renderer->SetSharedMaterial(materials[item.material]);
    }
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition(CameraPosition());
    cameraObject->transform()->SetRotation(Math::Euler(CameraEuler()));
    cameraObject->AddComponent<Camera>()->farClipPlane = 200;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Math::Euler(SunEuler()));
    sun->AddComponent<Light>()->shadows = LightShadows::Soft;
    RenderSettings* settings = GameObject::Create("Settings")->AddComponent<RenderSettings>();
    settings->fog = true;
    auto spark = std::make_shared<Material>();
    spark->SetShader(MaterialShader::Particle);
    spark->SetBlendMode(BlendMode::Additive);
    std::vector<ParticleSystem*> systems;
    for (int s = 0; s < kParticleSystems; ++s) {
        GameObject* object = GameObject::Create("Particles");
        object->transform()->SetPosition(ParticlePosition(s, 0));
        auto* system = object->AddComponent<ParticleSystem>();
        system->Stop(false, true);
        system->shape = ParticleShape::Sphere;
        system->shapeRadius = 0.6f;
        system->startSpeed = {0, 0};
        system->startSize = {0.3f, 0.3f};
        system->startLifetime = {1e6f, 1e6f};
        system->simulationSpace = ParticleSimulationSpace::World;
        system->Emit(kParticlesEach);
        object->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(spark);
        systems.push_back(system);
    }
    BenchUi ui;
    FillUiQuads(ui.list, ui.atlas.get());
    RenderRegistry::Instance().uiLists = ui.lists;
    for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 45.0);
    for (ParticleSystem* system : systems) system->Pause(false);

    for (auto _ : state) {
        render.Render();
        RenderSystem::Finish();
    }
    const RenderStats& stats = render.lastFrame();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["shadowDrawCalls"] = stats.shadowDrawCalls;
    state.counters["renderersDrawn"] = stats.renderersDrawn;
    state.counters["uiCommands"] = stats.uiCommands;
    RenderRegistry::Instance().uiLists = {};
}
BENCHMARK(BM_ShowcaseFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
    std::string error;
    auto display = Display::Open(DisplayMode::Offscreen, kWidth, kHeight, error);
    if (!display) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        RenderSystem::ClearTarget(*display, {0.2f, 0.3f, 0.4f, 1});
        display->Present();
        RenderSystem::Finish();
    }
}
BENCHMARK(BM_EmptyFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brakmoor
