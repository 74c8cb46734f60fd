#include "engine/data/asset.h"

namespace brakmoor {

AssetLibrary& AssetLibrary::Instance() {
    static AssetLibrary library;
    return library;
}

std::shared_ptr<void> AssetLibrary::LoadErased(std::type_index type, const std::string& path, std::string& error) {
    const auto key = std::make_pair(type, path);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    const auto loader = loaders_.find(type);
    if (loader == loaders_.end()) {
        error = "no loader for this kind of asset";
        return nullptr;
    }
    auto loaded = loader->second(path, error);
    if (loaded) cache_[key] = loaded;
    return loaded;
}

void AssetLibrary::UnloadUnused() {
    std::erase_if(cache_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace brakmoor
