// SQLite backend of the preference store. Supports one table of typed values;
// no migrations yet (a file of another schema version counts as damaged and is kept aside).
#include "engine/platform/store/prefs_database.h"

#include "engine/core/log.h"
#include "engine/platform/store/store_files.h"
#include "engine/platform/store/sync_counting_vfs.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

namespace brakmoor {
namespace {

constexpr int kApplicationId = 0x42726b6d;  // "Brkm": tells our files from other SQLite files
constexpr int kSchemaVersion = 1;

// Compared verbatim with the stored schema; the CHECK keeps each value's type honest.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (\n"
    "    key TEXT PRIMARY KEY NOT NULL,\n"
    "    type TEXT NOT NULL,\n"
    "    value NOT NULL,\n"
    "    CHECK ((type = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)\n"
    "        OR (type = 'float' AND typeof(value) = 'real')\n"
    "        OR (type = 'text' AND typeof(value) = 'text'))\n"
    ") WITHOUT ROWID";

constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

enum class Verdict { Ok, Damaged, Unreadable };

struct Outcome {
    Verdict verdict = Verdict::Ok;
    std::string detail;
};

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
           code == SQLITE_IOERR_SHORT_READ;
}

std::string ErrorText(sqlite3* db) {
    std::string text = db ? sqlite3_errmsg(db) : "out of memory";
    if (db && sqlite3_extended_errcode(db) == SQLITE_READONLY_DIRECTORY) text += " (its directory is read-only)";
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    if (systemError != 0) {
        text += " (";
        text += std::strerror(systemError);
        text += ")";
    }
    return text;
}

Outcome Failure(sqlite3* db, int code) {
    return {IsDamage(code) ? Verdict::Damaged : Verdict::Unreadable, ErrorText(db)};
}

std::optional<PrefType> TypeFromName(std::string_view name) {
    if (name == "int") return PrefType::Int;
    if (name == "float") return PrefType::Float;
    if (name == "text") return PrefType::Text;
    return std::nullopt;
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string_view();
}

// Runs a query and hands back the first column of its first row as text.
Outcome QueryFirst(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) return Failure(db, code);
    code = sqlite3_step(statement);
    Outcome outcome;
    if (code == SQLITE_ROW) {
        out = std::string(ColumnText(statement, 0));
    } else if (code == SQLITE_DONE) {
        out.clear();
    } else {
        outcome = Failure(db, code);
    }
    sqlite3_finalize(statement);
    return outcome;
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = ErrorText(db);
    return false;
}

void Configure(sqlite3* db) {
    sqlite3_extended_result_codes(db, 1);
    // Opening happens once, before play, and may meet another copy switching the store to its
    // log or recovering it: wait for that rather than play on without saving.
    sqlite3_busy_timeout(db, 2000);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_exec(db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
}

void IgnoreCheckRule(sqlite3* db, bool ignore) {
    sqlite3_exec(db, ignore ? "PRAGMA ignore_check_constraints = ON" : "PRAGMA ignore_check_constraints = OFF", nullptr,
                 nullptr, nullptr);
}

// The CHECK rule of the table, for one row as read.
bool RowIsSound(sqlite3_stmt* statement, std::optional<PrefType> type) {
    const int stored = sqlite3_column_type(statement, 2);
    if (!type) return false;
    switch (*type) {
        case PrefType::Int: {
            if (stored != SQLITE_INTEGER) return false;
            const sqlite3_int64 value = sqlite3_column_int64(statement, 2);
            return value >= -2147483648LL && value <= 2147483647LL;
        }
        case PrefType::Float: return stored == SQLITE_FLOAT;
        case PrefType::Text: return stored == SQLITE_TEXT;
    }
    return false;
}

// A key as messages show it: quoted, with control characters escaped.
std::string KeyText(std::string_view key) {
    std::string text = "'";
    for (const char c : key) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == '\'') {
            text += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        } else {
            text += c;
        }
    }
    return text + "'";
}

