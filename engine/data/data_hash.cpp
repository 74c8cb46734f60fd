/*
 * Boils the files of a folder down to one 64-bit number with a byte-at-a-time FNV-1a hash.
 * HashDataValues gathers the regular files, sorts their paths, and for each adds the path and then
 * either the parsed JSON tree or the plain text. One Hasher carries its state through the whole
 * run, so the order of the calls is part of the result.
 */
#include "engine/data/data_hash.h"

#include "engine/data/json.h"
#include "engine/data/read_text_file.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <string_view>
#include <vector>

namespace brakmoor {
namespace {

class Hasher {
public:
    void Bytes(std::string_view bytes) {
        for (const char byte : bytes) hash_ = (hash_ ^ static_cast<uint8_t>(byte)) * 0x100000001b3ull;
    }
    // Takes the low byte first by shifting, so the machine's byte order does not change the hash.
    void Word(uint64_t word) {
        for (int i = 0; i < 8; ++i) {
            hash_ = (hash_ ^ (word & 0xff)) * 0x100000001b3ull;
            word >>= 8;
        }
    }
    // Lengths go in first, so "ab" + "c" never hashes as "a" + "bc".
    void Text(std::string_view text) {
        Word(text.size());
        Bytes(text);
    }
    void Value(const JsonValue& value) {
        // false, 0, "" and [] each add one zero word after this, so the kind is what tells them
        // apart. Reordering the Kind enum would change the hashes.
        Word(static_cast<uint64_t>(value.kind()));
        switch (value.kind()) {
            case JsonValue::Kind::Null: break;
            case JsonValue::Kind::Bool: Word(value.boolean() ? 1 : 0); break;
            case JsonValue::Kind::Number:
                // 64-bit integers keep every digit; other numbers by the double they read as.
                if (const std::optional<int64_t> whole = value.integer()) {
                    Word(static_cast<uint64_t>(*whole));
                } else {
                    Word(std::bit_cast<uint64_t>(value.number()));
                }
                break;
            case JsonValue::Kind::String: Text(value.string()); break;
            case JsonValue::Kind::Array:
                Word(value.items().size());
                for (const JsonValue& item : value.items()) Value(item);
                break;
            case JsonValue::Kind::Object:
                Word(value.members().size());
                for (const auto& [key, member] : value.members()) {
                    Text(key);
                    Value(member);
                }
                break;
        }
    }
    uint64_t hash() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

uint64_t HashDataValues(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code code;
    for (fs::recursive_directory_iterator it(root, code), end; !code && it != end; it.increment(code)) {
        if (it->is_regular_file(code)) files.push_back(fs::relative(it->path(), root, code).generic_string());
    }
    // The directory iterator promises no order, and two machines may list the same files
    // differently.
    std::sort(files.begin(), files.end());
    Hasher hasher;
    for (const std::string& file : files) {
        hasher.Text(file);
        std::string text, whyNot;
        if (ReadDataFile(root + "/" + file, text, whyNot) != FileRead::Ok) {
            // The reason stands in for the contents, so an unreadable file still counts.
            hasher.Text(whyNot);
            continue;
        }
        JsonError error;
        // JSON that does not parse falls back to its text, where comments and layout do count.
        const std::optional<JsonValue> value = file.ends_with(".json") ? ParseJson(text, error) : std::nullopt;
        if (value) {
            hasher.Value(*value);
        } else {
            hasher.Text(text);
        }
    }
    return hasher.hash();
}

}  // namespace brakmoor
