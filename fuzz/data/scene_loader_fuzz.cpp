// Feeds arbitrary text to the scene/prefab loader: it must report errors, never crash,
// and leave no object of a refused file behind.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/data/prefab_library.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

enum class Shade { Light, Dark };
BRAKMOOR_ENUM(Shade, Light, Dark)

class FuzzFields : public Component {
    BRAKMOOR_REFLECT(FuzzFields)
public:
    bool flag = false;
    int count = 0;
    int64_t big = 0;
    float ratio = 0;
    std::string text;
    Shade shade = Shade::Light;
    Vector3 offset{0.0f};
    Quaternion turn{1, 0, 0, 0};
    Color tint;
    std::vector<float> values;
    Ref<GameObject> target;
    Ref<Transform> point;
    std::vector<Ref<FuzzFields>> others;
};
BRAKMOOR_COMPONENT(FuzzFields, BRAKMOOR_FIELD(flag), BRAKMOOR_FIELD(count), BRAKMOOR_FIELD(big), BRAKMOOR_FIELD(ratio), BRAKMOOR_FIELD(text), BRAKMOOR_FIELD(shade),
                   BRAKMOOR_FIELD(offset), BRAKMOOR_FIELD(turn), BRAKMOOR_FIELD(tint), BRAKMOOR_FIELD(values), BRAKMOOR_FIELD(target), BRAKMOOR_FIELD(point), BRAKMOOR_FIELD(others))

Engine& FuzzEngine() {
    // Prefab references look in a folder that does not exist: they fail cleanly.
    static Engine engine(EngineOptions{.assetRoot = "/nonexistent-brakmoor-fuzz"});
    return engine;
}

}  // namespace
}  // namespace brakmoor

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brakmoor;
    Engine& engine = FuzzEngine();
    auto live = [&engine] {
        size_t count = 0;
        for (const auto& object : engine.world().objects()) count += object ? 1 : 0;
        return count;
    };
    const size_t before = live();
    std::vector<std::string> errors;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine.scenes().prefabs().CheckText("fuzz.json", text, errors);
    engine.Frame(0.0);
    if (live() != before) std::abort();  // a refused or checked file must leave nothing behind
    return 0;
}