bool CopyFile(const std::string& from, const std::string& to, std::string& error) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = "cannot read " + from + ": " + std::strerror(errno);
        return false;
    }
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        error = "cannot make a private copy: " + std::string(std::strerror(errno));
        close(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    while (ok) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got < 0) error = "cannot read " + from + ": " + std::strerror(errno);
            ok = got == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < got;) {
            const ssize_t put = write(out, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                error = "cannot make a private copy: " + std::string(std::strerror(errno));
                ok = false;
            } else {
                done += put;
            }
        }
    }
    close(in);
    close(out);
    return ok;
}

bool IsNonEmptyFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

Outcome Validate(sqlite3* db) {
    std::string value;
    // Reading the header first turns "not a database" into a clear verdict.
    if (Outcome outcome = QueryFirst(db, "PRAGMA application_id", value); outcome.verdict != Verdict::Ok) {
        return outcome;
    }
    if (value != std::to_string(kApplicationId)) return {Verdict::Damaged, "not a Brakmoor store (application id " + value + ")"};
    // The full check, not quick_check: that one misses rows out of key order and NULLs in
    // NOT NULL columns, and a store is a few pages, so the difference costs nothing.
    // A row that breaks the CHECK rule is a damaged value, not a damaged file: the load
    // skips it, so the check leaves such rows to it.
    IgnoreCheckRule(db, true);
    Outcome integrity = QueryFirst(db, "PRAGMA integrity_check(1)", value);
    IgnoreCheckRule(db, false);
    if (integrity.verdict != Verdict::Ok) return integrity;
    if (value != "ok") return {Verdict::Damaged, "integrity_check: " + value};
    // SQLite reads a missing tail as zeros, so a short file can pass the check with
    // silently changed values; its size must cover every page the header counts.
    std::string pageCount, pageSize;
    if (Outcome outcome = QueryFirst(db, "PRAGMA page_count", pageCount); outcome.verdict != Verdict::Ok) return outcome;
    if (Outcome outcome = QueryFirst(db, "PRAGMA page_size", pageSize); outcome.verdict != Verdict::Ok) return outcome;
    struct stat info {};
    const char* file = sqlite3_db_filename(db, "main");
    // Pages committed to the WAL and not yet copied back belong past the file's end.
    if (file && !IsNonEmptyFile(std::string(file) + "-wal") && stat(file, &info) == 0) {
        const long long pages = std::strtoll(pageCount.c_str(), nullptr, 10);
        const long long bytes = std::strtoll(pageSize.c_str(), nullptr, 10);
        if (bytes <= 0 || info.st_size % bytes != 0 || info.st_size < pages * bytes) {
            return {Verdict::Damaged, "file of " + std::to_string(info.st_size) + " bytes is shorter than its " +
                                          pageCount + " pages of " + pageSize + " bytes"};
        }
    }
    if (Outcome outcome = QueryFirst(db, "PRAGMA user_version", value); outcome.verdict != Verdict::Ok) {
        return outcome;
    }
    if (value != std::to_string(kSchemaVersion)) return {Verdict::Damaged, "schema version " + value};
    if (Outcome outcome = QueryFirst(db, "SELECT count(*) FROM sqlite_schema", value); outcome.verdict != Verdict::Ok) {
        return outcome;
    }
    if (value != "1") return {Verdict::Damaged, "unexpected tables or indexes"};
    if (Outcome outcome = QueryFirst(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", value);
        outcome.verdict != Verdict::Ok) {
        return outcome;
    }
    if (value != kCreateTable) return {Verdict::Damaged, "wrong schema"};
    return {};
}

// WAL with synchronous=NORMAL: a commit appends to the log without a disk sync, survives
// a killed process, and only a power cut can take the last commits back; the store itself
// is never left half-written. The web build has no shared memory, so it keeps the lock.
bool UseWal(sqlite3* db, std::string& error) {
#ifdef __EMSCRIPTEN__
    if (!Exec(db, "PRAGMA locking_mode = EXCLUSIVE", error)) return false;
#endif
    std::string mode;
    // Copies that open a fresh store together each hold a read lock and want the write lock
    // the switch needs; SQLite refuses all but one at once rather than wait, so retry.
    for (int attempt = 0;; ++attempt) {
        const Outcome outcome = QueryFirst(db, "PRAGMA journal_mode = WAL", mode);
        if (outcome.verdict == Verdict::Ok) break;
        if ((sqlite3_errcode(db) & 0xff) != SQLITE_BUSY || attempt == 200) {
            error = outcome.detail;
            return false;
        }
        sqlite3_sleep(10);
    }
    if (mode != "wal") {
        error = "the store cannot use a write-ahead log (journal mode " + mode + ")";
        return false;
    }
    return Exec(db, "PRAGMA synchronous = NORMAL", error);
}

bool DirectoryWritable(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return access(directory.c_str(), W_OK | X_OK) == 0;
}

// Temporary stores of creators that are gone: `prefs.db.new-PID-XXXXXX` of a dead PID.
void RemoveDeadTemporaries(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".new-";
    DIR* folder = opendir(directory.c_str());
    if (!folder) return;
    while (const dirent* entry = readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name.substr(0, prefix.size()) != prefix) continue;
        const long pid = std::strtol(std::string(name.substr(prefix.size())).c_str(), nullptr, 10);
        if (pid <= 0 || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
            unlink((directory + std::string(name)).c_str());
        }
    }
    closedir(folder);
}

}  // namespace

