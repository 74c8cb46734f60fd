/*
 * Checks a key-value store by writing through one Prefs object and reading back through another
 * opened on the same path, which plays the part of an app restart. Setters and deletes change
 * memory, and Save carries them to the file, so the usual order is set, Save, reopen, read. The
 * cases cover exact values and bytes, type changes, deletes, reserved keys, file permissions, and
 * stores that are read-only, in memory or without a file. The last test drives the process-wide
 * instance through app events, so it has to detach its listener and close the store when done.
 */
#include "engine/platform/store/prefs.h"

#include "engine/core/log_capture.h"
#include "engine/platform/app.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace brakmoor {
namespace {

class PrefsTest : public ::testing::Test {
protected:
    // Must stay declared before path: members are initialised in declaration order, and the
    // initialiser of path calls temp.File.
    TempData temp;
    std::string path = temp.File(Prefs::kFileName);

    bool StoreFileExists() const {
        // The struct keyword is required because the function stat hides the type of the same
        // name. Any failing stat call counts as "no file".
        struct stat info {};
        return stat(path.c_str(), &info) == 0;
    }
};

TEST_F(PrefsTest, SavedValuesComeBackAfterARestart) {
    {
        // The inner scope destroys the writing store before the path is opened again, so the
        // values read below can come from the file alone.
        Prefs prefs(path);
        prefs.SetInt("com.brakmoor.game.PlayerLevel", 5);
        // 0.375 is 3/8, which a float holds exactly, so plain equality is enough after the round
        // trip.
        prefs.SetFloat("com.brakmoor.game.bossHealth", 0.375f);
        // The digits go beyond the 64-bit signed range, so this value survives only if it is kept
        // as text and never turned into a number.
        prefs.SetString("com.brakmoor.game.PlayerCredit", "-12345678901234567890");
        ASSERT_TRUE(prefs.Save());
    }
    Prefs restarted(path);
    EXPECT_EQ(restarted.report().state, StoreState::Ok);
    EXPECT_EQ(restarted.report().keyCount, 3u);
    EXPECT_EQ(restarted.GetInt("com.brakmoor.game.PlayerLevel", -1), 5);
    EXPECT_EQ(restarted.GetFloat("com.brakmoor.game.bossHealth", -1), 0.375f);
    EXPECT_EQ(restarted.GetString("com.brakmoor.game.PlayerCredit", "200"), "-12345678901234567890");
}

TEST_F(PrefsTest, WritesStayInMemoryUntilSave) {
    Prefs prefs(path);
    prefs.SetInt("coins", 10);
    EXPECT_EQ(prefs.GetInt("coins"), 10);
    EXPECT_TRUE(prefs.hasUnsavedChanges());
    {
        // Opened while the first store still holds its unsaved change, so this one shows what the
        // file contains at that moment.
        Prefs other(path);
        EXPECT_FALSE(other.HasKey("coins")) << "a crash before Save loses only the unsaved change";
    }
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.hasUnsavedChanges());
    Prefs other(path);
    EXPECT_EQ(other.GetInt("coins"), 10);
}

// One parameter row: written selects the setter, and name becomes the suffix of the test's name.
struct TypeCase {
    const char* name;
    PrefType written;
};

class PrefsTypes : public PrefsTest, public ::testing::WithParamInterface<TypeCase> {};

// A key read as another type than it was written with gives the default, in memory and after a restart.
TEST_P(PrefsTypes, OtherTypesReadAsTheDefault) {
    Prefs prefs(path);
    // Writes the value 3 in one of three forms. A store that converted between types would return
    // 3 for the wrong getter, while the expected defaults -7, -7.5 and "none" show that it did
    // not.
    auto write = [&](Prefs& store) {
        switch (GetParam().written) {
            case PrefType::Int: store.SetInt("k", 3); break;
            case PrefType::Float: store.SetFloat("k", 3.0f); break;
            case PrefType::Text: store.SetString("k", "3"); break;
        }
    };
    write(prefs);
    ASSERT_TRUE(prefs.Save());
    Prefs restarted(path);
    // The first store answers from what it holds in memory, the second from what it loaded, and
    // both have to pass the same checks.
    for (Prefs* store : {&prefs, &restarted}) {
        EXPECT_EQ(store->TypeOf("k"), GetParam().written);
        EXPECT_TRUE(store->HasKey("k"));
        EXPECT_EQ(store->GetInt("k", -7), GetParam().written == PrefType::Int ? 3 : -7);
        EXPECT_EQ(store->GetFloat("k", -7.5f), GetParam().written == PrefType::Float ? 3.0f : -7.5f);
        EXPECT_EQ(store->GetString("k", "none"), GetParam().written == PrefType::Text ? "3" : "none");
    }
}

