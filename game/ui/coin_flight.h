#pragma once
// A collected coin flies to the coin counter: an icon from a small set made in data
// leaves the point where the coin was picked up on screen and glides, speeding up, onto
// the counter's coin in `flightSeconds`, then hides. Every icon busy: the oldest flight
// starts over, so play never makes one. Under reduced motion no icon flies.

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

#include <vector>

namespace brakmoor {

class CoinFlight : public Component {
    BRAKMOOR_REFLECT(CoinFlight)
public:
    std::vector<Ref<RectTransform>> icons;  // children of one full-screen parent
    float flightSeconds = 0.45f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static CoinFlight* Instance();
    // A coin collected at this world point (seen by the main camera).
    void Fly(const Vector3& world);
    int flying() const;

private:
    struct Flight {
        Vector2 from{0.0f};
        float age = -1;  // below 0: the icon is free
    };
    // The counter's coin in the icons' parent's space; false while there is none.
    bool CounterPoint(const RectTransform& parent, Vector2& point) const;

    static Ref<CoinFlight> _instance;
    std::vector<Flight> flights_;
};

BRAKMOOR_COMPONENT(CoinFlight, BRAKMOOR_FIELD(icons), BRAKMOOR_FIELD(flightSeconds));

}  // namespace brakmoor
