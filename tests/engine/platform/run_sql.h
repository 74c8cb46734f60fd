#pragma once
// Runs SQL on a store file behind the store's back, as another tool would.

#include <string>

namespace brakmoor {

// Empty on success, else SQLite's message.
std::string RunSql(const std::string& path, const char* sql);

}  // namespace brakmoor
