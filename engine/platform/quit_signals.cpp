#include "engine/platform/quit_signals.h"

#include <csignal>
#include <initializer_list>

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

namespace brakmoor {
namespace {

volatile std::sig_atomic_t received = 0;

// Time the frame loop has to take a stop in hand before the process ends without it: with
// the exit itself, a stop takes under a second wherever the game is.
constexpr suseconds_t kGraceMicroseconds = 750'000;

// setitimer, not alarm: alarm counts whole seconds. On Linux it is a plain system call,
// safe in a signal handler.
void ArmOverdue(suseconds_t microseconds) {
#ifndef __EMSCRIPTEN__
    itimerval timer = {};
    timer.it_value.tv_usec = microseconds;
    setitimer(ITIMER_REAL, &timer, nullptr);
#else
    (void)microseconds;
#endif
}

extern "C" void OnQuitSignal(int /*signal*/) {
    if (received) return;
    received = 1;
    ArmOverdue(kGraceMicroseconds);
}

// Only async-signal-safe calls: the game is somewhere in a long load, its store as last saved.
extern "C" void OnOverdue(int /*signal*/) {
    static const char kText[] =
        "brakmoor: stopped by a signal while busy loading (no frame within 0.75 s); nothing more was saved\n";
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

void Acknowledge() { ArmOverdue(0); }

void Reset() {
    Acknowledge();
    received = 0;
}

}  // namespace QuitSignals

}  // namespace brakmoor
