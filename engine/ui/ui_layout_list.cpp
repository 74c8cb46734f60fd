// A root canvas' draw list kept up to date with its records: the vertices of a graphic
// whose rectangle, matrix, colour or geometry changed are written again where they lie;
// the list is filled afresh only when a graphic comes, goes or changes its vertex count
// or texture.

#include "engine/ui/ui_layout.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_layout_maths.h"

namespace brakmoor {

// Multiplies the graphic's colour, its tint and the alpha gathered from the canvas groups, then
// turns the result into bytes. Colour alpha 0.5, tint alpha 1 and group alpha 0.5 give 0.25,
// stored as 64. On false the output bytes are left as they were.
bool UiLayout::ShadeOf(const Graphic& graphic, float alpha, CanvasRecords::Shade& rgba) {
    const Color& base = graphic.color();
    const Color& tint = graphic.tint();
    const float a = base.a * tint.a * alpha;
    if (a <= 0.0f) return false;
    rgba[0] = ui_layout::ToByte(base.r * tint.r);
    rgba[1] = ui_layout::ToByte(base.g * tint.g);
    rgba[2] = ui_layout::ToByte(base.b * tint.b);
    rgba[3] = ui_layout::ToByte(a);
    return true;
}

// Asks the graphic for its mesh and writes each vertex moved by the node's matrix and tinted by
// the entry's shade. The caller sets entry.shade first and gives room at out for the whole mesh,
// as nothing is checked here.
void UiLayout::WriteVertices(const CanvasFrame& frame, const CanvasRecords::Node& node,
                             const CanvasRecords::GraphicEntry& entry, UiVertex* out) {
    const UiMesh& mesh = entry.graphic->Mesh(node.rect);
    const CanvasRecords::Shade& rgba = entry.shade;
    const bool screen = frame.space == UiDrawList::Space::Screen;
    const Matrix4& matrix = node.matrix;
    for (const UiVertex& local : mesh.vertices) {
        const Vector4 point = matrix * Vector4(local.x, local.y, 0.0f, 1.0f);
        UiVertex vertex = local;
        // Screen lists are written in pixels: with a centre at 400 and a scale of 2, canvas x 10
        // lands at 420. Other lists keep canvas units.
        vertex.x = screen ? frame.pixelCenter.x + point.x * frame.scale : point.x;
        vertex.y = screen ? frame.pixelCenter.y + point.y * frame.scale : point.y;
        // The fraction is dropped: 128 shaded by 128 gives 16384 / 255, stored as 64, while 255
        // leaves the other factor unchanged.
        vertex.r = static_cast<uint8_t>(local.r * rgba[0] / 255);
        vertex.g = static_cast<uint8_t>(local.g * rgba[1] / 255);
        vertex.b = static_cast<uint8_t>(local.b * rgba[2] / 255);
        vertex.a = static_cast<uint8_t>(local.a * rgba[3] / 255);
        *out++ = vertex;
    }
}

void UiLayout::WriteList(CanvasFrame& frame) {
    CanvasRecords& records = frame.canvas->records();
    UiDrawList& list = frame.canvas->drawList();
    // The list may be longer than recorded, as others append to it, but a shorter one no longer
    // holds the recorded ranges and is filled again.
    if (records.listValid && list.vertices.size() >= records.listVertices && list.indices.size() >= records.listIndices &&
        list.commands.size() >= records.listCommands) {
        // What was added after the canvas' own graphics (the focus ring) is drawn again later.
        list.vertices.resize(records.listVertices);
        list.indices.resize(records.listIndices);
        list.commands.resize(records.listCommands);
        if (RewriteChanged(frame)) return;
    }
    // Also reached when RewriteChanged gave up halfway; its partial writes do not matter, because
    // filling starts from a cleared list.
    FillList(frame);
}

// Walks the recorded graphics and rewrites the changed ones inside the vertex and index ranges
// they got in FillList. No range may grow, shrink or move here, since the following entries and
// the draw commands rely on them.
bool UiLayout::RewriteChanged(CanvasFrame& frame) {
    CanvasRecords& records = frame.canvas->records();
    UiDrawList& list = frame.canvas->drawList();
    for (CanvasRecords::GraphicEntry& entry : records.graphics) {
        if (!entry.enabled) continue;
        Graphic& graphic = *entry.graphic;
        const CanvasRecords::Node& node = records.nodes[static_cast<size_t>(entry.node)];
        const bool moved = node.changes != entry.nodeChanges;
        // Nothing about it changed since it was written: most graphics, most frames.
        if (!moved && graphic.changes() == entry.graphicChanges && !graphic.rebuildAsked()) continue;
        // Set before the mesh is asked for, so that a mesh built now sees the scale of the new
        // matrix.
        if (moved) graphic.SetPixelScale(ui_layout::PixelScale(frame.space, *frame.canvas, frame.scale, node.matrix));
        const UiMesh& mesh = graphic.Mesh(node.rect);
        // Both counts are stored after the mesh call, so changes made while building are not taken
        // for new ones next time.
        entry.graphicChanges = graphic.changes();
        entry.nodeChanges = node.changes;
        CanvasRecords::Shade shade{};
        const bool drawn = !mesh.indices.empty() && ShadeOf(graphic, node.alpha, shade);
        if (drawn != entry.drawn) return false;
        if (!drawn) continue;
        // Ranges lie end to end: a graphic with 4 vertices from 8 is followed by one at 12, so a
        // mesh of 8 would overwrite its neighbour. The texture belongs to the draw command, which
        // may cover several graphics.
        if (mesh.vertices.size() != entry.vertexCount || mesh.indices.size() != entry.indexCount ||
            graphic.mainTexture() != entry.texture) {
            return false;
        }
        const bool rebuilt = graphic.meshBuildCount() != entry.meshBuilds;
        const bool shaded = shade != entry.shade;
        // A count can go up without a visible effect, such as a colour set that ends in the same
        // bytes.
        if (!rebuilt && !shaded && !moved) continue;
        entry.shade = shade;
        WriteVertices(frame, node, entry, &list.vertices[entry.firstVertex]);
        if (rebuilt) {
            // Mesh indices start at zero for each graphic: with firstVertex 8, indices 0, 1, 2
            // become 8, 9, 10. Moving or tinting leaves them as they are, so only a rebuilt mesh
            // needs this.
            for (size_t k = 0; k < mesh.indices.size(); ++k) list.indices[entry.firstIndex + k] = entry.firstVertex + mesh.indices[k];
        }
        entry.meshBuilds = graphic.meshBuildCount();
        ++records.graphicsWritten;
    }
    return true;
}

// Lays the enabled graphics into an empty list in record order, noting in each entry where its
// vertices and indices went so that RewriteChanged can find them again.
void UiLayout::FillList(CanvasFrame& frame) {
    CanvasRecords& records = frame.canvas->records();
    UiDrawList& list = frame.canvas->drawList();
    list.Clear();
    for (CanvasRecords::GraphicEntry& entry : records.graphics) {
        // Cleared first, so that an entry skipped below counts as not drawn when RewriteChanged
        // compares it.
        entry.drawn = false;
        if (!entry.enabled) continue;
        Graphic& graphic = *entry.graphic;
        const CanvasRecords::Node& node = records.nodes[static_cast<size_t>(entry.node)];
        graphic.SetPixelScale(ui_layout::PixelScale(frame.space, *frame.canvas, frame.scale, node.matrix));
        const UiMesh& mesh = graphic.Mesh(node.rect);
        // Stored for graphics that draw nothing too, which lets RewriteChanged pass over them
        // until they change.
        entry.graphicChanges = graphic.changes();
        entry.nodeChanges = node.changes;
        if (mesh.indices.empty() || !ShadeOf(graphic, node.alpha, entry.shade)) continue;

        entry.drawn = true;
        entry.firstVertex = static_cast<uint32_t>(list.vertices.size());
        entry.vertexCount = static_cast<uint32_t>(mesh.vertices.size());
        entry.firstIndex = static_cast<uint32_t>(list.indices.size());
        entry.indexCount = static_cast<uint32_t>(mesh.indices.size());
        entry.texture = graphic.mainTexture();
        entry.meshBuilds = graphic.meshBuildCount();
        // The list grows before the address is taken, as growing can move the storage.
        list.vertices.resize(list.vertices.size() + mesh.vertices.size());
        WriteVertices(frame, node, entry, &list.vertices[entry.firstVertex]);
        for (uint32_t index : mesh.indices) list.indices.push_back(entry.firstVertex + index);

        if (!list.commands.empty()) {
            UiDrawCommand& last = list.commands.back();
            // Neighbours with one texture share a command: one covering indices 0 to 5 grows from
            // 6 to 12 when the next graphic adds 6. Only the last command is tried, which keeps
            // the draw order.
            if (last.texture == entry.texture && last.firstIndex + last.indexCount == entry.firstIndex && !last.clipEnabled) {
                last.indexCount += entry.indexCount;
                continue;
            }
        }
        UiDrawCommand command;
        command.texture = entry.texture;
        command.firstIndex = entry.firstIndex;
        command.indexCount = entry.indexCount;
        list.commands.push_back(command);
    }
    // WriteList cuts the list back to these sizes, dropping whatever is appended after this point.
    records.listVertices = list.vertices.size();
    records.listIndices = list.indices.size();
    records.listCommands = list.commands.size();
    records.listValid = true;
    ++records.listBuilds;
}

}  // namespace brakmoor
