// Every kind of damaged store file: the game starts with defaults, the file is kept
// aside under a timestamped name, and exactly one log line says where it went.
#include "engine/platform/store/prefs.h"

#include "engine/core/log_capture.h"
#include "tests/engine/platform/run_sql.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

namespace brakmoor {
namespace {

// The fixed seed yields the same bytes on every call, so a test can produce them again to compare
// with what is on disk.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// A real store spread over several pages.
std::string ValidStoreBytes(const TempData& temp) {
    // 300 values of 200 bytes make 60,000 bytes, more than fourteen pages of 4096, so the cases
    // that cut or overwrite later pages have something to hit.
    const std::string path = temp.File("valid.db");
    Prefs prefs(path);
    for (int i = 0; i < 300; ++i) {
        prefs.SetString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
    }
    // The damage test later asks for this key with default 42. Getting 1 would show that a damaged
    // store was still read.
    prefs.SetInt("k", 1);
    EXPECT_TRUE(prefs.Save());
    // Closed before the file is read, so the bytes are those of a store nobody has open.
    prefs.Close();
    return ReadFile(path);
}

// One way to damage a store. The name becomes part of the test's name, where GoogleTest accepts
// only letters, digits and underscores.
struct DamageCase {
    const char* name;
    // Puts the damaged thing at `path`; `valid` is a good store's bytes to start from.
    std::function<void(const std::string& path, const std::string& valid, const TempData& temp)> make;
};

void Truncated(const std::string& path, const std::string& valid, std::size_t size) {
    // A size at or past the end would leave the file whole and the case would test nothing.
    ASSERT_LT(size, valid.size());
    WriteFile(path, valid.substr(0, size));
}

// SQLite's file header takes the first 100 bytes, hence the cuts at 50 and 100. The cut at half is
// rounded down to a page boundary: for 70,000 bytes, 35,000 / 4096 gives 8, so 32,768 bytes
// remain.
const DamageCase kCases[] = {
    {"random_bytes", [](auto& path, auto&, auto&) { WriteFile(path, RandomBytes(8192, 1)); }},
    {"text_file", [](auto& path, auto&, auto&) { WriteFile(path, "PlayerLevel=5\n"); }},
    {"empty_file", [](auto& path, auto&, auto&) { WriteFile(path, ""); }},
    {"truncated_in_header", [](auto& path, auto& valid, auto&) { Truncated(path, valid, 50); }},
    {"truncated_after_header", [](auto& path, auto& valid, auto&) { Truncated(path, valid, 100); }},
    {"truncated_in_first_page", [](auto& path, auto& valid, auto&) { Truncated(path, valid, 1000); }},
    {"truncated_at_page_boundary", [](auto& path, auto& valid, auto&) { Truncated(path, valid, 4096); }},
    {"truncated_at_half", [](auto& path, auto& valid, auto&) { Truncated(path, valid, valid.size() / 2 / 4096 * 4096); }},
    {"truncated_by_one_byte", [](auto& path, auto& valid, auto&) { Truncated(path, valid, valid.size() - 1); }},
    {"valid_header_garbage_pages",
     [](auto& path, auto& valid, auto&) { WriteFile(path, valid.substr(0, 100) + RandomBytes(valid.size() - 100, 2)); }},
    {"garbage_page_inside",
     [](auto& path, auto& valid, auto&) {
         // Overwrites bytes 8192 to 12287, the third page. The header, the first two pages and the
         // file size stay as they were, so a look at the start of the file does not reveal it.
         std::string bytes = valid;
         bytes.replace(2 * 4096, 4096, RandomBytes(4096, 3));
         WriteFile(path, bytes);
     }},
    {"other_sqlite_database",
     [](auto& path, auto&, auto&) { EXPECT_EQ(RunSql(path, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);"), ""); }},
    {"our_id_with_a_different_table",
     [](auto& path, auto&, auto&) {
         // The identifying numbers are set, but the table has no type column, so the numbers alone
         // must not be enough to accept a file.
         EXPECT_EQ(RunSql(path, "PRAGMA application_id = 1114794861; PRAGMA user_version = 1; "
                                "CREATE TABLE prefs (key TEXT PRIMARY KEY, value);"),
                   "");
     }},
    {"newer_schema_version",
     [](auto& path, auto& valid, auto&) {
         // The rows stay intact; only the version number rules this file out.
         WriteFile(path, valid);
         EXPECT_EQ(RunSql(path, "PRAGMA user_version = 2;"), "");
     }},
    {"extra_trigger",
     [](auto& path, auto& valid, auto&) {
         // The data is sound here too, but the trigger would empty the table after every insert.
         WriteFile(path, valid);
         EXPECT_EQ(RunSql(path, "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;"), "");
     }},
    {"keys_out_of_order",  // passes quick_check, fails integrity_check
     [](auto& path, auto& valid, auto&) {
         // Swaps two keys of equal length, so each row stays well formed and only the sort order
         // is broken. The values are runs of a single letter, so the search can only hit a key.
         std::string bytes = valid;
         const std::size_t first = bytes.find("key120"), second = bytes.find("key121");
         ASSERT_NE(first, std::string::npos);
         ASSERT_NE(second, std::string::npos);
         bytes.replace(first, 6, "key121");
         bytes.replace(second, 6, "key120");
         WriteFile(path, bytes);
     }},
    {"directory", [](auto& path, auto&, auto&) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); WriteFile(path + "/inside", "kept"); }},
    {"dangling_link", [](auto& path, auto&, auto&) { std::filesystem::create_symlink(path + ".gone", path); }},
    {"link_to_a_directory",
     [](auto& path, auto&, auto& temp) {
         // The target lies outside the store's path and holds a file, so the test can check that
         // moving the link away left the target's contents reachable.
         std::filesystem::create_directories(temp.File("elsewhere"));
         WriteFile(temp.File("elsewhere") + "/inside", "kept");
         std::filesystem::create_symlink(temp.File("elsewhere"), path);
     }},
};

class PrefsDamagedStore : public ::testing::TestWithParam<DamageCase> {
protected:
    TempData temp;
    std::string path = temp.File(Prefs::kFileName);
};

// Matches by prefix only, so it also finds a name that carries more than the timestamp, as two
// files from the same second may need.
std::vector<std::string> AsideFiles(const TempData& temp) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp.root())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.db.corrupt-", 0) == 0) names.push_back(name);
    }
    return names;
}

