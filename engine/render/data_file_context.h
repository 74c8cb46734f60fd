#pragma once
// Reads a small data file (material, mesh) with the scene loader's field readers, so
// values are written the same way everywhere and errors come out as "file:line: message".

#include "engine/data/load_context.h"

#include <string>

namespace brakmoor {

class DataFileContext final : public LoadContext {
public:
    explicit DataFileContext(std::string file) { SetFile(std::move(file)); }
    void DeferReference(std::string_view, int line, void*, Resolver) override {
        Error(line, "object references are not allowed in this file");
    }
    GameObject* LoadPrefab(std::string_view, int line) override {
        Error(line, "prefabs are not allowed in this file");
        return nullptr;
    }
    // All errors as one text.
    std::string Joined() const {
        std::string text;
        for (const std::string& line : errors()) text += (text.empty() ? "" : "; ") + line;
        return text;
    }
};

// Reads the file under the asset root into text; false when it cannot.
bool ReadAssetFile(const std::string& path, std::string& text);

}  // namespace brakmoor
