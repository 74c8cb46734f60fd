#pragma once
// Work a start would otherwise redo every time (rendered sounds, baked glyph atlases),
// kept on disk between runs. Entries are named by a 64-bit key that the caller makes from
// everything the result depends on (its input and a fingerprint of the code that makes
// it); a file that is missing, short or of another key reads as a miss. Off until a
// directory is set: the game sets one in its data directory, tests and tools never do.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

class DiskCache {
public:
    static DiskCache& Global();

    void SetDirectory(std::string directory) { directory_ = std::move(directory); }
    bool enabled() const { return !directory_.empty(); }

    // The bytes stored under kind and key; false on a miss.
    bool Read(std::string_view kind, uint64_t key, std::vector<uint8_t>& bytes) const;
    // Stores the bytes, written beside their place and renamed over it so that a reader
    // never sees half a file. Failures are ignored: it is only a cache.
    void Write(std::string_view kind, uint64_t key, std::span<const uint8_t> bytes) const;

    // FNV-1a, for keys.
    static uint64_t Hash(const void* data, size_t size, uint64_t seed = 1469598103934665603ull);

private:
    std::string PathFor(std::string_view kind, uint64_t key) const;
    std::string directory_;
};

}  // namespace brakmoor
