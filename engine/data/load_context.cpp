#include "engine/data/load_context.h"

#include <string>

namespace brakmoor {

void LoadContext::Error(int line, std::string_view message) {
    std::string text = file_ + ":" + std::to_string(line) + ": ";
    if (!field_.empty()) text += field_ + ": ";
    text += message;
    AddRawError(std::move(text));
}

void LoadContext::AddRawError(std::string line) {
    for (const std::string& error : errors_) {
        if (error == line) return;
    }
    errors_.push_back(std::move(line));
}

}  // namespace brakmoor
