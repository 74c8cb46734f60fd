/*
 * Loads assets through loaders registered by type and caches the results in the running engine's
 * library. The loader table is shared by the process, while each engine has its own cache.
 */
#include "engine/data/asset.h"

#include "engine/core/engine.h"
#include "engine/data/data_path.h"

namespace brakmoor {

AssetLibrary& AssetLibrary::Instance() { return Engine::Instance().Module<AssetLibrary>(); }

std::map<std::type_index, AssetLibrary::ErasedLoader>& AssetLibrary::Loaders() {
    // Built on first use, so static initialisers elsewhere can register loaders in whatever order
    // they run.
    static std::map<std::type_index, ErasedLoader> loaders;
    return loaders;
}

std::shared_ptr<void> AssetLibrary::LoadErased(std::type_index type, const std::string& path, std::string& error) {
    if (!DataPathInside(path, error)) return nullptr;
    Engine* engine = Engine::TryInstance();
    AssetLibrary* library = engine ? &engine->Module<AssetLibrary>() : nullptr;
    // The type is part of the key, so one path loaded as two types gives two entries.
    const auto key = std::make_pair(type, path);
    if (library) {
        if (auto it = library->cache_.find(key); it != library->cache_.end()) return it->second;
    }
    const auto& loaders = Loaders();
    const auto loader = loaders.find(type);
    if (loader == loaders.end()) {
        error = "no loader for this kind of asset";
        return nullptr;
    }
    auto loaded = loader->second(path, error);
    // Failures are not cached, so the next request tries again.
    if (loaded && library) library->cache_[key] = loaded;
    return loaded;
}

void AssetLibrary::UnloadUnused() {
    // A count of one means that only the cache holds the asset.
    std::erase_if(cache_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace brakmoor
