#pragma once
// SIGTERM, SIGINT and SIGHUP end the game the way closing its window does: the next
// frame asks the app to quit, so the loop ends and the store commits on the way out.
// Install before SDL starts, which then leaves these signals to us; without it SDL turns
// them into events that a headless run never reads, and the signal is lost. SIGPIPE is
// ignored: output to a closed pipe fails quietly and the game plays on.

namespace brakmoor {

namespace QuitSignals {

void Install();
// True once one of the signals arrived since Install (or the last Reset). The frame loop
// must Acknowledge it within a second; a game busy loading that long is ended at once
// (exit 1, one line on stderr), so a stop never waits for a long load.
bool Received();
void Acknowledge();
// Tests only.
void Reset();

}  // namespace QuitSignals

}  // namespace brakmoor
