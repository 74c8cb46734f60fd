// Kills a saving process with SIGKILL at random moments: every time, the store opens,
// passes the integrity check and holds the last save the child reported (or the one
// it was writing), never a mix. BRAKMOOR_CRASH_KILLS sets the number of kills.
#include "engine/platform/store/prefs.h"

#include "engine/core/log_capture.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

namespace brakmoor {
namespace {

constexpr int kIntKeys = 10;
constexpr int kSavesPerRound = 100000;  // the child stops by itself if never killed

int KillCount() {
    const char* text = std::getenv("BRAKMOOR_CRASH_KILLS");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : 20;
}

// Save number n: every fourth starts with DeleteAll, so a wipe and its sets must land together.
void WriteSave(Prefs& prefs, int64_t n) {
    if (n % 4 == 0) prefs.DeleteAll();
    prefs.SetInt("save", static_cast<int>(n));
    for (int k = 0; k < kIntKeys; ++k) prefs.SetInt("int" + std::to_string(k), static_cast<int>(n * 10 + k));
    prefs.SetFloat("float", static_cast<float>(n) + 0.5f);
    // Long enough to spread the rows over several pages.
    prefs.SetString("text", "save " + std::to_string(n) + std::string(static_cast<std::size_t>(500 + n % 7 * 300), '#'));
    prefs.SetInt("trail" + std::to_string(n % 4), static_cast<int>(n));
}

[[noreturn]] void RunChild(const std::string& path, int64_t first, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    Log::SetEchoToStderr(false);
    Prefs prefs(path);
    for (int64_t n = first; n < first + kSavesPerRound; ++n) {
        WriteSave(prefs, n);
        if (!prefs.Save()) _exit(3);
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(4);
    }
    _exit(0);
}

// Checks that the store holds exactly save n; returns n, or -1 after a failed expectation.
int64_t VerifiedSave(Prefs& prefs) {
    if (!prefs.HasKey("save")) {
        EXPECT_EQ(prefs.keyCount(), 0u) << "no save yet means an empty store";
        return -1;
    }
    const int64_t n = prefs.GetInt("save");
    for (int k = 0; k < kIntKeys; ++k) EXPECT_EQ(prefs.GetInt("int" + std::to_string(k), -1), n * 10 + k) << k;
    EXPECT_EQ(prefs.GetFloat("float"), static_cast<float>(n) + 0.5f);
    EXPECT_EQ(prefs.GetString("text").substr(0, 6 + std::to_string(n).size()), "save " + std::to_string(n) + "#");
    const int64_t wipe = n - n % 4;
    for (int64_t t = wipe; t <= n; ++t) EXPECT_EQ(prefs.GetInt("trail" + std::to_string(t % 4), -1), t);
    EXPECT_EQ(prefs.keyCount(), static_cast<std::size_t>(kIntKeys + 3 + (n - wipe + 1)));
    return n;
}

TEST(PrefsCrashSafety, SigkillNeverLosesAReportedSave) {
    TempData temp;
    const std::string path = temp.File(Prefs::kFileName);
    std::mt19937 random(20240607);
    int64_t previous = -1;  // the save the store held before this round
    int roundsWithoutSave = 0;
    int killsInsideATransaction = 0;  // a journal was left behind: recovery had to roll back
    const int kills = KillCount();
    for (int round = 0; round < kills; ++round) {
        const int64_t first = int64_t{round + 1} * 1000000;
        int pipeFds[2];
        ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
        fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            RunChild(path, first, pipeFds[1]);
        }
        close(pipeFds[1]);

        // Kill after 0..3 reported saves plus 0..3 ms: inside creation, recovery,
        // a transaction or the gap between two.
        const int waitSaves = static_cast<int>(random() % 4);
        const auto extraDelay = std::chrono::microseconds(random() % 3000);
        int64_t lastReported = -1;
        int reported = 0;
        while (reported < waitSaves) {
            pollfd poller{pipeFds[0], POLLIN, 0};
            ASSERT_GT(poll(&poller, 1, 10000), 0) << "the child stopped reporting saves";
            int64_t n = 0;
            if (read(pipeFds[0], &n, sizeof n) != sizeof n) break;
            lastReported = n;
            ++reported;
        }
        std::this_thread::sleep_for(extraDelay);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << status;
        int64_t n = 0;
        while (read(pipeFds[0], &n, sizeof n) == sizeof n) lastReported = n;
        if (access((path + "-journal").c_str(), F_OK) == 0) ++killsInsideATransaction;
        close(pipeFds[0]);

        LogCapture log;
        Prefs prefs(path);
        const StoreState state = prefs.report().state;
        ASSERT_TRUE(state == StoreState::Ok || (state == StoreState::Missing && previous < 0 && lastReported < 0))
            << "state " << static_cast<int>(state) << ": " << prefs.report().detail;
        EXPECT_TRUE(log.lines().empty()) << "a killed save is no damage: " << log.lines()[0];
        ASSERT_EQ(prefs.CheckIntegrity().state, StoreState::Ok);
        const int64_t held = VerifiedSave(prefs);
        if (lastReported >= 0) {
            EXPECT_TRUE(held == lastReported || held == lastReported + 1)
                << "reported " << lastReported << ", store holds " << held;
        } else {
            EXPECT_TRUE(held == previous || held == first) << "before " << previous << ", store holds " << held;
            ++roundsWithoutSave;
        }
        if (::testing::Test::HasFailure()) return;
        previous = held;
    }
    RecordProperty("roundsKilledBeforeTheFirstSave", roundsWithoutSave);
    RecordProperty("killsInsideATransaction", killsInsideATransaction);
    std::printf("%d kills, %d inside a transaction, %d before the first save\n", kills, killsInsideATransaction,
                roundsWithoutSave);
}

}  // namespace
}  // namespace brakmoor