// The lambda names the instances, giving for example
// Types/PrefsTypes.OtherTypesReadAsTheDefault/int in the test output.
INSTANTIATE_TEST_SUITE_P(Types, PrefsTypes,
                         ::testing::Values(TypeCase{"int", PrefType::Int}, TypeCase{"float", PrefType::Float},
                                           TypeCase{"text", PrefType::Text}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PrefsTest, RewritingAKeyWithAnotherTypeReplacesIt) {
    Prefs prefs(path);
    prefs.SetString("k", "long text that is not an int");
    // Saving here puts the text entry in the file first, so the next Save has to replace a stored
    // value together with its type.
    ASSERT_TRUE(prefs.Save());
    prefs.SetInt("k", 9);
    ASSERT_TRUE(prefs.Save());
    Prefs restarted(path);
    EXPECT_EQ(restarted.TypeOf("k"), PrefType::Int);
    EXPECT_EQ(restarted.GetInt("k"), 9);
    EXPECT_EQ(restarted.GetString("k", "default"), "default");
}

TEST_F(PrefsTest, KeysAreExactCase) {
    Prefs prefs(path);
    prefs.SetInt("PlayerLevel", 1);
    prefs.SetInt("playerlevel", 2);
    ASSERT_TRUE(prefs.Save());
    Prefs restarted(path);
    EXPECT_EQ(restarted.GetInt("PlayerLevel"), 1);
    EXPECT_EQ(restarted.GetInt("playerlevel"), 2);
    EXPECT_FALSE(restarted.HasKey("PLAYERLEVEL"));
}

TEST_F(PrefsTest, TextAndKeysKeepEveryByte) {
    // The length 3 is given because building the string from the bare literal would stop at the
    // NUL and leave just "a".
    const std::string withNul("a\0b", 3);
    const std::string unicode = "Spieler \xc3\xa4\xe2\x82\xac \xf0\x9f\x8e\xae";
    // 0xff and 0xfe never occur in UTF-8 and 0x80 cannot stand alone, so this text comes back
    // whole only if nothing validates or repairs it.
    const std::string invalidUtf8 = "\xff\xfe\x80";
    const std::string large(200 * 1024, 'x');
    {
        Prefs prefs(path);
        prefs.SetString(withNul, withNul);
        prefs.SetString("unicode", unicode);
        prefs.SetString("raw", invalidUtf8);
        prefs.SetString("large", large);
        prefs.SetString("empty", "");
        prefs.SetString("", "empty key");
        ASSERT_TRUE(prefs.Save());
    }
    Prefs restarted(path);
    EXPECT_EQ(restarted.GetString(withNul), withNul);
    EXPECT_FALSE(restarted.HasKey("a")) << "the key does not end at its NUL byte";
    EXPECT_EQ(restarted.GetString("unicode"), unicode);
    EXPECT_EQ(restarted.GetString("raw"), invalidUtf8);
    EXPECT_EQ(restarted.GetString("large"), large);
    // HasKey tells a stored empty text from an absent key. The non-empty default in the next check
    // then shows that the stored value wins.
    EXPECT_TRUE(restarted.HasKey("empty"));
    EXPECT_EQ(restarted.GetString("empty", "default"), "");
    EXPECT_EQ(restarted.GetString(""), "empty key");
}

TEST_F(PrefsTest, NumbersKeepTheirExactValue) {
    // Covers rounding (0.1), negative zero, the largest finite value, the smallest subnormal,
    // which must not be flushed to zero, and both infinities.
    const float floats[] = {0.1f,  -0.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                            -1e-30f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    {
        Prefs prefs(path);
        prefs.SetInt("min", INT_MIN);
        prefs.SetInt("max", INT_MAX);
        for (std::size_t i = 0; i < std::size(floats); ++i) prefs.SetFloat("f" + std::to_string(i), floats[i]);
        ASSERT_TRUE(prefs.Save());
    }
    Prefs restarted(path);
    EXPECT_EQ(restarted.GetInt("min"), INT_MIN);
    EXPECT_EQ(restarted.GetInt("max"), INT_MAX);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // The default is none of the stored values, so a lost key cannot pass as a match.
        const float value = restarted.GetFloat("f" + std::to_string(i), 12345.0f);
        EXPECT_EQ(value, floats[i]) << i;
        // -0.0f == 0.0f is true, so equality alone would miss a lost sign.
        EXPECT_EQ(std::signbit(value), std::signbit(floats[i])) << i;
    }
}

TEST_F(PrefsTest, NanIsRefusedSoLaterSavesStillWork) {
    Prefs prefs(path);
    prefs.SetFloat("health", 0.5f);
    // Capturing starts after the valid write, so the count belongs to the NaN write below.
    LogCapture log;
    prefs.SetFloat("health", std::nanf(""));
    EXPECT_EQ(log.Count("ignored NaN"), 1);
    EXPECT_EQ(prefs.GetFloat("health"), 0.5f);
    EXPECT_TRUE(prefs.Save());
    Prefs restarted(path);
    EXPECT_EQ(restarted.GetFloat("health"), 0.5f);
}

TEST_F(PrefsTest, DeleteKeyReachesTheFileOnlyWithSave) {
    {
        Prefs prefs(path);
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        ASSERT_TRUE(prefs.Save());
        prefs.DeleteKey("a");
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(prefs.GetInt("a", -1), -1);
        // Opened between DeleteKey and the second Save, so it still finds the key in the file.
        Prefs before(path);
        EXPECT_TRUE(before.HasKey("a"));
        ASSERT_TRUE(prefs.Save());
    }
    Prefs restarted(path);
    EXPECT_FALSE(restarted.HasKey("a"));
    EXPECT_EQ(restarted.GetInt("b"), 2);
    EXPECT_EQ(restarted.SortedKeys(), std::vector<std::string>{"b"});
}

TEST_F(PrefsTest, DeleteThenSetKeepsTheNewValue) {
    Prefs prefs(path);
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    // The delete and the new value go into the same Save, and the later call has to win. The type
    // changes as well, from int to text.
    prefs.DeleteKey("a");
    prefs.SetString("a", "again");
    ASSERT_TRUE(prefs.Save());
    Prefs restarted(path);
    EXPECT_EQ(restarted.GetString("a"), "again");
}

TEST_F(PrefsTest, AReservedKeyStaysAbsentUntilSetAndKeepsItsRoomThroughADelete) {
    {
        Prefs prefs(path);
        prefs.SetInt("kept", 7);
        ASSERT_TRUE(prefs.Save());
        // One reservation is for a key that already has a value, the other for a key that has
        // none. Neither may count as a change or show up in the key list.
        prefs.Reserve("kept", PrefType::Int);
        prefs.Reserve("later", PrefType::Text);
        EXPECT_FALSE(prefs.HasKey("later"));
        EXPECT_EQ(prefs.TypeOf("later"), std::nullopt);
        EXPECT_EQ(prefs.GetString("later", "none"), "none");
        EXPECT_EQ(prefs.keyCount(), 1u);
        EXPECT_EQ(prefs.SortedKeys(), std::vector<std::string>{"kept"});
        EXPECT_EQ(prefs.GetInt("kept"), 7) << "reserving a stored key keeps its value";
        EXPECT_FALSE(prefs.hasUnsavedChanges());
        ASSERT_TRUE(prefs.Save());
        Prefs reopened(path);
        EXPECT_FALSE(reopened.HasKey("later")) << "an unset reserved key is never written";

        prefs.SetString("later", "12345678901234567890");
        prefs.DeleteKey("kept");
        ASSERT_TRUE(prefs.Save());
        prefs.SetInt("kept", 8);  // its room survived the delete's save
        ASSERT_TRUE(prefs.Save());
    }
    Prefs restarted(path);
    EXPECT_EQ(restarted.GetString("later"), "12345678901234567890");
    EXPECT_EQ(restarted.GetInt("kept"), 8);
    EXPECT_EQ(restarted.keyCount(), 2u);
}

TEST_F(PrefsTest, DeleteAllThenSetsIsOneChange) {
    Prefs prefs(path);
    prefs.SetInt("old1", 1);
    prefs.SetString("old2", "x");
    prefs.SetString("kept", "before");
    ASSERT_TRUE(prefs.Save());

    // The wipe and the two sets below are saved together: old1 and old2 disappear, kept takes its
    // new text and appVersion is added, which leaves two keys.
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("old1"));
    prefs.SetString("kept", "after");
    prefs.SetInt("appVersion", 2);
    {
        Prefs unsaved(path);
        EXPECT_EQ(unsaved.keyCount(), 3u) << "nothing of the wipe reaches the file before Save";
        EXPECT_EQ(unsaved.GetString("kept"), "before");
    }
    ASSERT_TRUE(prefs.Save());
    Prefs restarted(path);
    EXPECT_EQ(restarted.SortedKeys(), (std::vector<std::string>{"appVersion", "kept"}));
    EXPECT_EQ(restarted.GetString("kept"), "after");
}

