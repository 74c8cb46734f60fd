/*
 * Turns a run's frame-by-frame snapshots into totals and writes them out as one JSON object.
 * AddFrame compares each view with the one kept from the frame before, so coins, deaths, wins and
 * upgrades are sums of differences and the calls must come once per frame, in order. ToJson joins
 * those totals with time percentiles and memory figures read at that moment. Write then either
 * renames a finished file over the path or, for a link, device or FIFO, writes into what is there.
 */
#include "app/run/run_report.h"

#include "app/run/heap_counter.h"
#include "engine/platform/store/sync_counting_vfs.h"

#include <fmt/format.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace brakmoor {
namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// A failed query gives 0, so the report is still written with 0.000 in that field.
double PeakRssMb() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / kMegabyte;  // kilobytes on Linux
}

}  // namespace

void RunReport::AddFrame(const PlayView& view, double simMs, double frameMs, double workMs, int64_t allocations,
                         double gameSeconds, int64_t driverAllocations) {
    // These lines come before the level-ready check, so loading frames count in the frame total
    // and the time percentiles although they move no event counter.
    ++tally_.frames;
    tally_.gameSeconds = gameSeconds;
    sim_.Add(simMs);
    frame_.Add(frameMs);
    work_.Add(workMs);
    tally_.balance = view.balance;
    tally_.levelReached = view.level;
    if (!started_) {
        // Until the saved progress is loaded and a level is set up, the figures mean nothing yet.
        if (!view.levelReady) return;
        // The first ready view only sets the baseline. Without it, coins and upgrades loaded from
        // the save could be counted as earned in this run.
        started_ = true;
        last_ = view;
        return;
    }
    // Only the net change of a frame is seen: 30 gained and 50 paid in the same frame add 20 to
    // spent and nothing to collected. The balance sum still comes out right.
    const int64_t change = view.balance - last_.balance;
    if (change > 0) tally_.coinsCollected += change;
    if (change < 0) tally_.coinsSpent -= change;
    // last_ is indexed by the length of view's list, so both must have the same length. A level
    // that falls is ignored.
    for (size_t i = 0; i < view.upgradeLevels.size(); ++i) {
        if (view.upgradeLevels[i] > last_.upgradeLevels[i]) {
            tally_.upgradesBought += view.upgradeLevels[i] - last_.upgradeLevels[i];
        }
    }
    // Going from level 3 to 5 in one frame adds 2; a drop adds nothing.
    if (view.level > last_.level) tally_.levelsWon += view.level - last_.level;
    if (view.soldierDown && !last_.soldierDown) ++tally_.deaths;
    const bool won = view.bossFight && view.bossBroken;
    // Counts only the frame in which both flags first hold together, since the boss can stay
    // broken for many frames.
    if (won && !(last_.bossFight && last_.bossBroken)) ++tally_.bossFightsWon;
    // A fight whose boss is beaten is the level-over wait, not play.
    const bool playing = view.runOn && !view.soldierDown && !view.popupUp && (!view.bossFight || view.bossAlive);
    // levelsWon was updated above, so the frame that brings the first win can already count here
    // if play is on.
    if (playing && tally_.levelsWon > 0) {
        tally_.playAllocations += allocations;
        tally_.playDriverAllocations += driverAllocations;
        ++tally_.playFrames;
    }
    // Must stay last, because every comparison above needs the previous frame's view.
    last_ = view;
}