struct PrefsDatabase::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    std::string path;
    bool readOnly = false;
    std::string privateCopy;  // folder of the read-only copy, removed on close
    std::string readOnlyCause;  // why a store opened for writing can only be read

    ~Impl() { Close(); }

    void Close() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(erase);
        upsert = erase = nullptr;
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        if (!privateCopy.empty()) {
            std::error_code error;
            std::filesystem::remove_all(privateCopy, error);
            privateCopy.clear();
        }
    }

    Outcome Connect(Mode mode) {
        Close();
        readOnly = mode == Mode::ReadOnly;
        readOnlyCause.clear();
        Outcome outcome = OpenFile(path, SQLITE_OPEN_READWRITE);
        if (outcome.verdict == Verdict::Ok) outcome = PrepareWrites();
        if (outcome.verdict != Verdict::Ok) Close();
        return outcome;
    }

    // Reads a copy of the store and its journal or WAL, opened writable so that SQLite rolls
    // an interrupted save back in the copy as it would in the store; the store's own files
    // are only read, and no -wal or -shm appears beside them.
    Outcome ConnectToPrivateCopy(bool& rolledBack) {
        Close();
        readOnly = true;
        readOnlyCause.clear();
        const char* folder = std::getenv("TMPDIR");
        std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/brakmoor-prefs-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            return {Verdict::Unreadable, "cannot make a private copy to read: " + std::string(std::strerror(errno))};
        }
        privateCopy = pattern;
        const std::string copy = privateCopy + "/" + "prefs.db";
        std::string error;
        Outcome outcome;
        bool journalCopied = false;
        if (!CopyFile(path, copy, error)) outcome = {Verdict::Unreadable, error};
        for (const char* sidecar : {"-journal", "-wal"}) {
            if (outcome.verdict != Verdict::Ok || !IsNonEmptyFile(path + sidecar)) continue;
            if (!CopyFile(path + sidecar, copy + sidecar, error)) outcome = {Verdict::Unreadable, error};
            journalCopied = journalCopied || std::string_view(sidecar) == "-journal";
        }
        if (outcome.verdict == Verdict::Ok) outcome = OpenFile(copy, SQLITE_OPEN_READWRITE);
        // SQLite deletes a hot journal once it has rolled it back.
        rolledBack = outcome.verdict == Verdict::Ok && journalCopied && !IsNonEmptyFile(copy + "-journal");
        if (outcome.verdict != Verdict::Ok) Close();
        return outcome;
    }

    // SQLite applies a journal or log when it opens a store, and deletes a log when it
    // closes, so a damaged store with one is first judged in a private copy: its own
    // files then go aside exactly as they were.
    Outcome ProbeCompanions() {
        if (!IsNonEmptyFile(path + "-wal") && !IsNonEmptyFile(path + "-journal")) return {};
        bool rolledBack = false;
        Outcome outcome = ConnectToPrivateCopy(rolledBack);
        Close();
        return outcome;
    }

    Outcome OpenFile(const std::string& file, int flags) {
        const int code = sqlite3_open_v2(file.c_str(), &db, flags, SyncCountingVfs::Name());
        if (code != SQLITE_OK) {
            Outcome outcome = Failure(db, code);
            sqlite3_close_v2(db);
            db = nullptr;
            return outcome;
        }
        Configure(db);
        return Validate(db);
    }

    Outcome PrepareWrites() {
        std::string error;
        if (!UseWal(db, error)) return {Verdict::Unreadable, error};
        for (auto [sql, statement] : {std::pair{kUpsert, &upsert}, std::pair{kDelete, &erase}}) {
            const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
            if (code != SQLITE_OK) return Failure(db, code);
        }
        chmod(path.c_str(), 0600);
        sqlite3_busy_timeout(db, 250);  // the inspector may hold the file briefly; never stall a frame for long
        return {};
    }

    // Builds the empty store under a temporary name and renames it into place, so the
    // store's path never holds a half-made file, even if the game is killed meanwhile.
    bool CreateFresh(std::string& error) {
        SetAsideOrphans();
        RemoveDeadTemporaries(path);
        // The creator's pid in the name lets a later start clear what a killed one left.
        std::string temporary = path + ".new-" + std::to_string(getpid()) + "-XXXXXX";
        const int fd = mkstemp(temporary.data());
        if (fd < 0) {
            error = std::strerror(errno);
            return false;
        }
        fchmod(fd, 0600);
        close(fd);

        sqlite3* fresh = nullptr;
        bool made =
            sqlite3_open_v2(temporary.c_str(), &fresh, SQLITE_OPEN_READWRITE, SyncCountingVfs::Name()) == SQLITE_OK;
        if (made) {
            const std::string script = "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; BEGIN; "
                                       "PRAGMA application_id = " + std::to_string(kApplicationId) + "; "
                                       "PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; " +
                                       kCreateTable + "; COMMIT;";
            made = Exec(fresh, script.c_str(), error);
        } else {
            error = ErrorText(fresh);
        }
        sqlite3_close_v2(fresh);
        if (!made) {
            unlink(temporary.c_str());
            unlink((temporary + "-journal").c_str());
            return false;
        }
        if (!StoreFiles::RenameNoReplace(temporary, path)) {
            const int renameError = errno;
            unlink(temporary.c_str());
            if (renameError != EEXIST) {  // EEXIST: another process made the store first; use that one
                error = std::strerror(renameError);
                return false;
            }
        }
        StoreFiles::SyncParentDirectory(path);
        return true;
    }

    // A journal without its store must not be applied to the new one. Another copy may have
    // put its store in place since this one looked, and its log and shared memory are live:
    // a sidecar is an orphan only if the store is still missing after the sidecar was seen.
    void SetAsideOrphans() {
        for (const char* sidecar : StoreFiles::kSidecars) {
            const std::string companion = path + sidecar;
            if (!StoreFiles::Exists(companion)) continue;
            if (StoreFiles::Exists(path)) return;
            std::string error;
            const std::string target = StoreFiles::MoveAside(companion, ".orphan", error);
            if (target.empty()) {
                Log::Warning("Prefs: {} has no store beside it and could not be moved aside: {}", companion, error);
            } else {
                Log::Warning("Prefs: {} had no store beside it; moved it to {}", companion, target);
            }
        }
    }
};

