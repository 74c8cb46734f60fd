/*
 * Builds file paths under the running engine's asset root, asking for the root again on each call.
 */
#include "engine/data/asset_root.h"

#include "engine/core/engine.h"

namespace brakmoor {

std::string CurrentAssetRoot() {
    const Engine* engine = Engine::TryInstance();
    return engine ? engine->assetRoot() : std::string("data");
}

// With the root "data", "a/b.json" becomes "data/a/b.json".
std::string AssetFilePath(std::string_view relative) {
    std::string path = CurrentAssetRoot();
    path.append("/").append(relative);
    return path;
}

}  // namespace brakmoor
