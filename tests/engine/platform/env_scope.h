#pragma once
// Sets (or clears) environment variables for one test and restores them afterwards.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brakmoor {

class EnvScope {
public:
    EnvScope() = default;
    ~EnvScope();
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

    void Set(const std::string& name, const std::string& value);
    void Unset(const std::string& name);

private:
    void Remember(const std::string& name);
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace brakmoor