PrefsDatabase::PrefsDatabase() : impl_(std::make_unique<Impl>()) {}
PrefsDatabase::~PrefsDatabase() = default;

bool PrefsDatabase::isOpen() const { return impl_->db != nullptr; }
bool PrefsDatabase::readOnly() const { return impl_->readOnly; }
const std::string& PrefsDatabase::path() const { return impl_->path; }
void PrefsDatabase::Close() { impl_->Close(); }

StoreReport PrefsDatabase::Open(const std::string& path, Mode mode) {
    impl_->Close();
    impl_->path = path;
    StoreReport report;
    Outcome outcome;

    struct stat info {};
    struct stat link {};
    const bool unresolved = stat(path.c_str(), &info) != 0;
    const int statError = errno;
    const bool isLink = lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    if (unresolved && isLink && statError == ENOENT) {
        // A link to nothing is there, not missing: a fresh store could not be made at its name.
        outcome = {Verdict::Damaged, "a link to nothing"};
    } else if (unresolved && isLink && statError == ELOOP) {
        outcome = {Verdict::Damaged, "a link that leads back to itself"};
    } else if (stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) return {StoreState::Unreadable, std::strerror(errno)};
        if (mode == Mode::ReadOnly) return {StoreState::Missing};
        std::string error;
        if (!impl_->CreateFresh(error)) {
            Log::Error("Prefs: cannot create a store at {}: {}; changes stay in memory", path, error);
            return {StoreState::Unreadable, error};
        }
        report.state = StoreState::Missing;
        outcome = impl_->Connect(mode);
    } else if (!S_ISREG(info.st_mode)) {
        outcome = {Verdict::Damaged, "not a regular file"};
    } else if (info.st_size == 0) {
        outcome = {Verdict::Damaged, "empty file"};
    } else if (mode == Mode::ReadOnly) {
        report.state = StoreState::Ok;
        outcome = impl_->ConnectToPrivateCopy(report.interruptedSave);
    } else if (!DirectoryWritable(path)) {
        // The log needs its directory, so the store is read as the inspector reads it
        // and every save says why it failed.
        report.state = StoreState::Ok;
        outcome = impl_->ConnectToPrivateCopy(report.interruptedSave);
        impl_->readOnlyCause = "its directory is read-only (" + std::string(std::strerror(EACCES)) + ")";
    } else {
        report.state = StoreState::Ok;
        outcome = impl_->ProbeCompanions();
        if (outcome.verdict != Verdict::Damaged) outcome = impl_->Connect(mode);
    }

    if (outcome.verdict == Verdict::Unreadable) {
        if (mode == Mode::ReadWrite) {
            Log::Error("Prefs: cannot use the store at {}: {}; changes stay in memory", path, outcome.detail);
        }
        return {StoreState::Unreadable, outcome.detail};
    }
    if (outcome.verdict == Verdict::Ok) return report;

    report = {StoreState::Damaged, outcome.detail};
    if (mode == Mode::ReadOnly) return report;
    std::string error;
    report.movedTo = StoreFiles::MoveAside(path, ".corrupt", error);
    if (report.movedTo.empty()) {
        Log::Error("Prefs: the store at {} is damaged ({}) and could not be moved aside ({}); changes stay in memory",
                   path, outcome.detail, error);
        return report;
    }
    Log::Warning("Prefs: the store at {} was damaged ({}); moved it to {} and started a fresh store", path,
                 outcome.detail, report.movedTo);
    if (!impl_->CreateFresh(error)) {
        Log::Error("Prefs: cannot create a store at {}: {}; changes stay in memory", path, error);
        return report;
    }
    if (Outcome fresh = impl_->Connect(mode); fresh.verdict != Verdict::Ok) {
        Log::Error("Prefs: cannot use the fresh store at {}: {}; changes stay in memory", path, fresh.detail);
    }
    return report;
}

