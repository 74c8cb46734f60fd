#include "engine/data/load_context.h"

namespace brakmoor {

void LoadContext::Error(int line, std::string_view message) {
    std::string text = file_ + ":" + std::to_string(line) + ": ";
    if (!field_.empty()) text += field_ + ": ";
    text += message;
    errors_.push_back(std::move(text));
}

}  // namespace brakmoor
