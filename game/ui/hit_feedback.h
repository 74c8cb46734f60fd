#pragma once
// What the player is shown when the soldier is hurt: his loss as a red number over him
// (from the hit-number pool) and a short red edge round the screen that fades out. Under
// reduced motion only the number shows, standing still as every hit number does.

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
    float numberHeight = 2.2f;   // over his feet, world units

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static HitFeedback* Instance();
    void OnSoldierHit(int64_t damage, const Vector3& feet);
    bool edgeShown() const;

private:
    void SetEdge(float alpha);

    static Ref<HitFeedback> _instance;
    float edgeLeft_ = 0;
    std::string damageText_;  // reused: a hit builds its text without the heap
};

BRAKMOOR_COMPONENT(HitFeedback, BRAKMOOR_FIELD(edge), BRAKMOOR_FIELD(edgeAlpha), BRAKMOOR_FIELD(edgeSeconds),
                   BRAKMOOR_FIELD(numberHeight));

}  // namespace brakmoor
