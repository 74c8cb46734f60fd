#pragma once
// Names of the 32 object layers of one engine, read from the "layers" list of its
// physics.json (index = layer). Physics adds the collision matrix from the same file.

#include <array>
#include <string>
#include <string_view>

namespace brakmoor {

class Layers {
public:
    // The running engine's names.
    static Layers& Instance();
    Layers();
    // Reads names from assetRoot/physics.json over the defaults; without the file (or
    // its "layers" list) the defaults stand, whatever an earlier Load read.
    bool Load(const std::string& assetRoot, std::string& error);
    // -1 when no layer has the name.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    void SetName(int layer, std::string_view name);

private:
    void SetDefaults();
    std::array<std::string, 32> names_;
};

}  // namespace brakmoor
