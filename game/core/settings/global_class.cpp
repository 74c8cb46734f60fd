#include "game/core/settings/global_class.h"

namespace brakmoor {

bool GlobalClass::ToBool(std::string_view aText) { return aText == "true" || aText == "True" || aText == "TRUE"; }

}  // namespace brakmoor