std::string RunReport::ToJson() const {
    // 3 allocations in 60000 frames print as 0.0000500, where three decimals would show 0.000.
    // Without play frames the text is a bare null, which also avoids dividing by zero.
    const std::string perFrame =
        tally_.playFrames > 0
            // Enough digits that one allocation in a long run still shows.
            ? fmt::format("{:.7f}", static_cast<double>(tally_.playAllocations) / static_cast<double>(tally_.playFrames))
            : std::string("null");
    // Doubled braces are fmt's escape for one literal brace. Values are matched to the
    // placeholders by position, so a new key needs its argument at the same place in the list.
    return fmt::format(
        "{{\n"
        "  \"seed\": {},\n"
        "  \"frames\": {},\n"
        "  \"game_seconds\": {:.3f},\n"
        "  \"levels_won\": {},\n"
        "  \"level_reached\": {},\n"
        "  \"deaths\": {},\n"
        "  \"coins_collected\": {},\n"
        "  \"coins_spent\": {},\n"
        "  \"balance\": {},\n"
        "  \"upgrades_bought\": {},\n"
        "  \"boss_fights_won\": {},\n"
        "  \"sim_ms_p50\": {:.3f},\n"
        "  \"sim_ms_p99\": {:.3f},\n"
        "  \"frame_ms_p99\": {:.3f},\n"
        "  \"work_ms_p99\": {:.3f},\n"
        "  \"heap_allocs_per_play_frame\": {},\n"
        "  \"play_frames_counted\": {},\n"
        "  \"peak_heap_mb\": {:.3f},\n"
        "  \"peak_rss_mb\": {:.3f},\n"
        "  \"store_syncs\": {}\n"
        "}}\n",
        seed_, tally_.frames, tally_.gameSeconds, tally_.levelsWon, tally_.levelReached, tally_.deaths,
        tally_.coinsCollected, tally_.coinsSpent, tally_.balance, tally_.upgradesBought, tally_.bossFightsWon,
        sim_.Percentile(0.5), sim_.Percentile(0.99), frame_.Percentile(0.99), work_.Percentile(0.99), perFrame, tally_.playFrames,
        static_cast<double>(HeapCounter::peakBytes()) / kMegabyte, PeakRssMb(), SyncCountingVfs::syncs());
}

namespace {

// write may take only part of the text, so each turn goes on from done. An interrupted call is
// repeated; a result of zero counts as failure, so the loop can't spin without progress.
bool WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// A device, FIFO, terminal or link (--report /dev/stdout) is written into, never replaced.
bool WriteInto(const std::string& path, const std::string& text, std::string& error) {
    // Without a reader a FIFO would block the exit for good; say so instead.
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = fmt::format("cannot write the run report {}: {}", path,
                            errno == ENXIO ? "nothing reads from it" : std::strerror(errno));
        return false;
    }
    // Non-blocking mode was wanted for the open only. Left on, a full pipe would fail with EAGAIN
    // in WriteAll instead of waiting for its reader.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct stat info {};
    // A link can lead to a regular file, and the open above doesn't truncate. Without this, a
    // shorter report would leave the tail of the old one behind it.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0) {
        error = fmt::format("cannot write the run report {}: {}", path, std::strerror(errno));
        close(fd);
        return false;
    }
    const bool written = WriteAll(fd, text);
    // Kept before close, which may set errno itself.
    const int cause = errno;
    close(fd);
    if (!written) error = fmt::format("cannot write the run report {}: {}", path, std::strerror(cause));
    return written;
}

}  // namespace

bool RunReport::Write(const std::string& path, std::string& error) const {
    const std::string text = ToJson();
    struct stat info {};
    // lstat looks at the link itself, where stat would follow it. A path that doesn't exist fails
    // here and takes the rename route below.
    if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode)) {
            error = fmt::format("cannot write the run report {}: it is a directory", path);
            return false;
        }
        // A link (/dev/stdout) is written through, so neither it nor what it names is replaced.
        return WriteInto(path, text, error);
    }
    // A file of its own name per process, so two runs never write into one.
    const std::string partial = path + ".partial-" + std::to_string(getpid());
    // The x flag makes the open fail if that name already exists, so a leftover file is not
    // overwritten.
    std::FILE* file = std::fopen(partial.c_str(), "wbx");
    if (!file) {
        error = fmt::format("cannot write the run report {}: {}", path, std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    // Buffered data may reach the disk only in fclose, so a full disk can show up there. The
    // rename runs only after both succeed, which leaves an older report untouched on failure.
    if (!written || !closed || std::rename(partial.c_str(), path.c_str()) != 0) {
        // The message is built before the remove below, which could change errno.
        error = fmt::format("cannot write the run report {}: {}", path, std::strerror(errno));
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace brakmoor
