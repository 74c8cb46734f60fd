/*
 * Works out from the live scene which draws an engine frame makes and writes them into a
 * FrameContent. CaptureFrame takes the lighting the last drawn frame left in RenderRegistry, then
 * CaptureCasters adds the shadow batches and CaptureView one view per camera. Both cull and sort
 * the renderers and hand them to one shared Builder, which numbers the materials and appends the
 * instance matrices to a single array. Batches refer to both by index, so these arrays may only
 * grow during a capture. Meshes and textures are held by plain pointer and must outlive the
 * result.
 */
#include "bench/support/frame_capture.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/culling.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace brakmoor::bench {
namespace {

// A renderer that passed culling, with the fields that sorting and batching compare. A null mesh
// marks an effect that builds its own geometry; distance is used for the transparent order, and
// shadow casters leave it at 0.
struct Item {
    const Renderer* renderer;
    const Material* material;
    const Mesh* mesh;
    float distance;
    bool receiveShadows;
};

class Builder {
public:
    explicit Builder(FrameContent& out) : out_(out) {}

    // Looked up by address, so a material shared by many renderers is captured once, at its first
    // use, while two materials with equal values keep separate entries. The values are copied, so
    // later changes to the material do not reach the capture.
    int MaterialIndex(const Material* material) {
        auto found = index_.find(material);
        if (found != index_.end()) return found->second;
        CapturedMaterial m;
        m.color = material->color();
        m.texture = material->mainTexture();
        m.lit = material->shader() == MaterialShader::Lit;
        m.curved = material->curved();
        m.curveX = m.curved ? material->curveX() : 0.0f;
        m.curveY = m.curved ? material->curveY() : 0.0f;
        m.fog = material->fog();
        m.blend = material->blendMode();
        m.doubleSided = material->doubleSided();
        out_.materials.push_back(m);
        const int index = static_cast<int>(out_.materials.size()) - 1;
        index_[material] = index;
        return index;
    }

