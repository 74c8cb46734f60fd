#pragma once
// SIGTERM and SIGINT ask the frame loop to stop, so a run killed politely still ends
// the ordinary way: progress saved, the run report written.

namespace brakmoor {

void InstallStopSignals();
bool StopRequested();

}  // namespace brakmoor
