/*
 * Scans the text by byte offset without building a tree. The skip helpers take a position and
 * return the one just past what they skipped, or the text's end when it runs out, and the public
 * lookups chain them to step over keys and values. Spans index the text as passed in, so an edit
 * that changes its length shifts the positions after it.
 */
#include "game/tools/scene_text.h"

namespace brakmoor::scene_text {
namespace {

// Skips blanks and comments from pos.
size_t SkipBlank(std::string_view text, size_t pos) {
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++pos;
        } else if (text.substr(pos, 2) == "//") {
            // Stops on the line break itself, which the next round skips as a blank.
            pos = text.find('\n', pos);
            if (pos == std::string_view::npos) return text.size();
        } else if (text.substr(pos, 2) == "/*") {
            // Searching two characters on keeps the opening star from also closing the comment.
            pos = text.find("*/", pos + 2);
            if (pos == std::string_view::npos) return text.size();
            pos += 2;
        } else {
            break;
        }
    }
    return pos;
}

size_t SkipString(std::string_view text, size_t pos) {
    for (++pos; pos < text.size(); ++pos) {
        if (text[pos] == '\\') {
            // With the loop's own step this passes the escaped character, so an escaped quote does
            // not end the string.
            ++pos;
        } else if (text[pos] == '"') {
            return pos + 1;
        }
    }
    return text.size();
}

// The end of the value that starts at pos.
size_t SkipValue(std::string_view text, size_t pos) {
    if (pos >= text.size()) return pos;
    if (text[pos] == '"') return SkipString(text, pos);
    if (text[pos] != '{' && text[pos] != '[') {
        while (pos < text.size() && text[pos] != ',' && text[pos] != '}' && text[pos] != ']' && text[pos] != ' ' &&
               text[pos] != '\n' && text[pos] != '\t' && text[pos] != '\r' && text[pos] != '/') {
            ++pos;
        }
        return pos;
    }
    // Braces and brackets share one count: for [1, [2]] it runs 1, 2, 1, 0, and the position after
    // the last bracket is returned.
    int depth = 0;
    while (pos < text.size()) {
        pos = SkipBlank(text, pos);
        if (pos >= text.size()) break;
        const char c = text[pos];
        if (c == '"') {
            // Skipped whole, so brackets inside a string do not alter the depth.
            pos = SkipString(text, pos);
            continue;
        }
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') {
            if (--depth == 0) return pos + 1;
        }
        ++pos;
    }
    return text.size();
}

}  // namespace

size_t DocumentStart(std::string_view text) { return SkipBlank(text, 0); }

std::optional<Span> FindMember(std::string_view text, size_t objectBegin, std::string_view key) {
    if (objectBegin >= text.size() || text[objectBegin] != '{') return std::nullopt;
    size_t pos = objectBegin + 1;
    while (true) {
        pos = SkipBlank(text, pos);
        // Also ends the search at the closing brace, when no key matched.
        if (pos >= text.size() || text[pos] != '"') return std::nullopt;
        const size_t keyEnd = SkipString(text, pos);
        // Strips the quotes: a key from 4 to 9 gives the 3 characters at 5. Escapes stay
        // undecoded, so key is compared with the raw text.
        const std::string_view name = text.substr(pos + 1, keyEnd - pos - 2);
        pos = SkipBlank(text, keyEnd);
        if (pos >= text.size() || text[pos] != ':') return std::nullopt;
        const size_t valueBegin = SkipBlank(text, pos + 1);
        // A nested object is stepped over whole, so only direct members can match; of repeated
        // keys the first wins.
        const size_t valueEnd = SkipValue(text, valueBegin);
        if (name == key) return Span{valueBegin, valueEnd};
        pos = SkipBlank(text, valueEnd);
        if (pos >= text.size() || text[pos] != ',') return std::nullopt;
        ++pos;
    }
}

std::vector<Span> ArrayElements(std::string_view text, size_t arrayBegin) {
    std::vector<Span> elements;
    if (arrayBegin >= text.size() || text[arrayBegin] != '[') return elements;
    size_t pos = SkipBlank(text, arrayBegin + 1);
    while (pos < text.size() && text[pos] != ']') {
        const size_t end = SkipValue(text, pos);
        elements.push_back({pos, end});
        pos = SkipBlank(text, end);
        // After a trailing comma this lands on the closing bracket, and the loop ends without an
        // extra element.
        if (pos < text.size() && text[pos] == ',') pos = SkipBlank(text, pos + 1);
        else break;
    }
    return elements;
}

std::string_view IndentOf(std::string_view text, size_t offset) {
    // With no line break before offset, rfind gives npos and adding 1 wraps it to 0, the start of
    // the text.
    const size_t lineStart = offset == 0 ? 0 : text.rfind('\n', offset - 1) + 1;
    size_t end = lineStart;
    while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
    return text.substr(lineStart, end - lineStart);
}

}  // namespace brakmoor::scene_text
