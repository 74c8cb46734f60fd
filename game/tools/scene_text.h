#pragma once
// Finds where values sit in a data file's text, so a tool can rewrite one part of a
// scene and leave every comment and line break elsewhere as the designer wrote them.
// Offsets are byte positions; a span is [begin, end). The text must already parse.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace brakmoor::scene_text {

struct Span {
    size_t begin = 0;
    size_t end = 0;
};

// The value of key in the object that starts at objectBegin ('{'); nothing when the
// object has no such key.
std::optional<Span> FindMember(std::string_view text, size_t objectBegin, std::string_view key);
// The elements of the array that starts at arrayBegin ('[').
std::vector<Span> ArrayElements(std::string_view text, size_t arrayBegin);
// Where the first character of the document's value is.
size_t DocumentStart(std::string_view text);
// The indentation of the line that holds offset.
std::string_view IndentOf(std::string_view text, size_t offset);

}  // namespace brakmoor::scene_text