    // Runs of items the renderer draws in one instanced call; `same` says whether the
    // next item joins the run.
    template <class Same>
    void Batches(const std::vector<Item>& items, std::vector<CapturedBatch>& out, Same same) {
        // Only neighbours can join, so the list must already be sorted by what `same` compares.
        // Starting from an empty matrix array, items A A B give one batch with firstInstance 0 and
        // count 2, and one with firstInstance 2 and count 1.
        for (size_t i = 0; i < items.size();) {
            size_t end = i + 1;
            while (end < items.size() && same(items[i], items[end])) ++end;
            CapturedBatch batch;
            batch.mesh = items[i].mesh;
            // The first item's mesh, material and shadow flag stand for the whole run, so `same`
            // must keep apart items whose difference matters to the draw.
            batch.material = MaterialIndex(items[i].material);
            batch.firstInstance = static_cast<int>(out_.matrices.size());
            batch.count = static_cast<int>(end - i);
            batch.receiveShadows = items[i].receiveShadows;
            for (size_t k = i; k < end; ++k) out_.matrices.push_back(items[k].renderer->transform()->localToWorldMatrix());
            out.push_back(batch);
            i = end;
        }
    }

private:
    FrameContent& out_;
    std::map<const Material*, int> index_;
};

void CaptureCasters(const Camera& main, Builder& builder, FrameContent& out) {
    const FrameLighting& lighting = out.lighting;
    // As the engine's last shadow pass found them: still casters in its kept map, moving
    // ones drawn over it every frame.
    std::vector<Item> still, moving;
    // In light space the shadow volume reaches shadowRadius from its centre on each axis, and
    // shadowReachBack further towards larger z: centre 0, radius 20 and reach 30 give depths from
    // -20 to 50.
    const float depthFront = lighting.shadowCenter.z - lighting.shadowRadius;
    const float depthBack = lighting.shadowCenter.z + lighting.shadowRadius + lighting.shadowReachBack;
    for (Renderer* renderer : RenderRegistry::Instance().renderers) {
        if (renderer->kind() != RendererKind::Mesh || renderer->shadowCastingMode == ShadowCastingMode::Off) continue;
        if (!main.SeesLayer(renderer->gameObject()->layer())) continue;
        // The cast is valid because other kinds were passed over above.
        const Mesh* full = static_cast<const MeshRenderer*>(renderer)->mesh();
        const Material* material = renderer->sharedMaterial();
        if (!full || !material || full->triangles().empty()) continue;
        const Bounds bounds = renderer->worldBounds();
        // As the engine: the mesh for the distance from the main camera.
        const Mesh* mesh = &full->ForDistance(glm::length(bounds.center - lighting.bendOrigin));
        const Vector3 inLight = Vector3(lighting.lightView * Vector4(bounds.center, 1.0f));
        // Half the diagonal of the bounds serves as a sphere radius, which holds in whatever
        // direction the light looks, so the box need not be turned into light space. With a shadow
        // radius of 20 and a reach of 2, a caster is dropped once its centre is more than 22 off
        // sideways.
        const float reach = glm::length(bounds.extents) + BendReach(*material, bounds.center, lighting.bendOrigin);
        const float limit = lighting.shadowRadius + reach;
        if (std::abs(inLight.x - lighting.shadowCenter.x) > limit || std::abs(inLight.y - lighting.shadowCenter.y) > limit ||
            inLight.z + reach < depthFront || inLight.z - reach > depthBack) {
            continue;
        }
        (renderer->stillForShadows() ? still : moving).push_back({renderer, material, mesh, 0, true});
    }
    // Casters of different materials may share a batch while neither is curved; a curved material
    // joins only with itself, since the batch carries just the first item's material and so one
    // pair of curve values.
    const auto sameBatch = [](const Item& first, const Item& next) {
        return next.mesh == first.mesh &&
               (next.material == first.material || (!first.material->curved() && !next.material->curved()));
    };
    for (auto* list : {&still, &moving}) {
        std::sort(list->begin(), list->end(), [](const Item& a, const Item& b) {
            // std::less gives unrelated pointers a total order, which the built-in comparison does
            // not promise and std::sort needs.
            if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
            return std::less<const Material*>()(a.material, b.material);
        });
    }
    builder.Batches(still, out.stillCasters, sameBatch);
    builder.Batches(moving, out.movingCasters, sameBatch);
}

void CaptureView(const Camera& camera, Builder& builder, FrameContent& out) {
    CapturedView view;
    view.viewport = camera.pixelRect();
    // A camera with no area adds no view, so views can be fewer than cameras and their indices
    // need not match.
    if (view.viewport.width <= 0 || view.viewport.height <= 0) return;
    view.clearFlags = camera.clearFlags;
    view.background = camera.backgroundColor;
    view.viewProjection = camera.viewProjectionMatrix();
    view.position = camera.transform()->position();
    view.right = camera.transform()->right();
    view.up = camera.transform()->up();
    const Vector3 forward = camera.transform()->forward();
    const Frustum frustum(view.viewProjection);

    // Opaque takes only meshes whose material is not transparent. Effects go to the transparent
    // list whatever their material says, because they are recognised there by their missing mesh.
    std::vector<Item> opaque, transparent;
    for (Renderer* renderer : RenderRegistry::Instance().renderers) {
        if (!camera.SeesLayer(renderer->gameObject()->layer())) continue;
        if (renderer->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
        const Material* material = renderer->sharedMaterial();
        if (!material) continue;
        const Bounds bounds = renderer->worldBounds();
        const float reach = glm::length(bounds.extents) + BendReach(*material, bounds.center, view.position);
        // The distance is depth along the view direction, not the straight line: an offset of (3,
        // 0, 4) from a camera facing +z gives 4, not 5.
        Item item{renderer, material, nullptr, glm::dot(bounds.center - view.position, forward), renderer->receiveShadows};
        // Only meshes are tested against the frustum here; an effect drops out later if it builds
        // no geometry.
        if (renderer->kind() == RendererKind::Mesh) {
            if (!frustum.Sees(bounds.center, reach)) continue;
            const Mesh* full = static_cast<const MeshRenderer*>(renderer)->mesh();
            if (!full || full->triangles().empty()) continue;
            // Each view picks the detail mesh by the distance from the main camera, so a second
            // camera shows the same mesh. The view's own position counts only when there is no
            // main camera.
            const Camera* main = Camera::main();
            const Vector3 eye = main ? main->transform()->position() : view.position;
            item.mesh = &full->ForDistance(glm::length(bounds.center - eye));
        }
        (item.mesh && !material->transparent() ? opaque : transparent).push_back(item);
    }
    // Material, mesh and shadow flag are the fields sameBatch compares, so equal draws end up side
    // by side and merge into one batch. Lit materials come first.
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        const bool litA = a.material->shader() == MaterialShader::Lit, litB = b.material->shader() == MaterialShader::Lit;
        if (litA != litB) return litA;
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
        return a.receiveShadows < b.receiveShadows;
    });
    const auto sameBatch = [](const Item& first, const Item& next) {
        return next.mesh && next.material == first.material && next.mesh == first.mesh &&
               next.receiveShadows == first.receiveShadows;
    };
    builder.Batches(opaque, view.opaque, sameBatch);

