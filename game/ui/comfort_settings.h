#pragma once
// The player's comfort and display choices, each kept in the preference store under a
// key of its own (ID + ".comfort." and the option's name, none of them a progress key),
// read before the start-up scene's first frame from the store the saved progress uses,
// and applied the moment one changes: pausing when
// the window loses focus, reduced motion, the frame-time readout, vsync, fullscreen,
// shadows, particles, the 3D render scale and the aim assist (the helicopter aims
// and fires by itself while no finger is held). F11 and F3 flip two of them from the
// keyboard; those are saved as well. No option changes the game's speed.

#include "engine/core/reflect.h"
#include "engine/core/ref.h"

#include <array>
#include <string>

namespace brakmoor {

class Prefs;

class ComfortSettings : public Component {
    BRAKMOOR_REFLECT(ComfortSettings)
public:
    enum class Option {
        PauseOnFocusLoss,
        ReducedMotion,
        FrameTime,
        Vsync,
        Fullscreen,
        Shadows,
        FullParticles,
        RenderScale,
        AimAssist
    };
    static constexpr int kOptionCount = 9;
    // Render scale steps: 100 %, 75 %, 50 % of the game screen.
    static constexpr std::array<float, 3> kRenderScales{1.0f, 0.75f, 0.5f};

    static ComfortSettings* Instance();
    // What the rest of the game asks; the defaults when no settings live.
    static bool ReducedMotion();
    static bool PauseOnFocusLoss();
    static bool AimAssist();

    void Awake() override;
    void Start() override;
    void Update() override;

    int Get(Option option) const { return values_[static_cast<size_t>(option)]; }
    // Clamped to the option's range, applied, saved and flushed; nothing when unchanged.
    void Set(Option option, int value);

    static std::string Key(Option option);
    static int Default(Option option);
    static int Max(Option option);

private:
    void Apply() const;
    // The live settings' switch, else its default.
    static bool IsOn(Option option);
    static Prefs& Store();

    std::array<int, kOptionCount> values_{};
    static inline Ref<ComfortSettings> _instance;
};

BRAKMOOR_COMPONENT(ComfortSettings);

}  // namespace brakmoor
