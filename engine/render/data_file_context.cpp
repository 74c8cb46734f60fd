#include "engine/render/data_file_context.h"

#include "engine/core/engine.h"

#include <fstream>
#include <sstream>

namespace brakmoor {

bool ReadAssetFile(const std::string& path, std::string& text) {
    const Engine* engine = Engine::TryInstance();
    std::ifstream file((engine ? engine->assetRoot() : std::string("data")) + "/" + path, std::ios::binary);
    if (!file) return false;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    text = bytes.str();
    return true;
}

}  // namespace brakmoor
