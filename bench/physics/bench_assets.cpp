/*
 * Walks up from the running executable's folder until one holds data/physics.json, and gives that
 * data folder or an empty string.
 */
#include "bench/physics/bench_assets.h"

#include <filesystem>
#include <system_error>

namespace brakmoor::bench {

std::string PhysicsAssetRoot() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    for (std::filesystem::path at = executable.parent_path(); !at.empty(); at = at.parent_path()) {
        if (std::filesystem::is_regular_file(at / "data" / "physics.json", error)) return (at / "data").string();
        // The root folder is its own parent, so without this stop the walk would never reach an
        // empty path.
        if (at == at.root_path()) break;
    }
    return {};
}

std::string PhysicsAssetRootOrRefuse(benchmark::State& state) {
    std::string root = PhysicsAssetRoot();
    if (root.empty()) state.SkipWithError("no data/physics.json in a folder above the executable");
    return root;
}

}  // namespace brakmoor::bench
