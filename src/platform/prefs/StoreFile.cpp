/*
 * Decides whether a store's file can be used, and moves it out of the way when it can't.
 * RequireWritable and NotAFile look only at the file system and belong before SQLite opens the
 * file; Inspect then questions the open connection through ForEachRow and ColumnText, and reports
 * damage as text or throws when the failure may pass. SidecarsFound and MoveAside deal with a file
 * that has to go. MeansDamaged and Explain read the connection's latest error, so no other SQLite
 * call may come between a failure and them.
 */
#include "platform/prefs/StoreFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/prefs/PrefsError.h"

namespace crumple::platform {

namespace {

// Sidecars are moved before the main file: a -wal left beside a fresh store would be replayed into
// it.
constexpr const char* Sidecars[] = {"-wal", "-journal", "-shm"};

// Lets a unique_ptr own a statement, so it is finalized on each way out, including an exception
// thrown by a row callback.
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Only a clear refusal counts. A path that does not exist (ENOENT) or another failure of access
// gives false and is left for SQLite to report.
bool DeniedWriting(const std::filesystem::path& path) {
    return ::access(path.c_str(), W_OK) != 0 &&
           (errno == EACCES || errno == EPERM || errno == EROFS);
}

// Renames without ever replacing what is at `to`: the point of moving aside is to lose nothing.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::error_code& error) {
#ifdef RENAME_NOREPLACE
    // The kernel checks and renames in one step, so a name taken since MoveAside looked gives
    // EEXIST instead of overwriting that file.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // EINVAL means the file system lacks the flag and ENOSYS that the kernel lacks the call; only
    // these two go on to the plain rename. Any other errno is a real failure.
    if (errno != EINVAL && errno != ENOSYS) {
        error.assign(errno, std::generic_category());
        return false;
    }
#endif
    // The file system cannot refuse to replace; the names were found free just before.
    if (Taken(to)) {
        error = std::make_error_code(std::errc::file_exists);
        return false;
    }
    // A plain rename replaces an existing file, hence the check just above.
    std::filesystem::rename(from, to, error);
    return !error;
}

}  // namespace

// Appends to the name itself, where operator/= would add a path component: "prefs.db" and "-wal"
// give "prefs.db-wal".
std::filesystem::path WithSuffix(std::filesystem::path file, const char* suffix) {
    file += suffix;
    return file;
}

// symlink_status does not follow links, so a dangling link is seen. A failed lookup yields a type
// other than not_found and so counts as taken.
bool Taken(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() !=
           std::filesystem::file_type::not_found;
}

void RequireWritable(const std::filesystem::path& file) {
    // A bare file name has an empty parent path, which access would reject, so the current folder
    // stands in for it.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // SQLite keeps its -wal and -shm beside the file, so even reading needs a writable folder.
    if (DeniedWriting(folder)) {
        throw PrefsError(file, "the data folder " + folder.string() +
                                   " is read-only, so the game cannot save there");
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::filesystem::path part = WithSuffix(file, suffix);
        // Missing parts are fine, since SQLite can create them in the writable folder checked
        // above.
        if (Taken(part) && DeniedWriting(part)) {
            const std::string name = *suffix == '\0' ? std::string("the file") : part.string();
            throw PrefsError(file, name + " is read-only, so the game cannot save to it");
        }
    }
}

std::optional<std::string> NotAFile(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code error;
        // Unlike Taken, this follows links, so a link to a regular file passes.
        const std::filesystem::file_type type =
            std::filesystem::status(WithSuffix(file, suffix), error).type();
        if (type == std::filesystem::file_type::not_found ||
            type == std::filesystem::file_type::regular) {
            continue;
        }
        const bool folder = type == std::filesystem::file_type::directory;
        if (*suffix == '\0') {
            return folder ? "is a folder, not a file" : "is not a regular file";
        }
        return std::string(folder ? "has a folder" : "has something other than a file") +
               " where its " + suffix + " should be";
    }
    return std::nullopt;
}

bool MeansDamaged(sqlite3* db) {
    // The low byte is the primary code. An extended code such as SQLITE_BUSY_SNAPSHOT (517)
    // becomes 5, SQLITE_BUSY.
    switch (sqlite3_errcode(db) & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return true;
        // SQLITE_ERROR also covers ordinary SQL mistakes, which say nothing about the file, so the
        // exact message has to match.
        case SQLITE_ERROR:
            // A schema format number this SQLite does not know; it has no code of its own.
            return std::strcmp(sqlite3_errmsg(db), "unsupported file format") == 0;
        default:
            return false;
    }
}

std::string Explain(sqlite3* db) {
    switch (sqlite3_errcode(db) & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another crumple is using it, or another program is; close that and try again";
        case SQLITE_READONLY:
            return std::string("it has become read-only (") + sqlite3_errmsg(db) + ")";
        case SQLITE_FULL:
            return "the disk is full";
        default:
            return sqlite3_errmsg(db);
    }
}

// False can come after some rows were already handed over, so callers must not use what they
// gathered then.
bool ForEachRow(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& onRow) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        return false;
    }
    const Statement statement(raw);
    for (;;) {
        const int result = sqlite3_step(raw);
        if (result == SQLITE_DONE) {
            return true;
        }
        if (result != SQLITE_ROW) {
            return false;
        }
        onRow(raw);
    }
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its size because the fetch may convert the value, and the size
    // must count the converted bytes. NULL becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    return text == nullptr ? std::string() : std::string(text, size);
}

