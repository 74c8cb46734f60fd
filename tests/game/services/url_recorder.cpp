/*
 * Records the links the game opens by placing a fake xdg-open, a small shell script, first on the
 * PATH. Each run of the script appends its argument to a file, which Wait reads once the running
 * openers have ended or ten seconds have passed.
 */
#include "tests/game/services/url_recorder.h"

#include "engine/platform/app.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace brakmoor {

UrlRecorder::UrlRecorder() {
    record_ = folder_.File("opened");
    const std::string opener = folder_.File("xdg-open");
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" << record_ << "\"\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    previousPath_ = path ? path : "/usr/bin:/bin";
    setenv("PATH", (folder_.root() + ":" + previousPath_).c_str(), 1);
}

UrlRecorder::~UrlRecorder() {
    // Lets running openers finish while the script and its folder still exist.
    Wait();
    setenv("PATH", previousPath_.c_str(), 1);
}

std::vector<std::string> UrlRecorder::Wait() const {
    UrlOpener& opener = App::Global().urlOpener();
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Poll comes before each check so that runningCount is up to date.
    for (opener.Poll(); opener.runningCount() > 0 && std::chrono::steady_clock::now() < guard; opener.Poll()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::vector<std::string> lines;
    std::ifstream in(record_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Openers run side by side and append in whatever order they finish.
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace brakmoor
