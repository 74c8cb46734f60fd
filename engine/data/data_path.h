#pragma once
// Paths written in data files (prefabs, assets, scene names) name files inside the data
// folder; one that is absolute or climbs out of it with ".." is refused wherever it is read.

#include <string>
#include <string_view>

namespace brakmoor {

// True when path is relative and stays inside the folder it is read against; else whyNot.
bool DataPathInside(std::string_view path, std::string& whyNot);

}  // namespace brakmoor
