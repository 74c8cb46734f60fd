#include "engine/platform/quit_signals.h"

#include <csignal>
#include <initializer_list>

#include <signal.h>
#include <unistd.h>

namespace brakmoor {
namespace {

volatile std::sig_atomic_t received = 0;

// Time the frame loop has to take a stop in hand before the process ends without it.
constexpr unsigned kGraceSeconds = 1;

extern "C" void OnQuitSignal(int /*signal*/) {
    if (received) return;
    received = 1;
#ifndef __EMSCRIPTEN__
    alarm(kGraceSeconds);
#endif
}

// Only async-signal-safe calls: the game is somewhere in a long load, its store as last saved.
extern "C" void OnOverdue(int /*signal*/) {
    static const char kText[] =
        "brakmoor: stopped by a signal while busy loading (no frame for a second); nothing more was saved\n";
    const ssize_t ignored = write(STDERR_FILENO, kText, sizeof kText - 1);
    (void)ignored;
    _exit(1);
}

}  // namespace

namespace QuitSignals {

void Install() {
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // A write or a sleep cut short by the signal goes on; the loop sees the flag next frame.
    action.sa_flags = SA_RESTART;
    for (const int quitSignal : {SIGTERM, SIGINT, SIGHUP}) sigaction(quitSignal, &action, nullptr);
    struct sigaction overdue = {};
    overdue.sa_handler = OnOverdue;
    sigemptyset(&overdue.sa_mask);
    sigaction(SIGALRM, &overdue, nullptr);
    // A closed terminal or pipe (brakmoor ... | head -1) fails the write, never the game.
    signal(SIGPIPE, SIG_IGN);
}

bool Received() { return received != 0; }

void Acknowledge() {
#ifndef __EMSCRIPTEN__
    alarm(0);
#endif
}

void Reset() {
    Acknowledge();
    received = 0;
}

}  // namespace QuitSignals

}  // namespace brakmoor