TEST_F(PrefsTest, ListsKeysSortedByteWise) {
    Prefs prefs(path);
    // In byte order 'A' is 0x41, '_' 0x5f, 'a' 0x61 and 'b' 0x62, so the underscore falls between
    // the cases, and "a" precedes "a.b" as its prefix. Six keys less the deleted "B" leave five.
    for (const char* key : {"b", "A", "a", "B", "a.b", "_"}) prefs.SetInt(key, 1);
    prefs.DeleteKey("B");
    EXPECT_EQ(prefs.SortedKeys(), (std::vector<std::string>{"A", "_", "a", "a.b", "b"}));
    EXPECT_EQ(prefs.keyCount(), 5u);
}

TEST_F(PrefsTest, TheFileIsPrivateToTheUser) {
    // With the umask cleared, nothing but the store itself can narrow the file's mode. The umask
    // belongs to the whole process, so it is put back before the ASSERT that could end the test
    // early.
    const mode_t previous = umask(0);
    Prefs prefs(path);
    prefs.SetInt("a", 1);
    const bool saved = prefs.Save();
    umask(previous);
    ASSERT_TRUE(saved);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PrefsTest, ReadOnlyOpeningNeverCreatesOrWrites) {
    Prefs prefs;
    EXPECT_FALSE(prefs.OpenReadOnly(path));
    EXPECT_EQ(prefs.report().state, StoreState::Missing);
    EXPECT_FALSE(StoreFileExists());
    {
        Prefs writer(path);
        writer.SetInt("a", 1);
        ASSERT_TRUE(writer.Save());
    }
    ASSERT_TRUE(prefs.OpenReadOnly(path));
    EXPECT_EQ(prefs.GetInt("a"), 1);
    // A read-only store still accepts the new value in memory; the refusal comes at Save.
    prefs.SetInt("a", 2);
    LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.Contains("read-only"));
    EXPECT_EQ(Prefs(path).GetInt("a"), 1);
}