bool PrefsDatabase::Load(const std::function<void(const Row&)>& visit, std::size_t& damagedRows,
                         std::string& damagedKeys, std::string& error) {
    damagedRows = 0;
    damagedKeys.clear();
    sqlite3* db = impl_->db;
    if (!db) {
        error = "no store file is open";
        return false;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &statement, nullptr) != SQLITE_OK) {
        error = ErrorText(db);
        return false;
    }
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        const std::optional<PrefType> type = TypeFromName(ColumnText(statement, 1));
        // Another tool may have written past the CHECK rule: such a value is damaged, the rest is not.
        if (!RowIsSound(statement, type)) {
            if (damagedRows++ > 0) damagedKeys += ", ";
            damagedKeys += KeyText(ColumnText(statement, 0));
            continue;
        }
        Row row{ColumnText(statement, 0), *type, 0, 0.0f, {}};
        switch (*type) {
            case PrefType::Int: row.intValue = sqlite3_column_int(statement, 2); break;
            case PrefType::Float: row.floatValue = static_cast<float>(sqlite3_column_double(statement, 2)); break;
            case PrefType::Text: row.text = ColumnText(statement, 2); break;
        }
        visit(row);
    }
    if (code != SQLITE_DONE) error = ErrorText(db);
    sqlite3_finalize(statement);
    return code == SQLITE_DONE;
}

