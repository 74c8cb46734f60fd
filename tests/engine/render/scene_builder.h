/*
 * Each helper creates a new GameObject, adds one component, sets it up and returns a raw pointer
 * that the tests adjust but never delete; MakeMaterial returns a shared one. They need an engine
 * already running, and what they build shows once a frame is drawn.
 */
#pragma once
// Small scenes built in code for rendering tests: a camera, the sun, materials of a
// colour, and primitives placed in the world.

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"

#include <memory>
#include <string>

namespace brakmoor::test {

// Every call makes a separate material. Passing one result to several shapes lets a later change
// reach them all.
inline std::shared_ptr<Material> MakeMaterial(const Color& color, BlendMode blend = BlendMode::Opaque,
                                              MaterialShader shader = MaterialShader::Lit) {
    auto material = std::make_shared<Material>();
    material->SetColor(color);
    material->SetBlendMode(blend);
    material->SetShader(shader);
    return material;
}

inline Camera* AddCamera(const Vector3& position, const Vector3& lookAt, const Color& background = {0.1f, 0.1f, 0.1f, 1}) {
    GameObject* object = GameObject::Create("Main Camera");
    // The tag is how Camera::main() finds this camera.
    object->SetTag("MainCamera");
    object->transform()->SetPosition(position);
    // Must follow SetPosition, since the direction depends on where the camera stands.
    object->transform()->LookAt(lookAt);
    Camera* camera = object->AddComponent<Camera>();
    camera->backgroundColor = background;
    camera->farClipPlane = 500;
    return camera;
}

// A sun shining down and a little forward, so shadows fall towards +z.
inline Light* AddSun(const Vector3& eulerDegrees = {60, 0, 0}) {
    GameObject* object = GameObject::Create("Sun");
    object->transform()->SetRotation(Math::Euler(eulerDegrees));
    Light* light = object->AddComponent<Light>();
    // Full strength and hard edges keep shadowed and lit ground clearly apart for the probes.
    light->shadowStrength = 1.0f;
    light->shadows = LightShadows::Hard;
    return light;
}

inline MeshRenderer* AddShape(const std::string& mesh, const Vector3& position, const Vector3& scale,
                              std::shared_ptr<Material> material, const std::string& name = "Shape") {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    object->transform()->SetLocalScale(scale);
    MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMesh(Mesh::Primitive(mesh));
    // Set as the shared material, so the caller's pointer still controls how the shape looks.
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

inline RenderSettings* AddSettings(const Color& ambient = {0.2f, 0.2f, 0.2f, 1}) {
    RenderSettings* settings = GameObject::Create("Render Settings")->AddComponent<RenderSettings>();
    settings->ambientLight = ambient;
    return settings;
}

}  // namespace brakmoor::test
