/*
 * Holds one integer per option in values_, indexed by the enum, and pushes them into the app, the
 * render quality, the frame-time readout and GuiMove's tweens. Awake fills in the defaults, Start
 * replaces them with stored values and applies them, and Set then changes one at a time. Update
 * works the other way, copying switches flipped elsewhere back into the options.
 */
#include "game/ui/comfort_settings.h"

#include "engine/platform/app.h"
#include "engine/platform/store/prefs.h"
#include "engine/render/render_quality.h"
#include "engine/ui/frame_time_readout.h"
#include "game/core/settings/manager_instance.h"
#include "game/progress/local_data_manager.h"
#include "game/ui/gui_move.h"

#include <algorithm>

namespace brakmoor {
namespace {

struct OptionInfo {
    const char* name;
    int byDefault;
    int max;
};

// Rows follow the order of ComfortSettings::Option, because Info indexes by the enum's value; a
// misplaced row would give an option another one's key, default and range. The name is part of the
// stored key, so renaming it loses the saved choice.
constexpr std::array<OptionInfo, ComfortSettings::kOptionCount> kOptions{{
    {"pauseOnFocusLoss", 1, 1},
    {"reducedMotion", 0, 1},
    {"frameTime", 0, 1},
    {"vsync", 1, 1},
    {"fullscreen", 0, 1},
    {"shadows", 1, 1},
    {"fullParticles", 1, 1},
    {"renderScale", 0, static_cast<int>(ComfortSettings::kRenderScales.size()) - 1},
    {"aimAssist", 0, 1},
}};

const OptionInfo& Info(ComfortSettings::Option option) { return kOptions[static_cast<size_t>(option)]; }

}  // namespace

ComfortSettings* ComfortSettings::Instance() { return FindManager(_instance); }

bool ComfortSettings::ReducedMotion() { return IsOn(Option::ReducedMotion); }

bool ComfortSettings::PauseOnFocusLoss() { return IsOn(Option::PauseOnFocusLoss); }

bool ComfortSettings::AimAssist() { return IsOn(Option::AimAssist); }

bool ComfortSettings::IsOn(Option option) {
    // The instance is looked up only once an engine exists; before that the default answers.
    const ComfortSettings* settings = Engine::TryInstance() ? Instance() : nullptr;
    return settings ? settings->Get(option) == 1 : Info(option).byDefault == 1;
}

std::string ComfortSettings::Key(Option option) {
    return App::Global().identifier() + ".comfort." + Info(option).name;
}

int ComfortSettings::Default(Option option) { return Info(option).byDefault; }
int ComfortSettings::Max(Option option) { return Info(option).max; }

Prefs& ComfortSettings::Store() {
    const LocalDataManager* data = LocalDataManager::Instance();
    return data ? data->store() : Prefs::Global();
}

void ComfortSettings::Awake() {
    _instance = this;
    for (int i = 0; i < kOptionCount; ++i) values_[static_cast<size_t>(i)] = Default(static_cast<Option>(i));
}

void ComfortSettings::Start() {
    const Prefs& prefs = Store();
    for (int i = 0; i < kOptionCount; ++i) {
        const auto option = static_cast<Option>(i);
        // A stored value out of range (an older or hand-edited store) falls back to the default.
        const int stored = prefs.GetInt(Key(option), Default(option));
        // The range check also keeps the render scale a valid index into kRenderScales: a stored 3
        // becomes 0, which is full scale.
        values_[static_cast<size_t>(i)] = stored >= 0 && stored <= Max(option) ? stored : Default(option);
    }
    Apply();
}

void ComfortSettings::Update() {
    // F11 and F3 flip the switches behind the settings' back; keep the saved choice with them.
    if (App::Global().fullscreen() != (Get(Option::Fullscreen) == 1)) Set(Option::Fullscreen, App::Global().fullscreen());
    const FrameTimeReadout* readout = FrameTimeReadout::TryInstance();
    if (readout && readout->shown() != (Get(Option::FrameTime) == 1)) Set(Option::FrameTime, readout->shown());
}

void ComfortSettings::Set(Option option, int value) {
    value = std::clamp(value, 0, Max(option));
    int& slot = values_[static_cast<size_t>(option)];
    if (slot == value) return;
    // The slot must change before Apply, which reads values_ and not the argument.
    slot = value;
    Apply();
    Prefs& prefs = Store();
    prefs.SetInt(Key(option), value);
    prefs.Save();
}

// Writes the whole set each time, whichever option changed. PauseOnFocusLoss and AimAssist are not
// pushed anywhere; they are read through their static queries.
void ComfortSettings::Apply() const {
    GuiMove::tweenEnabled = Get(Option::ReducedMotion) != 1;
    App& app = App::Global();
    app.SetVsync(Get(Option::Vsync) == 1);
    app.SetFullscreen(Get(Option::Fullscreen) == 1);
    FrameTimeReadout::Instance().SetShown(Get(Option::FrameTime) == 1);
    RenderQuality& quality = RenderQuality::Instance();
    quality.shadows = Get(Option::Shadows) == 1;
    // The option means full and the flag means half, hence the inverted test.
    quality.halfParticles = Get(Option::FullParticles) != 1;
    quality.renderScale = kRenderScales[static_cast<size_t>(Get(Option::RenderScale))];
}

}  // namespace brakmoor
