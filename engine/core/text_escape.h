#pragma once
// Text from data, the store or the command line shown in one line: control characters
// written as escapes, so a NUL cannot cut a message and a CR or LF cannot split it.

#include <string>
#include <string_view>

namespace brakmoor {

// The inspector's form, which reads back unambiguously: \\ \t \n \r \0.
std::string EscapeField(std::string_view text);
// For a message line: \0 \n \r and \xHH for the other control characters (tab and
// backslash stay as they are, so paths and tables read as before). Changes nothing
// and allocates nothing when there is no control character.
void EscapeLineControls(std::string& line);

}  // namespace brakmoor
