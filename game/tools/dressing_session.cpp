/*
 * Runs a scene-dressing session: the designer clicks props onto the loaded scene through a camera
 * of its own, and on quitting they are spliced into the scene file's text. Begin creates the
 * session from a prefab; Start finds or makes the parent object and the placer, takes over the
 * view and unbends the world. Update then turns keys and clicks into placements, recorded in
 * groups with one group per click that placed something. Undo drops the latest group, and Save
 * writes what the remaining groups still hold, as children of the object named kRootName.
 */
#include "game/tools/dressing_session.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/json.h"
#include "engine/data/prefab_library.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/app.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/tools/add_waypoints.h"
#include "game/tools/curve_shader_effect.h"
#include "game/tools/props_placer.h"
#include "game/tools/scene_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace brakmoor {
namespace {

// Farther than any world is deep.
constexpr float kReach = 1000.0f;

// Millimetres are plenty for a prop, and keep the file readable.
std::string Number(float value) {
    // 1.23456 becomes 1235 after scaling and rounding, and is written as 1.235; -0.0004 rounds to
    // negative zero, which the next line turns into plain zero.
    value = std::round(value * 1000.0f) / 1000.0f;
    if (value == 0.0f) value = 0.0f;  // no "-0"
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

std::string Triple(const Vector3& v) { return "[" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + "]"; }

bool ReadWhole(const std::string& path, std::string& text) {
    // Binary mode keeps the line endings as they are, so the parts of a scene that Save does not
    // touch go back unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return static_cast<bool>(in) || in.eof();
}

// Written beside and renamed over, so a crash mid-write never leaves half a scene.
bool WriteWhole(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".dressing";
    {
        // The inner block closes the stream before the rename, since some platforms refuse to
        // rename a file that is still open. The flush brings a write error to light while the old
        // scene is still in place.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

// The root object of the scene text called name: its span, or nothing.
std::optional<scene_text::Span> FindRoot(std::string_view text, const std::vector<scene_text::Span>& roots,
                                         std::string_view name) {
    for (const scene_text::Span& span : roots) {
        auto value = scene_text::FindMember(text, span.begin, "name");
        // The value's span includes its quotes, so the name is compared in quotes too. This is a
        // comparison of raw text: a name spelled with JSON escapes in the file does not match.
        if (value && text.substr(value->begin, value->end - value->begin) == "\"" + std::string(name) + "\"") return span;
    }
    return std::nullopt;
}

// Materials are shared by path, so flattening one renderer's flattens every user of it,
// props placed later included.
void Flatten(Renderer& renderer) {
    if (Material* material = renderer.sharedMaterial()) {
        material->SetFloat("CurveX", 0.0f);
        material->SetFloat("CurveY", 0.0f);
    }
}

void FlattenTree(GameObject& object) {
    std::vector<Renderer*> renderers;
    object.GetComponentsInChildren(renderers, true);
    for (Renderer* renderer : renderers) Flatten(*renderer);
}

// A prefab template by path; null, with its errors logged, when it cannot be had.
GameObject* LoadPrefab(const std::string& path) {
    std::vector<std::string> errors;
    GameObject* prefab = Engine::Instance().scenes().prefabs().Get(path, errors);
    for (const std::string& error : errors) Log::Error("{}", error);
    return prefab;
}

}  // namespace

DressingSession* DressingSession::Begin(const std::string& sceneFile) {
    GameObject* prefab = LoadPrefab(kPrefab);
    DressingSession* session = prefab ? Instantiate(*prefab)->GetComponent<DressingSession>() : nullptr;
    if (!session) {
        Log::Error("dressing: prefab {} has no DressingSession", kPrefab);
        return nullptr;
    }
    // Start names this path in its log line and Save joins it to the asset root, so it has to be
    // relative to that root.
    session->scenePath = sceneFile;
    return session;
}

void DressingSession::Start() {
    placer = gameObject()->GetComponent<PropsPlacer>();
    if (!placer) placer = gameObject()->AddComponent<PropsPlacer>();
    // An object left by an earlier session is reused, so old and new props share one parent, just
    // as Save merges them into one list in the file.
    GameObject* existing = FindObject(kRootName);
    root = existing ? existing->transform() : GameObject::Create(kRootName)->transform();
    placer->propParents = root;
    TakeOverView();
    UseTemplate(0);
    // Clicks hit the unbent world, so the designer sees it unbent: a prop lands where
    // the pointer is.
    std::vector<CurveShaderEffect*> curves;
    FindObjectsOfType(curves, true);
    for (CurveShaderEffect* curve : curves) {
        // CurveShaderEffect::Update writes x and y into its materials and the main camera each
        // time it runs, so flattening the materials alone would be undone at its next update.
        curve->x = 0.0f;
        curve->y = 0.0f;
    }
    // Materials that no CurveShaderEffect lists can carry bend values of their own, so the
    // renderers are flattened directly as well.
    std::vector<Renderer*> renderers;
    FindObjectsOfType(renderers, true);
    for (Renderer* renderer : renderers) Flatten(*renderer);
    std::vector<AddWaypoints*> tools;
    FindObjectsOfType(tools, true);
    for (AddWaypoints* tool : tools) waypointTools.emplace_back(tool);
    Log::Info("dressing {}: {} templates; Tab next, F feather, Backspace undo, W waypoints, Escape save and quit",
              scenePath, templates.size());
}

void DressingSession::UseTemplate(size_t index) {
    if (templates.empty()) return;
    // The index wraps: with three templates, NextTemplate at index 2 asks for 3, and 3 % 3 gives
    // 0. The check for an empty list above also keeps this from dividing by zero.
    templateIndex = index % templates.size();
    placer->targetProp = LoadPrefab(templates[templateIndex]);
    Log::Info("dressing with {}", templates[templateIndex]);
}

void DressingSession::TakeOverView() {
    // Looked up before the new camera gets the MainCamera tag, so this is the scene's own camera.
    // It may be null; the overview then keeps its default background.
    Camera* scene = Camera::main();
    GameObject* object = GameObject::Create("Dressing Camera");
    object->SetTag("MainCamera");
    object->transform()->SetPositionAndRotation(viewPosition, Math::Euler(viewPitch, 0.0f, 0.0f));
    auto* camera = object->AddComponent<Camera>();
    camera->farClipPlane = 600.0f;
    if (scene) {
        camera->backgroundColor = scene->backgroundColor;
        scene->SetEnabled(false);  // the clicks and the picture both come from the overview
    }
    view = object->transform();
}

void DressingSession::Pan() {
    Vector3 move{0.0f};
    if (Input::GetKey(KeyCode::LeftArrow)) move.x -= 1.0f;
    if (Input::GetKey(KeyCode::RightArrow)) move.x += 1.0f;
    if (Input::GetKey(KeyCode::UpArrow)) move.z += 1.0f;
    if (Input::GetKey(KeyCode::DownArrow)) move.z -= 1.0f;
    // Opposite arrows cancel out. The direction is not normalised, so two arrows together move the
    // view about 1.41 times as fast as one; the frame time makes the speed independent of the
    // frame rate.
    if (move != Vector3(0.0f)) view->SetPosition(view->position() + move * panSpeed * Time::deltaTime());
}

const std::string& DressingSession::currentTemplate() const {
    // The result is a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    return templates.empty() ? none : templates[templateIndex];
}

int DressingSession::placedCount() const {
    int count = 0;
    for (const auto& group : groups) count += static_cast<int>(group.size());
    return count;
}

void DressingSession::NextTemplate() { UseTemplate(templateIndex + 1); }

void DressingSession::Undo() {
    if (groups.empty()) return;
    // One step takes back everything a single click placed, which can be several props. An object
    // that has already gone is skipped, and its record goes with the group.
    for (Placed& placed : groups.back()) {
        if (placed.object) Destroy(placed.object.Get());
    }
    groups.pop_back();
}

// Finds where the pointer meets the ground: first a collider on the placer's layer, then, if
// useGroundPlane is set, the level plane at groundHeight. On false, point is left as it was.
bool DressingSession::GroundPoint(Vector3& point) const {
    Camera* camera = Camera::main();
    if (!camera) return false;
    const Ray ray = camera->ScreenPointToRay(Input::mousePosition());
    RaycastHit hit;
    if (Physics::Raycast(ray, hit, kReach, placer->colliderLayer, QueryTriggerInteraction::Ignore)) {
        point = hit.point;
        return true;
    }
    // A ray that is level or climbs cannot come down to the plane, and a level one would divide by
    // zero below.
    if (!useGroundPlane || ray.direction.y >= 0.0f) return false;
    // From a height of 60 with direction.y at -0.5 and the ground at 0, this gives (0 - 60) / -0.5
    // = 120. An origin below the plane gives a negative distance, refused on the next line.
    const float distance = (groundHeight - ray.origin.y) / ray.direction.y;
    if (distance < 0.0f || distance > kReach) return false;
    point = ray.origin + ray.direction * distance;
    return true;
}

void DressingSession::Update() {
    Pan();
    // Props and markers made since the last frame get their materials only once they are
    // live, so their bend is taken off here.
    FlattenTree(*root->gameObject());
    for (const Ref<AddWaypoints>& tool : waypointTools) {
        if (tool && tool->spriteParent) FlattenTree(*tool->spriteParent->gameObject());
    }
    if (Input::GetKeyDown(KeyCode::Tab)) NextTemplate();
    if (Input::GetKeyDown(KeyCode::F)) {
        placer->propPlacerType = placer->propPlacerType == PlacerType::Single ? PlacerType::Feather : PlacerType::Single;
    }
    if (Input::GetKeyDown(KeyCode::Backspace)) Undo();
    if (Input::GetKeyDown(KeyCode::W)) {
        // The markers this lays join no group, so Undo and Save pass them by.
        if (auto* waypoints = FindObjectOfType<AddWaypoints>()) waypoints->isDraw = true;
    }
    // This asks the application to quit; the scene is written from OnApplicationQuit.
    if (Input::GetKeyDown(KeyCode::Escape)) App::Global().Quit();
    Vector3 point;
    if (Input::GetMouseButtonDown(0) && GroundPoint(point)) {
        // The props made by this click are recognised by position: whatever stands past the old
        // child count after MouseDown is new. This relies on the placer adding them at the end of
        // root's children.
        const int before = root->childCount();
        placer->MouseDown(point);
        std::vector<Placed> group;
        for (int i = before; i < root->childCount(); ++i) {
            group.push_back({currentTemplate(), root->GetChild(i)->gameObject()});
        }
        if (!group.empty()) groups.push_back(std::move(group));
    }
    if (Input::GetMouseButtonUp(0) && GroundPoint(point)) placer->MouseUp(point);
}

void DressingSession::OnApplicationQuit() {
    // Save adds its entries to the list already in the file, so running it again with the same
    // groups would write those props twice.
    if (!saved) Save();
}

bool DressingSession::Kept(const Placed& placed) {
    // A destroyed object can linger until its removal is carried out, so one that is merely marked
    // for destruction already counts as gone.
    return placed.object && !placed.object->isDestroyPending();
}

bool DressingSession::AnyKept() const {
    for (const auto& group : groups) {
        for (const Placed& placed : group) {
            if (Kept(placed)) return true;
        }
    }
    return false;
}

std::string DressingSession::PlacedEntries(std::string_view indent) const {
    std::string entries;
    for (const auto& group : groups) {
        for (const Placed& placed : group) {
            if (!Kept(placed)) continue;
            const Transform* t = placed.object->transform();
            if (!entries.empty()) entries += ",\n";
            // Position and rotation are local because the entries are written as children of the
            // dressing object. The separator goes before each entry but the first, so no comma
            // trails at the end.
            entries += std::string(indent) + "{ \"prefab\": \"" + placed.prefab + "\", \"position\": " +
                       Triple(t->localPosition()) + ", \"rotation\": " + Triple(t->localEulerAngles()) + " }";
        }
    }
    return entries;
}

// Edits the scene as text instead of writing out a parsed document, so the layout of everything
// else survives. Each failure returns before saved is set, so a later call tries again.
bool DressingSession::Save() {
    // A session that placed nothing leaves the file alone.
    if (!AnyKept()) {
        saved = true;
        return true;
    }
    const std::string path = Engine::Instance().assetRoot() + "/" + scenePath;
    std::string text;
    JsonError parseError;
    // The scene_text helpers work on raw text, so the file is first checked to be valid JSON. It
    // is read afresh here, which keeps edits made on disk during the session.
    if (!ReadWhole(path, text) || !ParseJson(text, parseError)) {
        Log::Error("dressing: cannot rewrite {}: it no longer reads as a scene", path);
        return false;
    }
    const size_t document = scene_text::DocumentStart(text);
    auto objects = scene_text::FindMember(text, document, "objects");
    if (!objects || text[objects->begin] != '[') {
        Log::Error("dressing: {} has no \"objects\" list", path);
        return false;
    }
    const std::vector<scene_text::Span> roots = scene_text::ArrayElements(text, objects->begin);
    auto dressing = FindRoot(text, roots, kRootName);
    // Each case below comes down to one span of the old text and what replaces it: an existing
    // children list, a gap before the closing brace, or a place in the objects list.
    std::string replacement;
    scene_text::Span target{};
    if (dressing) {
        const std::string indent(scene_text::IndentOf(text, dressing->begin));
        auto children = scene_text::FindMember(text, dressing->begin, "children");
        std::string kept;
        if (children) {
            // Entries from earlier sessions keep their text as it was.
            for (const scene_text::Span& child : scene_text::ArrayElements(text, children->begin)) {
                if (!kept.empty()) kept += ",\n";
                kept += indent + "    " + text.substr(child.begin, child.end - child.begin);
            }
        }
        std::string added = PlacedEntries(indent + "    ");
        std::string all = kept.empty() ? added : added.empty() ? kept : kept + ",\n" + added;
        // With an indent of four spaces, entries stand at eight and the closing bracket at six.
        std::string list = all.empty() ? "[]" : "[\n" + all + "\n" + indent + "  ]";
        if (children) {
            target = *children;
            replacement = list;
        } else {
            // Its own members (a transform above all) stay: the list goes in before the '}'.
            size_t close = dressing->end - 1;
            while (close > dressing->begin && (text[close - 1] == ' ' || text[close - 1] == '\t')) --close;
            // The span covers the blanks before the brace, and the space that ends the replacement
            // stands in for them: { "name": "A" } becomes { "name": "A", then the list on a new
            // line, then " }".
            target = {close, dressing->end - 1};
            replacement = ",\n" + indent + "  \"children\": " + list + " ";
        }
    } else {
        const std::string indent = roots.empty() ? std::string("    ") : std::string(scene_text::IndentOf(text, roots.front().begin));
        // This cannot be empty, because AnyKept has already found at least one prop to write.
        std::string added = PlacedEntries(indent + "    ");
        const std::string entry = "{ \"name\": \"" + std::string(kRootName) + "\",\n" + indent + "  \"children\": [\n" +
                                  added + "\n" + indent + "  ] }";
        if (roots.empty()) {
            // With no root objects, everything between the brackets is replaced, blanks included;
            // for [] that span is empty.
            target = {objects->begin + 1, objects->end - 1};
            replacement = "\n" + indent + entry + "\n" + std::string(scene_text::IndentOf(text, objects->begin));
        } else {
            // An empty span right after the last root makes the replacement a pure insertion, and
            // the comma that starts it separates the two entries.
            target = {roots.back().end, roots.back().end};
            replacement = ",\n" + indent + entry;
        }
    }
    // The spans are offsets into the unedited text, so the text is changed just once, after all of
    // them have been used.
    text.replace(target.begin, target.end - target.begin, replacement);
    if (!WriteWhole(path, text)) {
        Log::Error("dressing: cannot write {}", path);
        return false;
    }
    saved = true;
    Log::Info("dressing: wrote {} placed objects to {}", placedCount(), path);
    return true;
}

}  // namespace brakmoor
