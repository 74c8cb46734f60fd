// Run recordings: any bytes are refused with a reason or read into a recording that,
// written again, reads back the same.
#include "engine/input/input_recording.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <unistd.h>

namespace {

// Aborts rather than throws, since libFuzzer keeps an input as a finding when the process dies on
// it.
void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_recording: %s\n", what);
    std::abort();
}

}  // namespace

// Reads the bytes, writes the result to a file and reads that back, so the parser and the writer
// are checked against each other. Refused input stops after the first step.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    brakmoor::Recording recording;
    std::string error;
    if (!brakmoor::ParseRecording(std::span<const uint8_t>(data, size), recording, error)) {
        Require(!error.empty(), "a refusal without a reason");
        return 0;
    }
    brakmoor::RecordingWriter writer(recording.header, size + 64);
    for (const brakmoor::RecordedItem& item : recording.items) writer.Add(item);
    // The process id keeps fuzz processes running side by side from overwriting each other's file.
    const std::string path = "/tmp/fuzz_recording_" + std::to_string(getpid()) + ".brec";
    Require(writer.WriteFile(path, recording.frames, recording.figures, error), "a read recording cannot be written");
    brakmoor::Recording again;
    const bool read = brakmoor::ReadRecordingFile(path, again, error);
    // Removed before the checks, because a failed Require aborts and would leave the file in /tmp.
    std::remove(path.c_str());
    Require(read, "a written recording does not read back");
    Require(again.items.size() == recording.items.size() && again.frames == recording.frames &&
                again.figures == recording.figures && again.header.seed == recording.header.seed,
            "a recording reads back otherwise");
    return 0;
}
