/*
 * Changes environment variables and undoes it on destruction. Set and Unset call Remember before
 * touching a variable, so the saved list holds its earlier value, or nullopt if it was unset.
 */
#include "tests/engine/platform/env_scope.h"

#include <algorithm>
#include <cstdlib>

namespace brakmoor {

EnvScope::~EnvScope() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second) {
            setenv(it->first.c_str(), it->second->c_str(), 1);
        } else {
            unsetenv(it->first.c_str());
        }
    }
}

void EnvScope::Remember(const std::string& name) {
    // Only the first change counts: a later one would save a value this scope set itself.
    if (std::any_of(saved_.begin(), saved_.end(), [&](const auto& entry) { return entry.first == name; })) return;
    const char* value = std::getenv(name.c_str());
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
}

void EnvScope::Set(const std::string& name, const std::string& value) {
    Remember(name);
    setenv(name.c_str(), value.c_str(), 1);
}

void EnvScope::Unset(const std::string& name) {
    Remember(name);
    unsetenv(name.c_str());
}

}  // namespace brakmoor
