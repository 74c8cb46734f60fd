#pragma once
// A world's look for the track it lays: the track types' segments are shared by every
// world (pooled in the start-up scene), so when a world loads it paints their shared
// materials its own way: the props' tint (dusk tones, warm sand, snow light) and the snow
// lying on what faces up. Every world sets both, so a world switch repaints the track.

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/data/asset.h"
#include "engine/render/material.h"

#include <vector>

namespace brakmoor {

class WorldPalette : public Component {
    BRAKMOOR_REFLECT(WorldPalette)
public:
    // White-based materials of the track's props: their colour becomes the tint.
    std::vector<Asset<Material>> tintMaterials;
    Color tint = Color::White();
    // Materials that take the snow cover (0: none, 1: every upward face white).
    std::vector<Asset<Material>> coverMaterials;
    float snow = 0;

    void Awake() override;
    void Apply() const;
};

BRAKMOOR_COMPONENT(WorldPalette, BRAKMOOR_FIELD(tintMaterials), BRAKMOOR_FIELD(tint), BRAKMOOR_FIELD(coverMaterials),
                   BRAKMOOR_FIELD(snow));

}  // namespace brakmoor
