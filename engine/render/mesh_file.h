#pragma once
// A mesh file (meshes/<name>.json) glues primitives into one mesh:
//   {"parts": [{"mesh": "box", "position": [0, 1, 0], "rotation": [0, 45, 0],
//               "scale": [1, 2, 1], "color": "#ffcc00"}, ...]}
// Part colours become vertex colours, multiplied with the material colour. With
// "coarseBeyond": d the file also builds the same parts with few facets, drawn instead
// beyond d units from the main camera (trees and bushes along the track).

#include "engine/render/mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace brakmoor {

class MeshFile {
public:
    // path is relative to the asset root; null with error set when the file is wrong.
    static std::shared_ptr<Mesh> Load(const std::string& path, std::string& error);
    static std::shared_ptr<Mesh> Parse(const std::string& text, const std::string& file, std::vector<std::string>& errors);
};

}  // namespace brakmoor
