/*
 * Builds a fixed scene of primitives, a camera, a soft-shadowed sun, fog, motionless particles and
 * UI quads, then runs it until it settles. BuildShowcase needs a running engine with its render
 * registry, and WarmUpShowcase follows it. The returned ShowcaseScene holds the UI data and
 * texture that the registry's lists are set from, so it should live as long as frames are drawn.
 */
#include "bench/support/showcase_scene.h"

#include "bench/support/bench_scene.h"
#include "bench/support/ui_quads.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/render/renderer.h"
#include "engine/render/render_settings.h"

#include <map>
#include <string>

namespace brakmoor::bench {

// The registry may already be gone, so it is looked up with TryInstance. The lists are emptied
// whoever set them, so an old scene has to be destroyed before the next one is built.
ShowcaseScene::~ShowcaseScene() {
    if (RenderRegistry* registry = RenderRegistry::TryInstance()) registry->uiLists = {};
}

std::unique_ptr<ShowcaseScene> BuildShowcase() {
    auto scene = std::make_unique<ShowcaseScene>();
    std::shared_ptr<Material> materials[kMaterials];
    // One material per colour is shared by all objects that name its index, so item.material must
    // stay below kMaterials.
    for (int i = 0; i < kMaterials; ++i) {
        materials[i] = std::make_shared<Material>();
        materials[i]->SetColor(kColors[i]);
    }
    std::map<std::string, std::shared_ptr<Mesh>> meshes;
    for (const BenchObject& item : BenchObjects()) {
        // The lookup inserts an empty pointer for a new name, which the next line fills, so
        // objects naming the same primitive share one mesh.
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
    for (int s = 0; s < kParticleSystems; ++s) {
        GameObject* object = GameObject::Create("Particles");
        object->transform()->SetPosition(ParticlePosition(s, 0));
        auto* system = object->AddComponent<ParticleSystem>();
        system->Stop(false, true);
        system->shape = ParticleShape::Sphere;
        system->shapeRadius = 0.6f;
        // Zero speed and equal range ends make the particles identical and still. At the warm-up's
        // step of 1/45, a lifetime of 1e6 lasts 45 million frames, so none expire during a run.
        // These values have to be set before Emit creates the particles.
        system->startSpeed = {0, 0};
        system->startSize = {0.3f, 0.3f};
        system->startLifetime = {1e6f, 1e6f};
        system->simulationSpace = ParticleSimulationSpace::World;
        system->Emit(kParticlesEach);
        object->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(spark);
        scene->particles.push_back(system);
    }
    scene->atlas = Texture::Solid(64, 64, 255, 255, 255, 255);
    // The quads get only a plain pointer to the atlas; scene->atlas keeps the texture alive. The
    // lists are handed to the registry after this has filled them.
    FillUiQuads(scene->ui, scene->atlas.get());
    RenderRegistry::Instance().uiLists = scene->lists;
    return scene;
}

// Runs more frames than asked for: frames = 10 gives 11 plus kStillShadowFrames. The fixed time
// step makes each run advance the scene equally.
void WarmUpShowcase(ShowcaseScene& scene, int frames) {
    // Then until its still casters sit in the renderer's kept shadow map, where a
    // benchmark's loop of the same frame settles.
    for (int i = 0; i < frames + Renderer::kStillShadowFrames + 1; ++i) Engine::Instance().Frame(1.0 / 45.0);
    // Pausing comes after the warm-up frames, so the particles are simulated during them and then
    // hold still for the frames that follow.
    for (ParticleSystem* system : scene.particles) system->Pause(false);
}

}  // namespace brakmoor::bench
