#pragma once
// A thin SQLite VFS over the default one that counts the disk syncs (xSync) of the
// files it opens, so the store's cost to the flash can be measured and reported.

#include <cstdint>

namespace brakmoor {

class SyncCountingVfs {
public:
    // Registers the shim once (not as the default) and returns its name for
    // sqlite3_open_v2; null when SQLite has no default VFS to wrap.
    static const char* Name();
    // xSync calls made through the shim since the process started.
    static int64_t syncs();
};

}  // namespace brakmoor
