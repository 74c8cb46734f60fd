#pragma once
// Base of everything a canvas draws (Image, RawImage, Text). A graphic keeps its
// geometry in local units and rebuilds it only when it changed or its rectangle
// changed size; colour, tint and group alpha are applied when the canvas copies the
// geometry into its draw list, so fades and tints cost no rebuild.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/rect.h"
#include "engine/core/reflect.h"
#include "engine/ui/ui_mesh.h"

namespace brakmoor {

class Texture;

class Graphic : public Component {
    BRAKMOOR_REFLECT(Graphic)
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& color) {
        if (color == color_) return;
        color_ = color;
        ++changes_;
    }
    // Takes pointers (blocks them from what lies below) when true.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    // Set by a Selectable's colour transition; multiplies color.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& tint) {
        if (tint == tint_) return;
        tint_ = tint;
        ++changes_;
    }

    // The texture the geometry samples; null for plain white.
    virtual const Texture* mainTexture() const { return nullptr; }

    // Asks for a rebuild of the geometry before the next draw.
    void SetVerticesDirty() {
        dirty_ = true;
        ++changes_;
    }
    // Grows with every change of colour, tint or geometry: the layout passes over a
    // graphic whose count and place are as it last wrote them.
    uint32_t changes() const { return changes_; }
    // Something outside the setters (NeedsRebuild) asks for a rebuild the count does not show.
    bool rebuildAsked() const { return NeedsRebuild(); }
    // The geometry for this rectangle, rebuilt first if needed.
    const UiMesh& Mesh(const Rect& rect);
    // How many times the geometry was built (for tests and benchmarks).
    int meshBuildCount() const { return meshBuilds_; }
    // Builds the geometry once for this rectangle and keeps room to spare, so the first
    // show (and a longer text later) takes nothing from the heap; the next Mesh call
    // builds again. Not counted as a build.
    void Warm(const Rect& rect);
    // The room the geometry has, in vertices and indices.
    size_t vertexRoom() const { return mesh_.vertices.capacity(); }
    size_t indexRoom() const { return mesh_.indices.capacity(); }

    // Window pixels per local unit where the graphic is drawn (1 on world canvases); set
    // by the layout before each build, so text can bake its glyphs at the size it shows.
    float pixelScale() const { return pixelScale_; }
    void SetPixelScale(float scale) {
        if (scale == pixelScale_) return;
        pixelScale_ = scale;
        OnPixelScaleChanged();
    }

protected:
    virtual void BuildMesh(const Rect& rect, UiMesh& mesh) = 0;
    // True when something outside the graphic's setters changed what it draws.
    virtual bool NeedsRebuild() const { return false; }
    virtual void OnPixelScaleChanged() {}
    // Room for what the graphic may draw later, given what it draws now (in mesh).
    virtual void ReserveRoom(UiMesh& mesh);
    // True while BuildMesh runs for Warm (a build that counts for nothing).
    bool warming() const { return warming_; }

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    Color tint_ = Color::White();
    UiMesh mesh_;
    Rect builtRect_{0, 0, -1, -1};
    bool dirty_ = true;
    int meshBuilds_ = 0;
    float pixelScale_ = 1.0f;
    bool warming_ = false;
    uint32_t changes_ = 0;
};

BRAKMOOR_COMPONENT(Graphic, BRAKMOOR_FIELD_AS(color, color_), BRAKMOOR_FIELD_AS(raycastTarget, raycastTarget_));

}  // namespace brakmoor
