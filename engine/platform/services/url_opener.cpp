/*
 * Opens web addresses by starting the desktop's opener as a child process and not waiting for it.
 * Open checks the address, spawns the child and stores its pid. Poll later collects the children
 * that have ended and logs failures; it also runs at the start of each Open and on destruction.
 */
#include "engine/platform/services/url_opener.h"

#include "engine/core/log.h"
#include "engine/platform/http/web_url.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>

extern char** environ;

namespace brakmoor {
namespace {

constexpr const char* kOpener = "xdg-open";

// The child starts with default signal handling and nothing blocked, whatever the game set.
bool SpawnOpener(const std::string& url, pid_t& pid, int& error) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // The mask and the default signals set above take effect only with these flags.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The argument vector takes writable char pointers, so both strings are copied into locals
    // that live until the spawn returns.
    std::string program = kOpener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    // posix_spawnp returns the error number itself, so the caller passes this value to strerror
    // and does not read errno.
    error = posix_spawnp(&pid, kOpener, nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    return error == 0;
}

void ReportExit(pid_t pid, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    if (WIFEXITED(status)) {
        Log::Warning("OpenURL: {} (pid {}) failed with exit code {}", kOpener, pid, WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        Log::Warning("OpenURL: {} (pid {}) was ended by signal {}", kOpener, pid, WTERMSIG(status));
    }
}

}  // namespace

// Collects only what has already ended; an opener still running is not waited for or stopped.
UrlOpener::~UrlOpener() { Poll(); }

bool UrlOpener::Open(std::string_view url) {
    Poll();
    if (!IsWebUrl(url)) {
        Log::Warning("OpenURL: refused \"{}\": only http and https addresses are opened", url);
        return false;
    }
    pid_t pid = 0;
    int error = 0;
    if (!SpawnOpener(std::string(url), pid, error)) {
        Log::Error("OpenURL: cannot start {}: {}", kOpener, std::strerror(error));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void UrlOpener::Poll() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // With WNOHANG, 0 means the child is still running, so its pid stays listed for the next
        // Poll.
        if (done == 0) return false;
        if (done == pid) ReportExit(pid, status);
        return true;  // finished, or no longer ours to wait for
    });
}

}  // namespace brakmoor