// prefs.db.corrupt-YYYYMMDD-HHMMSS
bool IsAsideName(const std::string& name) {
    const std::string prefix = "prefs.db.corrupt-";
    // The timestamp has 8 + 1 + 6 = 15 characters, with the dash at offset 8.
    if (name.size() != prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const bool dash = i == prefix.size() + 8;
        // The cast matters because isdigit is undefined for negative char values.
        if (dash ? name[i] != '-' : !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}

TEST_P(PrefsDamagedStore, StartsWithDefaultsAndKeepsTheFileAside) {
    const std::string valid = ValidStoreBytes(temp);
    GetParam().make(path, valid, temp);
    // Follows links: a link to a directory counts as one, a dangling link does not.
    const bool isDirectory = std::filesystem::is_directory(path);
    // Taken before the store is opened, because opening moves the file away.
    const std::string original = isDirectory ? std::string() : ReadFile(path);

    LogCapture log;
    Prefs prefs(path);
    EXPECT_EQ(prefs.report().state, StoreState::Damaged) << prefs.report().detail;
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.Count("moved it to"), 1);
    EXPECT_EQ(prefs.GetInt("k", 42), 42);
    EXPECT_EQ(prefs.keyCount(), 0u);

    const std::vector<std::string> aside = AsideFiles(temp);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(IsAsideName(aside[0])) << aside[0];
    EXPECT_EQ(prefs.report().movedTo, temp.File(aside[0]));
    EXPECT_TRUE(log.Contains(aside[0])) << "the line says where the file went";
    if (isDirectory) {
        EXPECT_EQ(ReadFile(temp.File(aside[0]) + "/inside"), "kept");
    } else {
        EXPECT_EQ(ReadFile(temp.File(aside[0])), original) << "the damaged file is kept byte for byte";
    }

    // The store that took the damaged one's place must be fully usable: it saves, and a second
    // open finds the value and logs nothing.
    EXPECT_EQ(prefs.CheckIntegrity().state, StoreState::Ok);
    prefs.SetInt("k", 2);
    ASSERT_TRUE(prefs.Save());
    LogCapture restartLog;
    Prefs restarted(path);
    EXPECT_EQ(restarted.report().state, StoreState::Ok);
    EXPECT_EQ(restarted.GetInt("k"), 2);
    EXPECT_TRUE(restartLog.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Damage, PrefsDamagedStore, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PrefsDamagedStores, TwoInTheSameSecondGetTwoNames) {
    TempData temp;
    const std::string path = temp.File(Prefs::kFileName);
    LogCapture log;
    WriteFile(path, "first");
    { Prefs prefs(path); }
    std::filesystem::remove(path);
    WriteFile(path, "second");
    { Prefs prefs(path); }
    std::vector<std::string> aside = AsideFiles(temp);
    std::sort(aside.begin(), aside.end());
    ASSERT_EQ(aside.size(), 2u);
    std::string contents = ReadFile(temp.File(aside[0])) + "+" + ReadFile(temp.File(aside[1]));
    // Either order is accepted, since the sorted names need not follow the order in which the
    // files were moved.
    EXPECT_TRUE(contents == "first+second" || contents == "second+first") << contents;
    EXPECT_EQ(log.Count("moved it to"), 2);
}

TEST(PrefsDamagedStores, AJournalWithoutItsStoreIsNotAppliedToAFreshOne) {
    TempData temp;
    const std::string path = temp.File(Prefs::kFileName);
    // Only the journal exists, with no store at the path it belongs to.
    WriteFile(path + "-journal", RandomBytes(4096, 9));
    LogCapture log;
    Prefs prefs(path);
    EXPECT_EQ(log.Count("had no store beside it"), 1);
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    Prefs restarted(path);
    EXPECT_EQ(restarted.report().state, StoreState::Ok);
    EXPECT_EQ(restarted.GetInt("a"), 1);
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(temp.root())) {
        // An orphaned journal gets a prefix of its own, so it is not mistaken for a damaged store.
        keptAside = keptAside || entry.path().filename().string().rfind("prefs.db-journal.orphan-", 0) == 0;
    }
    EXPECT_TRUE(keptAside);
}

TEST(PrefsDamagedStores, ReadOnlyInspectionLeavesADamagedFileInPlace) {
    TempData temp;
    const std::string path = temp.File(Prefs::kFileName);
    WriteFile(path, RandomBytes(4096, 4));
    LogCapture log;
    Prefs prefs;
    // Opening fails but still fills in the report, which says why.
    EXPECT_FALSE(prefs.OpenReadOnly(path));
    EXPECT_EQ(prefs.report().state, StoreState::Damaged);
    EXPECT_TRUE(AsideFiles(temp).empty());
    EXPECT_EQ(ReadFile(path), RandomBytes(4096, 4));
}

}  // namespace
}  // namespace brakmoor
