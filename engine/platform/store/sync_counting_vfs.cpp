// Wraps every call of the default VFS unchanged; only xSync is counted on its way
// through. The wrapper's file holds the real one right behind its own header.
#include "engine/platform/store/sync_counting_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstddef>

namespace brakmoor {
namespace {

// Relaxed order is enough: only the total matters, and no other data is published through it.
std::atomic<int64_t> syncCount{0};
// Set by Register before the shim is registered, so the callbacks below can use it without a null
// check.
sqlite3_vfs* base = nullptr;

// The header must stay the first member: SQLite knows only a sqlite3_file pointer, reads pMethods
// through it, and Real casts that same pointer back to the wrapper.
struct CountingFile {
    sqlite3_file header;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<CountingFile*>(file)->real; }

// A real file without methods was never opened, so there is nothing to close.
int Close(sqlite3_file* file) {
    sqlite3_file* real = Real(file);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
// Like the other forwarders, this passes the real file and not the wrapper, because the default
// VFS's methods expect their own structure behind the pointer.
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
    // Counted before the call, so a sync that fails is included.
    syncCount.fetch_add(1, std::memory_order_relaxed);
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// The shared-memory calls are reachable only through tables of version 2 or 3, which Open picks
// only when the real file's methods have at least that version.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
// Memory-mapped reads need version 3 on both sides, in the same way.
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// One method table per version of the real file's, so SQLite sees exactly what the real
// file offers (a file without shared memory keeps WAL off, as it would unwrapped).
sqlite3_io_methods MethodsFor(int version) {
    sqlite3_io_methods methods{};
    methods.iVersion = version;
    methods.xClose = Close;
    methods.xRead = Read;
    methods.xWrite = Write;
    methods.xTruncate = Truncate;
    methods.xSync = Sync;
    methods.xFileSize = FileSize;
    methods.xLock = Lock;
    methods.xUnlock = Unlock;
    methods.xCheckReservedLock = CheckReservedLock;
    methods.xFileControl = FileControl;
    methods.xSectorSize = SectorSize;
    methods.xDeviceCharacteristics = DeviceCharacteristics;
    if (version >= 2) {
        methods.xShmMap = ShmMap;
        methods.xShmLock = ShmLock;
        methods.xShmBarrier = ShmBarrier;
        methods.xShmUnmap = ShmUnmap;
    }
    if (version >= 3) {
        methods.xFetch = Fetch;
        methods.xUnfetch = Unfetch;
    }
    return methods;
}

// Indexed by version minus one. Open files keep pointers into this array, so it has to outlive
// them.
const sqlite3_io_methods kMethods[] = {MethodsFor(1), MethodsFor(2), MethodsFor(3)};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapper = reinterpret_cast<CountingFile*>(file);
    // SQLite allocates szOsFile bytes per file, and Register sized that for both structures, so
    // the real file starts directly after the wrapper.
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    // Starts as null because SQLite calls xClose whenever pMethods is set, even after a failed
    // open. The wrapper gets methods only if the real file has them, so that close is forwarded
    // exactly when it is due.
    wrapper->header.pMethods = nullptr;
    const int code = base->xOpen(base, name, wrapper->real, flags, outFlags);
    const sqlite3_io_methods* real = wrapper->real->pMethods;
    if (real) {
        // Clamps to the tables at hand: a version 4 file is offered as version 3, using
        // kMethods[2].
        const int version = real->iVersion < 1 ? 1 : real->iVersion > 3 ? 3 : real->iVersion;
        wrapper->header.pMethods = &kMethods[version - 1];
    }
    return code;
}

// The VFS-level calls hand over base in place of the shim, since the default VFS may look up its
// own data through that argument.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return base->xDelete(base, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return base->xAccess(base, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return base->xFullPathname(base, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return base->xDlOpen(base, name); }
void DlError(sqlite3_vfs*, int size, char* out) { base->xDlError(base, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return base->xDlSym(base, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { base->xDlClose(base, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return base->xRandomness(base, size, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return base->xSleep(base, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return base->xCurrentTime(base, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return base->xGetLastError ? base->xGetLastError(base, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    // A version 1 VFS has no millisecond clock. Its time in days is converted instead, at
    // 86,400,000 ms per day: 2.5 days become 216,000,000.
    if (base->iVersion >= 2 && base->xCurrentTimeInt64) return base->xCurrentTimeInt64(base, out);
    double days = 0;
    const int code = base->xCurrentTime(base, &days);
    *out = static_cast<sqlite3_int64>(days * 86400000.0);
    return code;
}

const char* Register() {
    // The default VFS exists only once SQLite is initialised, so this precedes the lookup. It also
    // means SqliteArena::Install must run before the first call of Name, as sqlite3_config refuses
    // the allocator hook afterwards.
    if (sqlite3_initialize() != SQLITE_OK) return nullptr;
    base = sqlite3_vfs_find(nullptr);
    if (!base) return nullptr;
    // Static because SQLite keeps the pointer after registration.
    static sqlite3_vfs shim{};
    // Version 2 ends with xCurrentTimeInt64; the system-call entries of version 3 are not offered
    // and stay null.
    shim.iVersion = 2;
    // Room for both structures in one allocation: with a 16-byte wrapper and a 120-byte real file,
    // SQLite sets aside 136 bytes.
    shim.szOsFile = static_cast<int>(sizeof(CountingFile)) + base->szOsFile;
    shim.mxPathname = base->mxPathname;
    shim.zName = "brakmoor-sync-counting";
    shim.xOpen = Open;
    shim.xDelete = Delete;
    shim.xAccess = Access;
    shim.xFullPathname = FullPathname;
    shim.xDlOpen = DlOpen;
    shim.xDlError = DlError;
    shim.xDlSym = DlSym;
    shim.xDlClose = DlClose;
    shim.xRandomness = Randomness;
    shim.xSleep = Sleep;
    shim.xCurrentTime = CurrentTime;
    shim.xGetLastError = GetLastError;
    shim.xCurrentTimeInt64 = CurrentTimeInt64;
    if (sqlite3_vfs_register(&shim, 0) != SQLITE_OK) return nullptr;
    return shim.zName;
}

}  // namespace

const char* SyncCountingVfs::Name() {
    // The static initialiser runs Register once, even with several threads calling. A null result
    // is kept as well, so a failure is not retried.
    static const char* const name = Register();
    return name;
}

int64_t SyncCountingVfs::syncs() { return syncCount.load(std::memory_order_relaxed); }

}  // namespace brakmoor
