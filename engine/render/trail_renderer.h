#pragma once
// A ribbon left behind by a moving object: points are laid as it moves (at least
// minVertexDistance apart) while `emitting`, live `time` seconds, and the ribbon narrows
// from startWidth to endWidth and fades from startColor to endColor along its length.
// Points are world positions in a fixed ring, so a trail allocates nothing as it runs.

#include "engine/render/renderer.h"

#include <vector>

namespace brakmoor {

class TrailRenderer : public Renderer {
    BRAKMOOR_REFLECT(TrailRenderer)
public:
    static constexpr int kMaxPoints = 256;

    float time = 0.5f;
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    float minVertexDistance = 0.1f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    bool emitting = true;

    TrailRenderer() { shadowCastingMode = ShadowCastingMode::Off; }
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    RendererKind kind() const override { return RendererKind::Trail; }
    Bounds worldBounds() const override;
    void BuildGeometry(const BillboardView& view, BillboardBuffer& out) const override;

    bool isEmitting() const { return emitting; }
    void SetEmitting(bool on) { emitting = on; }
    // Forgets every point (a pooled bullet handed out again starts a fresh trail).
    void Clear();
    int positionCount() const { return count_; }
    Vector3 GetPosition(int index) const;  // 0 is the oldest

    // Ages and lays points; LateUpdate calls it with the frame time.
    void Step(float deltaTime);

private:
    struct Point {
        Vector3 position;
        float age;
    };
    const Point& At(int index) const { return points_[static_cast<size_t>((first_ + index) % kMaxPoints)]; }
    std::vector<Point> points_;
    int first_ = 0;
    int count_ = 0;
};

BRAKMOOR_COMPONENT(TrailRenderer, BRAKMOOR_BASE(Renderer), BRAKMOOR_FIELD(time), BRAKMOOR_FIELD(startWidth), BRAKMOOR_FIELD(endWidth),
                   BRAKMOOR_FIELD(minVertexDistance), BRAKMOOR_FIELD(startColor), BRAKMOOR_FIELD(endColor), BRAKMOOR_FIELD(emitting), BRAKMOOR_METHOD(Clear),
                   BRAKMOOR_METHOD(SetEmitting));

}  // namespace brakmoor
