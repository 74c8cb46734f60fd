// `--check-data` and start rule for tuning.json: an unknown field is refused, so a name
// under "components" that no component has (a misspelt one) is refused too. Registered by
// the game, whose processes know every component type.

#include "engine/core/type_registry.h"
#include "engine/data/data_check.h"
#include "engine/data/file_line.h"
#include "engine/data/json.h"
#include "engine/data/prefab_library.h"
#include "engine/data/read_text_file.h"

#include <string>
#include <vector>

namespace brakmoor {
namespace {

void CheckTunedComponents(const std::string& root, std::vector<std::string>& errors) {
    std::string text;
    JsonError parseError;
    if (!ReadTextFile(root + "/" + PrefabLibrary::kTuningFile, text)) return;  // none, or the loader reports it
    const auto document = ParseJson(text, parseError);
    const JsonValue* byType = document && document->isObject() ? document->Find("components") : nullptr;
    if (!byType || !byType->isObject()) return;
    for (const auto& [name, fields] : byType->members()) {
        if (TypeRegistry::Global().Find(name)) continue;
        errors.push_back(FileLine(PrefabLibrary::kTuningFile, fields.line(), "components: unknown component \"" + name + "\""));
    }
}

const bool registered = [] {
    DataCheck::RegisterTreeCheck(CheckTunedComponents);
    DataCheck::RegisterStartCheck(CheckTunedComponents);
    return true;
}();

}  // namespace
}  // namespace brakmoor
