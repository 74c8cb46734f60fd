/*
 * Keeps blocks of bytes in files named by kind and key, each behind a 24-byte header of magic, key
 * and payload length in the machine's own byte order. Read and ReadInto try the writable directory
 * and then the shipped one, and both rely on OpenEntry to turn down a header that does not match.
 * Write uses the writable directory alone. An empty directory string means unset and is passed
 * over.
 */
#include "engine/data/disk_cache.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace brakmoor {
namespace {

// Every entry starts with its key, so a renamed or clashing file is never taken.
constexpr char kMagic[8] = {'B', 'R', 'K', 'C', 'A', 'C', 'H', '1'};

}  // namespace

DiskCache& DiskCache::Global() {
    static DiskCache cache;
    return cache;
}

uint64_t DiskCache::Hash(const void* data, size_t size, uint64_t seed) {
    constexpr uint64_t kPrime = 1099511628211ull;
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint64_t hash = seed;
    size_t i = 0;
    // Whole words first, then the rest byte by byte: 20 bytes go in as two words and four single
    // bytes. memcpy reads a word at an address that need not be aligned.
    for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + i, sizeof word);
        hash = (hash ^ word) * kPrime;
        hash ^= hash >> 29;  // the multiply only carries upwards: fold the high bits back
    }
    for (; i < size; ++i) hash = (hash ^ bytes[i]) * kPrime;
    return hash;
}

std::string DiskCache::PathFor(const std::string& directory, std::string_view kind, uint64_t key) {
    // The name part takes 21 characters and a terminator, as in "-000000000000002a.bin" for key
    // 42.
    char name[24];
    std::snprintf(name, sizeof name, "-%016llx.bin", static_cast<unsigned long long>(key));
    return directory + "/" + std::string(kind) + name;
}

bool DiskCache::Read(std::string_view kind, uint64_t key, std::vector<uint8_t>& bytes) const {
    for (const std::string* directory : {&directory_, &shipped_}) {
        if (!directory->empty() && ReadFile(PathFor(*directory, kind, key), key, bytes)) return true;
    }
    return false;
}

namespace {

// Opens an entry and checks its header; the stream is left at the payload.
bool OpenEntry(const std::string& path, uint64_t key, std::ifstream& in, uint64_t& length) {
    // Opened at the end, so that tellg gives the file's size.
    in.open(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    constexpr std::streamoff kHeader = sizeof kMagic + sizeof key + sizeof(uint64_t);
    if (size < kHeader) return false;
    in.seekg(0);
    char magic[sizeof kMagic];
    uint64_t storedKey = 0;
    in.read(magic, sizeof magic);
    in.read(reinterpret_cast<char*>(&storedKey), sizeof storedKey);
    in.read(reinterpret_cast<char*>(&length), sizeof length);
    // The stream test covers the three reads above. A 124-byte file must claim exactly 100 bytes
    // of payload, which also bounds the resize in ReadFile by what is on disk.
    return in && std::memcmp(magic, kMagic, sizeof kMagic) == 0 && storedKey == key &&
           length == static_cast<uint64_t>(size - kHeader);
}

}  // namespace

bool DiskCache::ReadFile(const std::string& path, uint64_t key, std::vector<uint8_t>& bytes) {
    std::ifstream in;
    uint64_t length = 0;
    if (!OpenEntry(path, key, in, length)) return false;
    // The old contents of bytes are lost here even if the read below then fails.
    bytes.resize(static_cast<size_t>(length));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length)));
}

bool DiskCache::ReadInto(std::string_view kind, uint64_t key, std::span<uint8_t> out) const {
    for (const std::string* directory : {&directory_, &shipped_}) {
        if (directory->empty()) continue;
        std::ifstream in;
        uint64_t length = 0;
        // An entry of another size in the writable directory does not end the search; the shipped
        // one is still tried.
        if (!OpenEntry(PathFor(*directory, kind, key), key, in, length) || length != out.size()) continue;
        if (in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()))) return true;
    }
    return false;
}

void DiskCache::Write(std::string_view kind, uint64_t key, std::span<const uint8_t> bytes) const {
    if (directory_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    const std::string path = PathFor(directory_, kind, key);
    // The process id keeps two processes that store the same entry from writing into one temporary
    // file.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const uint64_t length = bytes.size();
        out.write(kMagic, sizeof kMagic);
        out.write(reinterpret_cast<const char*>(&key), sizeof key);
        out.write(reinterpret_cast<const char*>(&length), sizeof length);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings out a full disk, and a file that could not be opened fails here
        // too, before the rename can replace a good entry.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::filesystem::remove(temporary, ec);
}

}  // namespace brakmoor
