#pragma once

// What PrefsStore knows about the file under it: whether it can be used at all, whether it is
// this store's, how SQLite's failures read to a player, and moving a bad file aside. Only
// PrefsStore uses it.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace crumple::platform {

std::filesystem::path WithSuffix(std::filesystem::path file, const char* suffix);

// True when something (a file, a folder, a dangling link) is at `path`, or when it cannot be
// told: only a clear "not found" counts as free.
bool Taken(const std::filesystem::path& path);

// Throws PrefsError when the file is fine but this process cannot write it or its folder; such
// a file is the player's and must stay where it is. Call before SQLite opens the file, which
// would otherwise open it read-only or fail with a message that names neither.
void RequireWritable(const std::filesystem::path& file);

// Why the file cannot be a store at all (a folder, a device or a pipe where the file or one of
// its sidecars should be), or none. SQLite would fail on such a file, or hang on a pipe.
std::optional<std::string> NotAFile(const std::filesystem::path& file);

// Whether an SQLite failure says the file itself is bad. Anything else (locked, I/O error, out
// of memory) may pass, so the file must stay where it is.
bool MeansDamaged(sqlite3* db);

// SQLite's latest failure on `db`, told the way a player can act on.
std::string Explain(sqlite3* db);

struct Inspection {
    bool isNew = false;
    std::optional<std::string> damage;  ///< why the file is not a usable store of ours
};

// Decides whether the opened file is this store's, is still empty, or has to go. Only reads.
// Throws PrefsError when the file cannot be read for a reason that is not damage.
Inspection Inspect(sqlite3* db, const std::filesystem::path& file, int schemaVersion);

// Reading a file in WAL mode makes SQLite create an empty -wal and a -shm (an index of the -wal,
// rebuilt whenever it is missing). Those are not part of a damaged file as it was found, so they
// are not kept with it.
class SidecarsFound {
public:
    explicit SidecarsFound(const std::filesystem::path& file);
    // Removes a -shm and an empty -wal that were not there when this object was made.
    void RemoveNewOnes() const;

private:
    std::filesystem::path file;
    bool walWasThere = false;
    bool shmWasThere = false;
};

// Renames the file and its sidecars to the first free `<file>.damaged-N` and returns that name.
// Never replaces anything; throws PrefsError when a rename fails.
std::filesystem::path MoveAside(const std::filesystem::path& file);

// Runs a fixed query and hands each row to `onRow`; false when SQLite fails.
bool ForEachRow(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& onRow);

std::string ColumnText(sqlite3_stmt* statement, int column);

}  // namespace crumple::platform
