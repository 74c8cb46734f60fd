/*
 * Loads a data file's text, with its path resolved against the asset root.
 */
#include "engine/render/data_file_context.h"

#include "engine/data/asset_root.h"
#include "engine/data/read_text_file.h"

namespace brakmoor {

bool ReadAssetFile(const std::string& path, std::string& text) {
    return ReadTextFile(AssetFilePath(path), text);
}

}  // namespace brakmoor