Inspection Inspect(sqlite3* db, const std::filesystem::path& file, int schemaVersion) {
    Inspection result;
    auto unreadable = [&]() {
        if (!MeansDamaged(db)) {
            throw PrefsError(file, "cannot read it: " + Explain(db));
        }
        result.damage = std::string("cannot be read as a database (") + sqlite3_errmsg(db) + ")";
        return result;
    };

    // Integrity comes first, since the answers of a malformed file prove nothing. The limit of 1
    // stops at the first problem, and a sound file gives the single row "ok".
    std::string verdict;
    if (!ForEachRow(db, "PRAGMA integrity_check(1)",
                    [&](sqlite3_stmt* row) { verdict = ColumnText(row, 0); })) {
        return unreadable();
    }
    if (verdict != "ok") {
        result.damage = "fails SQLite's integrity check (" + verdict + ")";
        return result;
    }

    std::vector<std::string> objects;
    sqlite3_int64 version = 0;
    // Each entry reads name, type, not-null flag and place in the primary key: "key TEXT 1 1" is a
    // NOT NULL column that comes first in the key.
    std::vector<std::string> columns;
    bool strict = false;
    // The && chain stops at the first failure, leaving its error for unreadable() to judge. Names
    // starting with sqlite_ are skipped because SQLite adds its own, such as the index behind a
    // text primary key; the underscore is escaped because LIKE takes it as a wildcard.
    const bool read =
        ForEachRow(db,
                   "SELECT type || ' ' || name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' "
                   "ESCAPE '\\' "
                   "ORDER BY name",
                   [&](sqlite3_stmt* row) { objects.push_back(ColumnText(row, 0)); }) &&
        ForEachRow(db, "PRAGMA user_version",
                   [&](sqlite3_stmt* row) { version = sqlite3_column_int64(row, 0); }) &&
        ForEachRow(db,
                   "SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk FROM "
                   "pragma_table_info('prefs') "
                   "ORDER BY cid",
                   [&](sqlite3_stmt* row) { columns.push_back(ColumnText(row, 0)); }) &&
        ForEachRow(db,
                   "SELECT strict FROM pragma_table_list WHERE schema = 'main' AND name = 'prefs'",
                   [&](sqlite3_stmt* row) { strict = sqlite3_column_int(row, 0) != 0; });
    if (!read) {
        return unreadable();
    }
    // Known only once the header has been read, which the queries above did.
    if (sqlite3_db_readonly(db, "main") == 1) {
        // The claim that file and folder are writable rests on RequireWritable having passed
        // before the file was opened.
        result.damage =
            "opens only for reading, although the file and its folder are writable (its header "
            "asks for a newer SQLite)";
        return result;
    }
    // Both are needed: tables with version 0 belong to something else, and a version without
    // tables is not a fresh file.
    if (objects.empty() && version == 0) {
        result.isNew = true;
        return result;
    }
    if (version > schemaVersion) {
        result.damage = "was written by a newer build of the game (schema version " +
                        std::to_string(version) + ")";
        return result;
    }
    // A table that is not STRICT would turn text like "12" into a number, so it counts as foreign
    // too.
    const bool ours =
        version == schemaVersion && objects == std::vector<std::string>{"table prefs"} &&
        columns == std::vector<std::string>{"key TEXT 1 1", "value ANY 1 0"} && strict;
    // An older schema version lands here too, as nothing upgrades it. Raising schemaVersion
    // without adding a migration would make existing stores count as damaged.
    if (!ours) {
        std::string found;
        for (const std::string& object : objects) {
            found += found.empty() ? object : ", " + object;
        }
        result.damage = "holds something other than the game's preferences (schema version " +
                        std::to_string(version) + ", " +
                        (found.empty() ? std::string("no tables") : found) + ")";
    }
    return result;
}

// Make this before SQLite first reads the file, or its new sidecars pass for old ones. The empty
// path of an in-memory store is skipped, as it would otherwise look for "-wal" in the current
// folder.
SidecarsFound::SidecarsFound(const std::filesystem::path& storeFile)
    : file(storeFile),
      walWasThere(!file.empty() && Taken(WithSuffix(file, "-wal"))),
      shmWasThere(!file.empty() && Taken(WithSuffix(file, "-shm"))) {}

// Call it once the connection is closed, because an open one still uses these files. A -wal with
// content may hold commits and stays, while a -shm can go at any size.
void SidecarsFound::RemoveNewOnes() const {
    if (file.empty()) {
        return;
    }
    std::error_code error;
    const std::filesystem::path wal = WithSuffix(file, "-wal");
    if (!walWasThere && std::filesystem::is_regular_file(wal, error) &&
        std::filesystem::file_size(wal, error) == 0 && !error) {
        std::filesystem::remove(wal, error);
    }
    const std::filesystem::path shm = WithSuffix(file, "-shm");
    if (!shmWasThere && std::filesystem::is_regular_file(shm, error)) {
        std::filesystem::remove(shm, error);
    }
}

std::filesystem::path MoveAside(const std::filesystem::path& file) {
    for (int number = 1;; ++number) {
        const std::filesystem::path target =
            WithSuffix(file, (".damaged-" + std::to_string(number)).c_str());
        bool free = !Taken(target);
        for (const char* sidecar : Sidecars) {
            free = free && !Taken(WithSuffix(target, sidecar));
        }
        if (!free) {
            continue;
        }
        std::error_code error;
        for (const char* sidecar : Sidecars) {
            if (Taken(WithSuffix(file, sidecar)) &&
                !RenameNoReplace(WithSuffix(file, sidecar), WithSuffix(target, sidecar), error)) {
                throw PrefsError(file, "cannot move " + WithSuffix(file, sidecar).string() +
                                           " aside: " + error.message());
            }
        }
        // Sidecars can exist without a main file, and then moving them is all there is to do.
        if (Taken(file) && !RenameNoReplace(file, target, error)) {
            throw PrefsError(file,
                             "cannot move it aside to " + target.string() + ": " + error.message());
        }
        return target;
    }
}

}  // namespace crumple::platform
