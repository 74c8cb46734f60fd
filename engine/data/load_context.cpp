/*
 * Builds the error texts of a load and keeps each distinct one once, in the order first reported.
 */
#include "engine/data/load_context.h"

#include "engine/data/file_line.h"

#include <string>

namespace brakmoor {

void LoadContext::Error(int line, std::string_view message) {
    if (field_.empty()) {
        AddRawError(FileLine(file_, line, message));
        return;
    }
    // A field gives a text like "Coin.pullSpeed: message" after the file and line.
    std::string text = field_;
    text.append(": ").append(message);
    AddRawError(FileLine(file_, line, text));
}

void LoadContext::AddRawError(std::string line) {
    for (const std::string& error : errors_) {
        if (error == line) return;
    }
    errors_.push_back(std::move(line));
}

}  // namespace brakmoor
