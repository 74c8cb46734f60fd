#pragma once
// The one rule for addresses the game may hand to the network or the desktop:
// http or https, nothing else.

#include <string_view>

namespace brakmoor {

// True for "http://..." and "https://..." (scheme in any letter case) with no
// control characters. Everything else, "file:", "javascript:", "ftp:", bare hosts, is refused.
bool IsWebUrl(std::string_view url);

}  // namespace brakmoor
