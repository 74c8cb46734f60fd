#include "engine/platform/quit_signals.h"

#include <csignal>
#include <initializer_list>

#include <signal.h>

namespace brakmoor {
namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void OnQuitSignal(int /*signal*/) { received = 1; }

}  // namespace

namespace QuitSignals {

void Install() {
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // A write or a sleep cut short by the signal goes on; the loop sees the flag next frame.
    action.sa_flags = SA_RESTART;
    for (const int quitSignal : {SIGTERM, SIGINT, SIGHUP}) sigaction(quitSignal, &action, nullptr);
    // A closed terminal or pipe (brakmoor ... | head -1) fails the write, never the game.
    signal(SIGPIPE, SIG_IGN);
}

bool Received() { return received != 0; }

void Reset() { received = 0; }

}  // namespace QuitSignals

}  // namespace brakmoor