TEST_F(PrefsTest, MemoryStoreSavesWithoutAFile) {
    Prefs prefs;
    // After this call Save succeeds and clears the unsaved state although no file is involved,
    // unlike the default-constructed store in the next test.
    prefs.OpenInMemory();
    prefs.SetInt("a", 1);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_FALSE(prefs.hasUnsavedChanges());
}

TEST_F(PrefsTest, AStoreWithoutAFileFailsEverySaveAndSaysSoOnce) {
    Prefs prefs;
    prefs.SetInt("a", 1);
    LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log.Count("could not save 1 change(s) to the store: no store file is open"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(prefs.GetInt("a"), 1);
}

TEST_F(PrefsTest, OpenReplacesWhatWasInMemory) {
    Prefs prefs;
    prefs.OpenInMemory();
    prefs.SetInt("memory", 1);
    // Open succeeds although no file exists at the path yet, and it drops the old contents along
    // with their unsaved change.
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_FALSE(prefs.HasKey("memory"));
    EXPECT_FALSE(prefs.hasUnsavedChanges());
}

TEST_F(PrefsTest, InstanceSavesOnPauseAndQuitAfterOtherListeners) {
    Prefs& prefs = Prefs::Global();
    ASSERT_TRUE(prefs.Open(path));
    // The store registered its listener first; its save must still come after this one.
    const int listener = App::Global().AddListener([&](AppEvent event) {
        // The value is set while the pause event is being delivered, so it reaches the file only
        // if the store saves after this listener has run.
        if (event == AppEvent::Pause) prefs.SetString("PauseTime", "written on pause");
    });
    prefs.SetInt("coins", 7);
    App::Global().RaisePause(true);
    EXPECT_EQ(Prefs(path).GetString("PauseTime"), "written on pause");
    EXPECT_EQ(Prefs(path).GetInt("coins"), 7);

    App::Global().RaisePause(false);
    // Set after the pause has ended, so it is the quit event that has to bring 8 into the file.
    prefs.SetInt("coins", 8);
    App::Global().RaiseQuit();
    EXPECT_EQ(Prefs(path).GetInt("coins"), 8);

    // The instance and the app object outlive this test, so the listener is removed and the store
    // closed to keep later events away from this test's path.
    App::Global().RemoveListener(listener);
    prefs.Close();
}

}  // namespace
}  // namespace brakmoor
