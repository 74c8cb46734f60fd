#pragma once
// Asset<T>: a field that names a data file (material, sound, animator, texture) by
// path. The module that owns T registers how to load it (process-wide, from a static
// initialiser); loaded assets are shared and cached per engine, since each engine has
// its own asset root.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace brakmoor {

template <class T>
class Asset {
public:
    Asset() = default;
    Asset(std::shared_ptr<T> value, std::string path)
        : value_(std::move(value)), path_(std::make_shared<const std::string>(std::move(path))) {}
    T* get() const { return value_.get(); }
    T* operator->() const { return value_.get(); }
    T& operator*() const { return *value_; }
    explicit operator bool() const { return value_ != nullptr; }
    const std::string& path() const { return path_ ? *path_ : EmptyPath(); }
    const std::shared_ptr<T>& shared() const { return value_; }

private:
    static const std::string& EmptyPath() {
        static const std::string empty;
        return empty;
    }
    std::shared_ptr<T> value_;
    // Shared, so setting a loaded asset on a field during play copies no text.
    std::shared_ptr<const std::string> path_;
};

class AssetLibrary {
public:
    // The running engine's cache.
    static AssetLibrary& Instance();

    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& path, std::string& error)>;

    // Process-wide: how each kind of asset loads, whichever engine runs.
    template <class T>
    static void RegisterLoader(Loader<T> loader) {
        Loaders()[std::type_index(typeid(T))] = [loader = std::move(loader)](const std::string& path,
                                                                             std::string& error) {
            return std::static_pointer_cast<void>(loader(path, error));
        };
    }

    // Loads once per path and type into the running engine's cache (with no engine, each
    // call loads afresh); null with error set when it cannot.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path, std::string& error) {
        return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), path, error));
    }

    // Drops assets that nothing else holds.
    void UnloadUnused();
    void Clear() { cache_.clear(); }
    size_t cachedCount() const { return cache_.size(); }

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&, std::string&)>;
    static std::map<std::type_index, ErasedLoader>& Loaders();
    static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path, std::string& error);
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
};

}  // namespace brakmoor
