#pragma once
// A debug readout in the top-left corner: frame time and what the renderer did in the
// last frame (draw calls, renderers drawn and culled), drawn with GUI::Label.
//   {"type": "RenderStatsLabel", "color": "#ffffff", "fontSize": 16}

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/data/field_traits.h"

namespace brakmoor {

class RenderStatsLabel : public Component {
    BRAKMOOR_REFLECT(RenderStatsLabel)
public:
    Color color = Color::White();
    float fontSize = 16.0f;
    Vector2 position{8.0f, 8.0f};  // from the top-left, pixels

    void OnGUI() override;

private:
    char text_[160] = {};
};

BRAKMOOR_COMPONENT(RenderStatsLabel, BRAKMOOR_FIELD(color), BRAKMOOR_FIELD(fontSize), BRAKMOOR_FIELD(position));

}  // namespace brakmoor
