#pragma once

#include <cstdint>
#include <string_view>

namespace brakmoor {

// A preference keeps the type it was written with; reading it as another type gives the default.
enum class PrefType : uint8_t { Int, Float, Text };

// The names the store file and the inspector use: "int", "float", "text".
std::string_view PrefTypeName(PrefType type);

}  // namespace brakmoor
