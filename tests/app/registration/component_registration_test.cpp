// Every component the sources declare is in the type registry of an executable that links
// the engine and the game as the game does, so scene data naming any of them loads. The
// names come from the sources themselves; this file includes no component header, or it
// would register what it includes.

#include "engine/core/type_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#ifndef BRAKMOOR_SOURCE_ROOT
#error "BRAKMOOR_SOURCE_ROOT names the source tree"
#endif

namespace brakmoor {
namespace {

struct Declared {
    std::string name;
    std::string where;  // file:line
};

// The component a line declares with BRAKMOOR_COMPONENT(Name ...) or
// BRAKMOOR_COMPONENT_SOURCE(Name ...) at its start, else empty (comments and the macros'
// own definitions start otherwise).
std::string DeclaredName(std::string_view line) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    line.remove_prefix(start);
    for (std::string_view macro : {"BRAKMOOR_COMPONENT(", "BRAKMOOR_COMPONENT_SOURCE("}) {
        if (!line.starts_with(macro)) continue;
        line.remove_prefix(macro.size());
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        const size_t end = std::min(line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_0123456789"),
                                    line.size());
        return std::string(line.substr(0, end));
    }
    return {};
}

std::vector<Declared> DeclaredComponents(const std::string& folder) {
    std::vector<Declared> found;
    const std::filesystem::path root = std::filesystem::path(BRAKMOOR_SOURCE_ROOT) / folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string name = DeclaredName(line);
            if (name.empty()) continue;
            const std::string file = std::filesystem::relative(entry.path(), BRAKMOOR_SOURCE_ROOT).string();
            found.push_back({name, file + ":" + std::to_string(number)});
        }
    }
    return found;
}

TEST(ComponentRegistration, EveryDeclaredComponentResolvesByName) {
    for (const char* folder : {"engine", "game"}) {
        const std::vector<Declared> declared = DeclaredComponents(folder);
        EXPECT_GT(declared.size(), 20u) << "the sources under " << folder << " were not read";
        for (const Declared& component : declared) {
            EXPECT_NE(TypeRegistry::Global().Find(component.name), nullptr)
                << component.where << ": " << component.name << " is declared but not registered";
        }
    }
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A component declared in a header registers from its own source (the .cpp of the same
// name, which includes the header) or, without one, from its folder's registration list,
// so the rule for adding one holds whether or not another source happens to include it.
TEST(ComponentRegistration, EveryComponentHeaderIsIncludedByItsSourceOrItsFoldersList) {
    const std::filesystem::path root(BRAKMOOR_SOURCE_ROOT);
    for (const char* folder : {"engine", "game"}) {
        for (const Declared& component : DeclaredComponents(folder)) {
            const std::filesystem::path header = component.where.substr(0, component.where.find(':'));
            if (header.extension() != ".h") continue;
            const std::string include = "#include \"" + header.string() + "\"";
            std::filesystem::path source = root / header;
            source.replace_extension(".cpp");
            if (!std::filesystem::exists(source)) {
                source = root / header.parent_path() / (header.parent_path().filename().string() + "_registrations.cpp");
            }
            EXPECT_NE(FileText(source).find(include), std::string::npos)
                << component.where << ": " << component.name << " is not included by "
                << std::filesystem::relative(source, root).string();
        }
    }
}

// The three that were once declared and never registered, named so a rename shows here.
TEST(ComponentRegistration, ComponentsOnlyDataNamesAreRegistered) {
    for (const char* name : {"DrawGizmoSelf", "ButtonObject", "GUIButton"}) {
        EXPECT_NE(TypeRegistry::Global().Find(name), nullptr) << name;
    }
}

TEST(ComponentRegistration, EachNameIsDeclaredOnce) {
    std::set<std::string> seen;
    for (const char* folder : {"engine", "game"}) {
        for (const Declared& component : DeclaredComponents(folder)) {
            EXPECT_TRUE(seen.insert(component.name).second) << component.where << ": " << component.name << " again";
        }
    }
}

}  // namespace
}  // namespace brakmoor
