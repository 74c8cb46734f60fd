#pragma once
// The short red edge round the screen when the soldier is hurt, fading out; none under
// reduced motion. (His loss shows as a red number over him, from the hit-number pool.)

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"

#include <cstdint>
#include <string>

namespace brakmoor {

class HitFeedback : public Component {
    BRAKMOOR_REFLECT(HitFeedback)
public:
    Ref<CanvasGroup> edge;       // the red frame; hidden while its alpha is 0
    float edgeAlpha = 0.55f;     // at the hit
    float edgeSeconds = 0.35f;   // to fade out

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static HitFeedback* Instance();
    void OnSoldierHit(int64_t damage);
    bool edgeShown() const;

private:
    void SetEdge(float alpha);

    static Ref<HitFeedback> _instance;
    float edgeLeft_ = 0;
};

BRAKMOOR_COMPONENT(HitFeedback, BRAKMOOR_FIELD(edge), BRAKMOOR_FIELD(edgeAlpha), BRAKMOOR_FIELD(edgeSeconds));

}  // namespace brakmoor
