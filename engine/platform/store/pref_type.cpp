/*
 * Gives each preference type its text name, with "int" for a value outside the enum.
 */
#include "engine/platform/store/pref_type.h"

namespace brakmoor {

std::string_view PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::Text: return "text";
    }
    return "int";
}

}  // namespace brakmoor
