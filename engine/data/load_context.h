#pragma once
// What a field loader needs while a scene or prefab file is read: where errors go
// (as "file:line: message"), and how references to objects and prefabs are resolved.

#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

class GameObject;
class Object;

class LoadContext {
public:
    virtual ~LoadContext() = default;

    // Reports an error at a line of the current file, naming the field being read.
    void Error(int line, std::string_view message);
    const std::vector<std::string>& errors() const { return errors_; }
    bool failed() const { return !errors_.empty(); }

    const std::string& file() const { return file_; }
    void SetFile(std::string file) { file_ = std::move(file); }
    // The field being read ("Coin.pullSpeed"); shown in errors.
    const std::string& field() const { return field_; }
    void SetField(std::string field) { field_ = std::move(field); }

    // Sets *slot once every object of the file exists; resolve returns false with a reason
    // when the object at path is not of the wanted kind.
    using Resolver = bool (*)(void* slot, GameObject& target, std::string& whyNot);
    virtual void DeferReference(std::string_view path, int line, void* slot, Resolver resolve) = 0;
    // The inert template of a prefab, loading it if needed; null after reporting an error.
    virtual GameObject* LoadPrefab(std::string_view path, int line) = 0;

    // Adds a ready "file:line: message"; a line already reported is not repeated.
    void AddRawError(std::string line);

private:
    std::string file_;
    std::string field_;
    std::vector<std::string> errors_;
};

// Maps objects of a copied tree to their copies, so references inside the tree follow.
class CloneContext {
public:
    virtual ~CloneContext() = default;
    virtual Object* Remap(Object* original) const = 0;
};

}  // namespace brakmoor