    // Farthest first, as blending needs. Merging must not disturb this order, so two equal meshes
    // with another draw between them stay separate batches.
    std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
        if (a.distance != b.distance) return a.distance > b.distance;
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        return std::less<const Mesh*>()(a.mesh, b.mesh);
    });
    BillboardView billboard;
    billboard.position = view.position;
    billboard.right = view.right;
    billboard.up = view.up;
    billboard.forward = forward;
    for (size_t i = 0; i < transparent.size();) {
        const Item& first = transparent[i];
        if (!first.mesh) {
            // Advanced before the early continue below, which would otherwise come back to the
            // same effect forever.
            ++i;
            CapturedEffect effect;
            effect.material = builder.MaterialIndex(first.material);
            effect.particles = first.renderer->kind() == RendererKind::Particles;
            first.renderer->BuildGeometry(billboard, effect.geometry);
            if (effect.geometry.indices.empty()) continue;
            if (effect.particles) {
                const std::vector<BillboardVertex>& v = effect.geometry.vertices;
                // Each four vertices are one quad: the centre is the midpoint of opposite corners
                // 0 and 2, the half size half the edge from 0 to 1. Corners (0,0), (2,0), (2,2),
                // (0,2) give centre (1,1) and half size 1. The quads then replace the geometry,
                // which is cleared.
                for (size_t q = 0; q + 3 < v.size(); q += 4) {
                    CapturedEffect::Quad quad;
                    quad.center = (v[q].position + v[q + 2].position) * 0.5f;
                    quad.halfSize = glm::length(v[q + 1].position - v[q].position) * 0.5f;
                    std::copy(v[q].color, v[q].color + 4, quad.color);
                    effect.quads.push_back(quad);
                }
                effect.geometry.Clear();
            }
            // The entry takes the index the effect is about to get, so it must be added before the
            // effect itself.
            view.transparent.push_back({true, static_cast<int>(view.effects.size())});
            view.effects.push_back(std::move(effect));
            continue;
        }
        size_t end = i + 1;
        while (end < transparent.size() && sameBatch(first, transparent[end])) ++end;
        std::vector<Item> run(transparent.begin() + static_cast<std::ptrdiff_t>(i),
                              transparent.begin() + static_cast<std::ptrdiff_t>(end));
        view.transparent.push_back({false, static_cast<int>(view.batches.size())});
        // The run was matched above, so the predicate accepts everything and exactly one batch
        // comes out, the one the entry just added points to.
        builder.Batches(run, view.batches, [](const Item&, const Item&) { return true; });
        i = end;
    }

    const Camera* main = Camera::main();
    for (const UiDrawList* list : RenderRegistry::Instance().uiLists) {
        if (!list || list->space != UiDrawList::Space::World) continue;
        // A world list without its own camera belongs to the main one; with no main camera either,
        // no view takes it.
        const Camera* drawer = list->camera ? list->camera : main;
        if (drawer == &camera) view.worldUi.push_back(*list);
    }
    out.views.push_back(std::move(view));
}

}  // namespace

// Still casters are left out, since they are not redrawn each frame. With shadows on, 3 moving
// batches, a view of 10 opaque batches and 4 transparent entries, and a screen list of 5 commands
// make 22.
int FrameContent::drawCalls() const {
    int calls = lighting.shadows ? static_cast<int>(movingCasters.size()) : 0;
    for (const CapturedView& view : views) {
        calls += static_cast<int>(view.opaque.size() + view.transparent.size());
        for (const UiDrawList& list : view.worldUi) calls += static_cast<int>(list.commands.size());
    }
    for (const UiDrawList& list : screenUi) calls += static_cast<int>(list.commands.size());
    return calls;
}

// The size is only recorded: viewports come from each camera's pixelRect and are not rescaled to
// it.
FrameContent CaptureFrame(int width, int height) {
    FrameContent out;
    out.width = width;
    out.height = height;
    out.lighting = RenderRegistry::Instance().lastLighting;
    Builder builder(out);
    std::vector<Camera*> cameras;
    Camera::GetAllCameras(cameras);
    Camera* main = Camera::main();
    // Without a main camera the first one listed decides which layers cast shadows.
    if (!main && !cameras.empty()) main = cameras.front();
    if (out.lighting.shadows && main) CaptureCasters(*main, builder, out);
    for (Camera* camera : cameras) CaptureView(*camera, builder, out);
    for (const UiDrawList* list : RenderRegistry::Instance().uiLists) {
        if (list && list->space == UiDrawList::Space::Screen) out.screenUi.push_back(*list);
    }
    return out;
}

}  // namespace brakmoor::bench
