/*
 * Checks how a shared library the program can do without is loaded on demand, and how a failure is
 * reported. Each OptionalLibrary gets a file name, a label for the log and a setup callback that
 * receives the handle and returns an error text, empty for success. StartLoading asks for the
 * load, Poll tells the state and Wait blocks until the outcome is known. HoldLoads, ReleaseLoads
 * and FinishLoads are static and act on all libraries of the process, so a test that holds the
 * loads has to release them for the tests after it.
 */
#include "engine/core/optional_library.h"

#include "engine/core/log_capture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <ostream>

namespace brakmoor {
namespace {

using State = OptionalLibrary::State;

TEST(OptionalLibrary, NothingLoadsUntilAsked) {
    bool setUp = false;
    OptionalLibrary library("libc.so.6", "test", [&](void*) {
        setUp = true;
        return std::string();
    });
    EXPECT_EQ(library.Poll(), State::Idle);
    EXPECT_FALSE(setUp);
}

TEST(OptionalLibrary, ALibraryThatOpensRunsItsSetupOnTheWorkerAndIsReady) {
    using Length = size_t (*)(const char*);
    Length length = nullptr;
    OptionalLibrary library("libc.so.6", "test", [&](void* handle) {
        // Looking up a real function and calling it below shows that the handle passed to the
        // setup belongs to the opened library.
        length = reinterpret_cast<Length>(dlsym(handle, "strlen"));
        return std::string(length ? "" : "no strlen");
    });
    library.StartLoading();
    library.StartLoading();  // a second start is no second load
    ASSERT_TRUE(library.Wait());
    EXPECT_EQ(library.Poll(), State::Ready);
    // The setup wrote this variable on the worker; it is read only after Wait has returned.
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("four"), 4u);
    EXPECT_TRUE(library.error().empty());
}

struct FailureCase {
    const char* name;
    const char* library;
    const char* setupError;  // what the setup step answers
    const char* because;     // part of the logged reason
};

// The two ways to fail: the file cannot be opened, or it opens and the setup turns it down. In the
// second case the setup's own text has to reach the log.
const FailureCase kFailures[] = {
    {"Missing", "libbrakmoor-no-such-library.so.1", "", "libbrakmoor-no-such-library.so.1"},
    {"SetupRefuses", "libc.so.6", "no curl_easy_init in it", "no curl_easy_init in it"},
};

void PrintTo(const FailureCase& value, std::ostream* out) {
    *out << value.name;
}

class OptionalLibraryFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(OptionalLibraryFailure, IsLoggedOnceAndStaysAbsent) {
    const FailureCase& c = GetParam();
    LogCapture log;
    OptionalLibrary library(c.library, "Sound", [&](void*) { return std::string(c.setupError); });
    // No StartLoading comes first: Wait alone is enough to bring about the load.
    EXPECT_FALSE(library.Wait());
    EXPECT_EQ(library.Poll(), State::Failed);
    // Asking again must give the same answer without another attempt being logged.
    EXPECT_FALSE(library.Wait());
    ASSERT_EQ(log.Count("Sound: "), 1) << "one line, however often it is asked";
    EXPECT_TRUE(log.Contains(std::string(c.library) + " is not available"));
    EXPECT_TRUE(log.Contains(c.because));
    EXPECT_TRUE(log.Contains("goes on without it"));
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionalLibraryFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(OptionalLibrary, DestroyedWhileLoadingWaitsForTheWorker) {
    // The setup runs on the worker after the object would be gone if nothing waited.
    int calls = 0;
    {
        OptionalLibrary library("libc.so.6", "test", [&](void*) {
            ++calls;
            return std::string();
        });
        library.StartLoading();
    }
    // Read after the destructor has run. The count of one shows that a load already started is
    // finished, not dropped, unlike one still queued under a hold.
    EXPECT_EQ(calls, 1);
}

// The start-up hold: nothing asked for loads until the release, unless it is needed now.
class OptionalLibraryHold : public ::testing::Test {
protected:
    void SetUp() override { OptionalLibrary::HoldLoads(); }
    // Runs also when a test fails halfway or has released already, so the hold does not leak into
    // later tests.
    void TearDown() override { OptionalLibrary::ReleaseLoads(); }
};

TEST_F(OptionalLibraryHold, ALoadAskedForWhileHeldStartsAtTheRelease) {
    // Atomic because the test reads it before Wait, when a worker started too early could be
    // writing it.
    std::atomic<int> setUps{0};
    OptionalLibrary library("libc.so.6", "test", [&](void*) {
        ++setUps;
        return std::string();
    });
    library.StartLoading();
    EXPECT_EQ(library.Poll(), State::Loading) << "asked for, so a caller waits for it";
    EXPECT_EQ(setUps.load(), 0) << "held: no worker yet";
    OptionalLibrary::ReleaseLoads();
    EXPECT_TRUE(library.Wait());
    EXPECT_EQ(setUps.load(), 1);
}

TEST_F(OptionalLibraryHold, WaitingForAHeldLibraryLoadsItAtOnce) {
    OptionalLibrary library("libc.so.6", "test", [](void*) { return std::string(); });
    library.StartLoading();
    // The hold is still in force here. Without loading at once, Wait would block forever, as the
    // release comes only in TearDown.
    EXPECT_TRUE(library.Wait());
    EXPECT_EQ(library.Poll(), State::Ready);
}

TEST_F(OptionalLibraryHold, ALibraryGoneBeforeTheReleaseIsNotStarted) {
    int setUps = 0;
    {
        OptionalLibrary library("libc.so.6", "test", [&](void*) {
            ++setUps;
            return std::string();
        });
        library.StartLoading();
    }
    // The library left its scope while queued, so the release must not find it any more; its setup
    // would write through a reference to an object that is gone.
    OptionalLibrary::ReleaseLoads();
    EXPECT_EQ(setUps, 0);
}

// Shutdown joins what is still loading before main returns, not inside exit().
TEST(OptionalLibrary, FinishingTheLoadsWaitsForOneStillRunning) {
    std::atomic<bool> setUp{false};
    OptionalLibrary library("libc.so.6", "test", [&](void*) {
        // Keeps the worker busy while FinishLoads is called; a version that did not wait would
        // find setUp still false.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a slow library
        setUp = true;
        return std::string();
    });
    library.StartLoading();
    OptionalLibrary::FinishLoads();
    EXPECT_TRUE(setUp.load());
    EXPECT_EQ(library.Poll(), State::Ready);
}

TEST_F(OptionalLibraryHold, FinishingTheLoadsDropsTheQueuedOnes) {
    std::atomic<int> setUps{0};
    OptionalLibrary library("libc.so.6", "test", [&](void*) {
        ++setUps;
        return std::string();
    });
    library.StartLoading();
    OptionalLibrary::FinishLoads();
    // The release comes after the finish on purpose: a request that had merely stayed queued would
    // start its worker now.
    OptionalLibrary::ReleaseLoads();
    EXPECT_EQ(setUps.load(), 0) << "started after the shutdown's join";
}

// The libraries are function-local statics: one made before anything else touched the
// load queue, and still queued when the process exits, must not reach a queue whose
// destructor already ran.
TEST(OptionalLibraryDeathTest, AStaticLibraryStillQueuedAtExitGoesCleanly) {
    // This style runs the test binary anew for the child instead of only forking, so the child
    // does not inherit the state or threads of earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static OptionalLibrary library("libc.so.6", "test", [](void*) { return std::string(); });
            OptionalLibrary::HoldLoads();
            library.StartLoading();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace brakmoor
