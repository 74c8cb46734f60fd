#pragma once
// Work a start would otherwise redo every time (rendered sounds, baked glyph atlases),
// kept on disk between runs. Entries are named by a 64-bit key that the caller makes from
// everything the result depends on (its input and a fingerprint of the code that makes
// it); a file that is missing, short or of another key reads as a miss. Off until a
// directory is set: the game sets one in its data directory, tests and tools never do.
// A read-only shipped directory, baked at build time (app/bake), answers what the
// writable one does not, so the very first start reads its sounds and atlases too;
// an entry baked from other data or older code has another key and is never taken.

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
    void SetShippedDirectory(std::string directory) { shipped_ = std::move(directory); }
    bool enabled() const { return !directory_.empty() || !shipped_.empty(); }
    bool writable() const { return !directory_.empty(); }

    // The bytes stored under kind and key, in the writable directory or else the
    // shipped one; false on a miss.
    bool Read(std::string_view kind, uint64_t key, std::vector<uint8_t>& bytes) const;
    // Stores the bytes, written beside their place and renamed over it so that a reader
    // never sees half a file, in the writable directory only. Failures are ignored: it
    // is only a cache.
    void Write(std::string_view kind, uint64_t key, std::span<const uint8_t> bytes) const;

    // Like Read, straight into a buffer of the size the caller expects (no copy); false,
    // with the buffer's contents undefined, on a miss or an entry of another size.
    bool ReadInto(std::string_view kind, uint64_t key, std::span<uint8_t> out) const;

    // FNV-1a over 8-byte words (a font file is hashed at every start), for keys.
    static uint64_t Hash(const void* data, size_t size, uint64_t seed = 1469598103934665603ull);

private:
    static std::string PathFor(const std::string& directory, std::string_view kind, uint64_t key);
    static bool ReadFile(const std::string& path, uint64_t key, std::vector<uint8_t>& bytes);
    std::string directory_;
    std::string shipped_;
};

}  // namespace brakmoor
