// The start-up cache: what is written reads back whole, and anything else is a miss.

#include "engine/data/disk_cache.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace brakmoor {
namespace {

// Gives each test a cache on a fresh temporary directory. The cache folder itself does not exist
// until something is written, which some tests rely on. The bytes include a zero and a value above
// 127, so treating them as text would show.
class DiskCacheTest : public ::testing::Test {
protected:
    TempData temp;
    DiskCache cache;
    const std::vector<uint8_t> bytes{1, 2, 3, 250, 0, 7};
    void SetUp() override { cache.SetDirectory(temp.root() + "/cache"); }
    // Returns the last entry it meets, which is a definite answer only while the directory holds
    // one file. It throws if nothing has created the directory yet.
    std::string OnlyFile() const {
        std::string found;
        for (const auto& entry : std::filesystem::directory_iterator(temp.root() + "/cache")) found = entry.path().string();
        return found;
    }
};

TEST_F(DiskCacheTest, WhatIsWrittenReadsBackUnderItsKey) {
    cache.Write("thing", 42, bytes);
    std::vector<uint8_t> read;
    ASSERT_TRUE(cache.Read("thing", 42, read));
    EXPECT_EQ(read, bytes);
    // Name and key must both match: the right name with another key misses, and so does the right
    // key with another name.
    EXPECT_FALSE(cache.Read("thing", 43, read));
    EXPECT_FALSE(cache.Read("other", 42, read));
}

TEST_F(DiskCacheTest, AShortOrForeignFileIsAMiss) {
    cache.Write("thing", 42, bytes);
    const std::string file = OnlyFile();
    std::vector<uint8_t> read;
    // One byte less is enough to make the entry a miss instead of a shortened result.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 1);
    EXPECT_FALSE(cache.Read("thing", 42, read));

    // A file renamed to another key's name does not pass for it.
    cache.Write("thing", 7, bytes);
    std::filesystem::rename(temp.root() + "/cache/" + std::filesystem::path(OnlyFile()).filename().string(), file);
    EXPECT_FALSE(cache.Read("thing", 42, read));

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // read.
    std::ofstream(file, std::ios::trunc) << "not a cache entry at all";
    EXPECT_FALSE(cache.Read("thing", 42, read));
}

TEST_F(DiskCacheTest, TheShippedDirectoryAnswersWhatTheWritableOneLacksAndIsNeverWritten) {
    DiskCache baker;  // the build's bake step writes the shipped directory
    baker.SetDirectory(temp.root() + "/shipped");
    baker.Write("thing", 42, bytes);
    cache.SetShippedDirectory(temp.root() + "/shipped");
    std::vector<uint8_t> read;
    ASSERT_TRUE(cache.Read("thing", 42, read));
    EXPECT_EQ(read, bytes);
    EXPECT_FALSE(std::filesystem::exists(temp.root() + "/cache")) << "a shipped hit copies nothing";

    // What the writable directory holds comes first; new entries go there only.
    const std::vector<uint8_t> newer{9, 9};
    cache.Write("thing", 42, newer);
    ASSERT_TRUE(cache.Read("thing", 42, read));
    EXPECT_EQ(read, newer);
    cache.Write("other", 5, bytes);
    // The baker looks only in the shipped directory, so its miss shows that the write did not go
    // there.
    EXPECT_FALSE(baker.Read("other", 5, read));

    // Shipped alone: read, never written.
    DiskCache shippedOnly;
    shippedOnly.SetShippedDirectory(temp.root() + "/shipped");
    // Either directory makes a cache enabled, but only a writable one lets it store. The write
    // below is dropped without an error.
    EXPECT_TRUE(shippedOnly.enabled());
    EXPECT_FALSE(shippedOnly.writable());
    shippedOnly.Write("third", 1, bytes);
    EXPECT_FALSE(baker.Read("third", 1, read));
}

TEST_F(DiskCacheTest, ABrokenShippedEntryIsAMiss) {
    DiskCache baker;
    baker.SetDirectory(temp.root() + "/shipped");
    baker.Write("thing", 42, bytes);
    for (const auto& entry : std::filesystem::directory_iterator(temp.root() + "/shipped")) {
        // The writable directory is empty in this test, so the damaged shipped entry is the only
        // one that could answer.
        std::filesystem::resize_file(entry.path(), std::filesystem::file_size(entry.path()) - 1);
    }
    cache.SetShippedDirectory(temp.root() + "/shipped");
    std::vector<uint8_t> read;
    EXPECT_FALSE(cache.Read("thing", 42, read));
}

TEST_F(DiskCacheTest, ReadIntoTakesOnlyAnEntryOfTheExpectedSize) {
    cache.Write("thing", 42, bytes);
    // Buffers of 6, 5 and 7 bytes around an entry of 6. The longer one must be refused too, not
    // filled in part.
    std::vector<uint8_t> exact(bytes.size()), shorter(bytes.size() - 1), longer(bytes.size() + 1);
    EXPECT_TRUE(cache.ReadInto("thing", 42, exact));
    EXPECT_EQ(exact, bytes);
    EXPECT_FALSE(cache.ReadInto("thing", 42, shorter));
    EXPECT_FALSE(cache.ReadInto("thing", 42, longer));
    EXPECT_FALSE(cache.ReadInto("thing", 43, exact));

    DiskCache shippedOnly;  // the shipped directory answers here too
    shippedOnly.SetShippedDirectory(temp.root() + "/cache");
    std::vector<uint8_t> again(bytes.size());
    EXPECT_TRUE(shippedOnly.ReadInto("thing", 42, again));
    EXPECT_EQ(again, bytes);
}

TEST(DiskCacheHash, EveryByteOfTheInputCounts) {
    const std::string base = "0123456789abcdefXYZ";  // two whole words and a tail
    std::vector<uint64_t> seen{DiskCache::Hash(base.data(), base.size())};
    // The first and last byte of each 8-byte word and of the 3-byte tail, so a hash that skips an
    // edge or the tail repeats a value.
    for (size_t at : {size_t{0}, size_t{7}, size_t{8}, size_t{15}, size_t{16}, size_t{18}}) {
        std::string changed = base;
        changed[at] ^= 0x40;
        seen.push_back(DiskCache::Hash(changed.data(), changed.size()));
    }
    // Dropping the last character and passing a different third argument must each change the
    // result as well, which makes nine values in all.
    seen.push_back(DiskCache::Hash(base.data(), base.size() - 1));
    seen.push_back(DiskCache::Hash(base.data(), base.size(), 7));
    std::sort(seen.begin(), seen.end());
    // Sorting puts equal values side by side, so finding no equal neighbours means all nine
    // differ.
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "no two inputs share a key";
}

TEST_F(DiskCacheTest, WithoutADirectoryNothingIsKept) {
    DiskCache off;
    off.Write("thing", 42, bytes);
    std::vector<uint8_t> read;
    EXPECT_FALSE(off.Read("thing", 42, read));
    // The fixture's own cache has a directory set but writes nothing here, so the folder would
    // exist only if the unconfigured one had made it.
    EXPECT_FALSE(std::filesystem::exists(temp.root() + "/cache"));
}

}  // namespace
}  // namespace brakmoor
