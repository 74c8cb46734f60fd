#pragma once
// Names of the 32 object layers, read from the "layers" list of data/physics.json
// (index = layer). Physics adds the collision matrix from the same file.

#include <array>
#include <string>
#include <string_view>

namespace brakmoor {

class Layers {
public:
    static Layers& Instance();
    // Reads names from assetRoot/physics.json; missing file leaves the defaults.
    bool Load(const std::string& assetRoot, std::string& error);
    // -1 when no layer has the name.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    void SetName(int layer, std::string_view name);

private:
    Layers();
    std::array<std::string, 32> names_;
};

}  // namespace brakmoor
