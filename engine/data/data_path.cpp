/*
 * Judges a path by its text alone, without touching the disk, by counting how deep each part
 * leads. Both slash kinds separate parts.
 */
#include "engine/data/data_path.h"

namespace brakmoor {

bool DataPathInside(std::string_view path, std::string& whyNot) {
    if (path.empty()) {
        whyNot = "the path is empty";
        return false;
    }
    if (path.find('\0') != std::string_view::npos) {
        whyNot = "the path holds a NUL character";
        return false;
    }
    if (path.front() == '/' || path.front() == '\\') {
        whyNot = "an absolute path leaves the data folder";
        return false;
    }
    int depth = 0;
    while (!path.empty()) {
        const size_t slash = path.find_first_of("/\\");
        const std::string_view part = path.substr(0, slash);
        if (part == "..") {
            // Checked at every part, not just at the end: "a/../b" runs 1, 0, 1 and passes, while
            // "a/../../b" reaches -1 and is refused.
            if (--depth < 0) {
                whyNot = "\"..\" leads out of the data folder";
                return false;
            }
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return true;
}

}  // namespace brakmoor
