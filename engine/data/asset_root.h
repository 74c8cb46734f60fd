#pragma once
// Where data files are found when the caller has no engine at hand (asset loaders).

#include <string>
#include <string_view>

namespace brakmoor {

// The running engine's asset root; "data" when no engine runs (tools, some tests).
std::string CurrentAssetRoot();
// A path relative to that root, as a path to open.
std::string AssetFilePath(std::string_view relative);

}  // namespace brakmoor
