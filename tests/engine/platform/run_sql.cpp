/*
 * Runs a string of SQL on a database file and turns the outcome into text, with a connection that
 * lives for one call.
 */
#include "tests/engine/platform/run_sql.h"

#include <sqlite3.h>

namespace brakmoor {

std::string RunSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails; it holds the message and must
        // still be closed.
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return message;
    }
    char* error = nullptr;
    std::string message;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) message = error ? error : "failed";
    sqlite3_free(error);
    sqlite3_close(db);
    return message;
}

}  // namespace brakmoor
