#pragma once
// How much the renderer does, per engine, as the player chose: shadows on or off, every
// particle or every second one, and the size the 3D picture is drawn at before it is
// scaled up to the game screen (the screen's own UI is always drawn at full size).
// Read at every frame, so a change shows at once; none changes the game's speed.

namespace brakmoor {

struct RenderQuality {
    static constexpr float kMinScale = 0.5f;

    // The running engine's, made on first use.
    static RenderQuality& Instance();
    // Null when nothing ever asked for less than full quality.
    static const RenderQuality* Find();

    bool shadows = true;
    bool halfParticles = false;
    float renderScale = 1.0f;  // kMinScale to 1

    float ClampedScale() const { return renderScale < kMinScale ? kMinScale : renderScale > 1.0f ? 1.0f : renderScale; }
};

}  // namespace brakmoor
