// Stands in for the GL driver's libEGL_mesa.so.0 in the early-exit test: loading it takes
// seconds, as Mesa's may on a loaded machine, and it notes when it starts and ends and when
// the process's exit handlers run (its own, registered last, runs first), so the test sees
// whether exit() began while the driver was still inside its constructor.
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

void Note(const char* text) {
    const char* path = std::getenv("BRAKMOOR_SLOW_DRIVER_NOTES");
    if (!path) return;
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fputs(text, file);
        std::fclose(file);
    }
}

void NoteExit() { Note("exit\n"); }

__attribute__((constructor)) void LoadSlowly() {
    std::atexit(NoteExit);
    Note("started\n");
    sleep(3);
    Note("finished\n");
}

}  // namespace