bool PrefsDatabase::Commit(bool wipeFirst, const std::vector<Change>& changes, std::string& error) {
    sqlite3* db = impl_->db;
    if (!db) {
        error = "no store file is open";
        return false;
    }
    if (impl_->readOnly) {
        error = impl_->readOnlyCause.empty() ? "the store was opened read-only" : impl_->readOnlyCause;
        return false;
    }
    auto fail = [&] {
        error = ErrorText(db);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    if (wipeFirst && sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    for (const Change& change : changes) {
        sqlite3_stmt* statement = change.erase ? impl_->erase : impl_->upsert;
        sqlite3_bind_text(statement, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
        if (!change.erase) {
            const std::string_view name = PrefTypeName(change.type);
            sqlite3_bind_text(statement, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
            switch (change.type) {
                case PrefType::Int: sqlite3_bind_int(statement, 3, change.intValue); break;
                case PrefType::Float: sqlite3_bind_double(statement, 3, change.floatValue); break;
                case PrefType::Text:
                    sqlite3_bind_text(statement, 3, change.text.data(), static_cast<int>(change.text.size()),
                                      SQLITE_STATIC);
                    break;
            }
        }
        const int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (code != SQLITE_DONE) return fail();
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    return true;
}

StoreReport PrefsDatabase::CheckIntegrity() {
    sqlite3* db = impl_->db;
    if (!db) return {StoreState::Unreadable, "no store file is open"};
    sqlite3_stmt* statement = nullptr;
    IgnoreCheckRule(db, true);  // rows that break it are counted below, one by one
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK) {
        IgnoreCheckRule(db, false);
        return {StoreState::Unreadable, ErrorText(db)};
    }
    StoreReport report{StoreState::Ok};
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        const std::string_view line = ColumnText(statement, 0);
        if (line == "ok") continue;
        report.state = StoreState::Damaged;
        if (!report.detail.empty()) report.detail += "; ";
        report.detail += line;
    }
    if (code != SQLITE_DONE) {
        const Outcome outcome = Failure(db, code);
        report.state = outcome.verdict == Verdict::Damaged ? StoreState::Damaged : StoreState::Unreadable;
        report.detail = outcome.detail;
    }
    sqlite3_finalize(statement);
    IgnoreCheckRule(db, false);
    if (report.state != StoreState::Ok) return report;
    std::string error;
    std::size_t sound = 0;
    if (!Load([&sound](const Row&) { ++sound; }, report.damagedRows, report.damagedKeys, error)) {
        return {StoreState::Unreadable, error};
    }
    report.keyCount = sound;
    return report;
}

}  // namespace brakmoor
