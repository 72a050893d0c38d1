#include "platform/prefs/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

namespace crumple::platform {

namespace {

// Bump when the table changes, and teach Open to upgrade the files of older builds.
constexpr int SchemaVersion = 1;

constexpr const char* PrefsTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT";

// Only reached when another process holds the file in the middle of a write.
constexpr int BusyTimeoutMs = 5000;

// Sidecars are moved before the main file: a -wal left beside a fresh store would be replayed into
// it.
constexpr const char* Sidecars[] = {"-wal", "-journal", "-shm"};

struct CloseConnection {
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Leaves a cached statement ready for its next use, also when this one ends in an exception,
// and drops the bindings, which point into the caller's string_views.
struct ResetAfterUse {
    sqlite3_stmt* statement;
    explicit ResetAfterUse(sqlite3_stmt* used) : statement(used) {}
    ResetAfterUse(const ResetAfterUse&) = delete;
    ResetAfterUse& operator=(const ResetAfterUse&) = delete;
    ~ResetAfterUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

using Value = std::variant<int, std::string>;

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    return text == nullptr ? std::string() : std::string(text, size);
}

// Other tools may have put reals, blobs or 64-bit numbers in the value column; they are not
// values of this store, and reading them as one would hand out a wrong number.
std::optional<Value> ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 number = sqlite3_column_int64(statement, column);
            if (number < std::numeric_limits<int>::min() ||
                number > std::numeric_limits<int>::max()) {
                return std::nullopt;
            }
            return Value(std::in_place_type<int>, static_cast<int>(number));
        }
        case SQLITE_TEXT:
            return Value(ColumnText(statement, column));
        default:
            return std::nullopt;
    }
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty string_view may carry a null pointer, which SQLite would bind as NULL, not "".
    static constexpr char Empty[] = "";
    // No destructor (SQLITE_STATIC): the text outlives the statement's use, see ResetAfterUse.
    return sqlite3_bind_text64(statement, index, text.empty() ? Empty : text.data(), text.size(),
                               nullptr, SQLITE_UTF8);
}

std::string Quoted(std::string_view key) {
    std::string quoted = "\"";
    quoted += key;
    quoted += '"';
    return quoted;
}

// Errors that say the file itself is bad. Anything else (locked, I/O error, out of memory)
// may pass, so the file must stay where it is.
bool MeansDamaged(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
            return true;
        default:
            return false;
    }
}

// Runs a fixed query and hands each row to `onRow`; false when SQLite fails.
template <typename OnRow>
bool ForEachRow(sqlite3* db, const char* sql, OnRow onRow) {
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

struct Inspection {
    bool isNew = false;
    std::optional<std::string> damage;
};

// Decides whether the file is this store's, is still empty, or has to go. Only reads.
Inspection Inspect(sqlite3* db, const std::filesystem::path& file) {
    Inspection result;
    auto unreadable = [&]() {
        if (!MeansDamaged(sqlite3_errcode(db))) {
            throw PrefsError(file, std::string("cannot read it: ") + sqlite3_errmsg(db));
        }
        result.damage = std::string("cannot be read as a database (") + sqlite3_errmsg(db) + ")";
        return result;
    };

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
    std::vector<std::string> columns;
    bool strict = false;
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
    if (objects.empty() && version == 0) {
        result.isNew = true;
        return result;
    }
    if (version > SchemaVersion) {
        result.damage = "was written by a newer build of the game (schema version " +
                        std::to_string(version) + ")";
        return result;
    }
    // A table that is not STRICT would turn text like "12" into a number, so it counts as foreign
    // too.
    const bool ours =
        version == SchemaVersion && objects == std::vector<std::string>{"table prefs"} &&
        columns == std::vector<std::string>{"key TEXT 1 1", "value ANY 1 0"} && strict;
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

std::filesystem::path WithSuffix(std::filesystem::path file, const char* suffix) {
    file += suffix;
    return file;
}

bool Taken(const std::filesystem::path& path) {
    std::error_code error;
    // A name that cannot even be looked at counts as taken rather than risk replacing it;
    // only a clear "not found" means free.
    return std::filesystem::symlink_status(path, error).type() !=
           std::filesystem::file_type::not_found;
}

// Renames without ever replacing what is at `to`: the point of moving aside is to lose nothing.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::error_code& error) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        error.assign(errno, std::generic_category());
        return false;
    }
    // The file system cannot refuse to replace; the names were found free just before.
    if (Taken(to)) {
        error = std::make_error_code(std::errc::file_exists);
        return false;
    }
    std::filesystem::rename(from, to, error);
    return !error;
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
        if (Taken(file) && !RenameNoReplace(file, target, error)) {
            throw PrefsError(file,
                             "cannot move it aside to " + target.string() + ": " + error.message());
        }
        return target;
    }
}

}  // namespace

PrefsStore::PrefsStore(sqlite3* connection, std::filesystem::path storeFile)
    : file(std::move(storeFile)), db(connection) {}

PrefsStore::~PrefsStore() {
    sqlite3_finalize(selectValue);
    sqlite3_finalize(upsertValue);
    sqlite3_finalize(selectAll);
    sqlite3_close_v2(db);
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file,
                                             std::ostream& report) {
    if (file.empty()) {
        throw PrefsError(file, "no file name given");
    }
    std::error_code error;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) {
            throw PrefsError(file, "cannot create the folder " + file.parent_path().string() +
                                       ": " + error.message());
        }
    }
    return OpenChecked(file, &report);
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    return OpenChecked({}, nullptr);
}

std::unique_ptr<PrefsStore> PrefsStore::OpenChecked(const std::filesystem::path& file,
                                                    std::ostream* report) {
    // Absolute, so that a file that happens to be called ":memory:" is still a file.
    const std::string name =
        file.empty() ? std::string(":memory:") : std::filesystem::absolute(file).string();
    for (bool movedAside = false;; movedAside = true) {
        const std::filesystem::path wal = WithSuffix(file, "-wal");
        const bool walWasThere = !file.empty() && Taken(wal);
        sqlite3* raw = nullptr;
        const int opened = sqlite3_open_v2(name.c_str(), &raw,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Connection connection(raw);
        if (raw == nullptr) {
            throw PrefsError(file, "out of memory while opening it");
        }
        Inspection inspection;
        if (opened != SQLITE_OK) {
            if (!MeansDamaged(opened)) {
                throw PrefsError(file, std::string("cannot open it: ") + sqlite3_errmsg(raw));
            }
            inspection.damage = std::string("cannot be opened (") + sqlite3_errmsg(raw) + ")";
        } else {
            // A damaged file is kept exactly as found, so closing this connection must not
            // fold the -wal into the main file.
            sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_busy_timeout(raw, BusyTimeoutMs);
            inspection = Inspect(raw, file);
        }
        if (inspection.damage) {
            connection.reset();
            // Reading a file in WAL mode makes SQLite create an empty -wal. That one is not part
            // of what was found, so it is not kept with it.
            std::error_code error;
            if (!walWasThere && std::filesystem::file_size(wal, error) == 0 && !error) {
                std::filesystem::remove(wal, error);
            }
            if (movedAside || report == nullptr) {
                throw PrefsError(file, *inspection.damage + ", even as a new file");
            }
            const std::filesystem::path target = MoveAside(file);
            *report << "preferences file " << file.string() << " " << *inspection.damage
                    << "; moved it to " << target.string()
                    << " and started with empty preferences\n";
            continue;
        }
        std::unique_ptr<PrefsStore> store(new PrefsStore(connection.release(), file));
        store->Configure(inspection.isNew);
        return store;
    }
}

void PrefsStore::Configure(bool isNew) {
    std::string mode;
    if (!ForEachRow(db, "PRAGMA journal_mode = WAL",
                    [&](sqlite3_stmt* row) { mode = ColumnText(row, 0); })) {
        Fail("cannot switch to write-ahead logging");
    }
    if (mode != (file.empty() ? "memory" : "wal")) {
        throw PrefsError(
            file, "cannot switch to write-ahead logging (the journal mode stays " + mode + ")");
    }
    if (sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail("cannot make writes durable");
    }
    if (isNew) {
        // One transaction, so no file ever has the table without the version or the other way
        // round.
        const std::string create = std::string("BEGIN IMMEDIATE;") + PrefsTable +
                                   ";PRAGMA user_version = " + std::to_string(SchemaVersion) +
                                   ";COMMIT;";
        if (sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            const std::string message = sqlite3_errmsg(db);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw PrefsError(file, "cannot create the preferences table: " + message);
        }
    }
    // From here on the file is ours, and folding the -wal in on close keeps it small.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    selectValue = Prepare("SELECT value FROM prefs WHERE key = ?1");
    upsertValue = Prepare(
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    selectAll = Prepare("SELECT key, value FROM prefs ORDER BY key");
}

sqlite3_stmt* PrefsStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        Fail("cannot prepare its queries");
    }
    return statement;
}

void PrefsStore::Fail(std::string_view what) const {
    throw PrefsError(file, std::string(what) + ": " + sqlite3_errmsg(db));
}

bool PrefsStore::FindValue(std::string_view key) const {
    if (BindText(selectValue, 1, key) != SQLITE_OK) {
        Fail("cannot read " + Quoted(key));
    }
    const int result = sqlite3_step(selectValue);
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        Fail("cannot read " + Quoted(key));
    }
    return result == SQLITE_ROW;
}

void PrefsStore::Save(std::string_view key) {
    if (BindText(upsertValue, 1, key) != SQLITE_OK || sqlite3_step(upsertValue) != SQLITE_DONE) {
        Fail("cannot save " + Quoted(key));
    }
    // On Linux a deleted or replaced file takes writes without complaint; they would be lost.
    int moved = 0;
    if (!file.empty() &&
        sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
        moved != 0) {
        throw PrefsError(file, "cannot save " + Quoted(key) +
                                   ": the file was moved or deleted while the game had it open");
    }
}

bool PrefsStore::HasKey(std::string_view key) const {
    const ResetAfterUse use{selectValue};
    return FindValue(key);
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const ResetAfterUse use{selectValue};
    if (!FindValue(key)) {
        return defaultValue;
    }
    const std::optional<Value> value = ColumnValue(selectValue, 0);
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const ResetAfterUse use{selectValue};
    if (!FindValue(key)) {
        return std::string(defaultValue);
    }
    std::optional<Value> value = ColumnValue(selectValue, 0);
    return value && std::holds_alternative<std::string>(*value)
               ? std::get<std::string>(std::move(*value))
               : std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, int value) {
    const ResetAfterUse use{upsertValue};
    if (sqlite3_bind_int(upsertValue, 2, value) != SQLITE_OK) {
        Fail("cannot save " + Quoted(key));
    }
    Save(key);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    const ResetAfterUse use{upsertValue};
    if (BindText(upsertValue, 2, value) != SQLITE_OK) {
        Fail("cannot save " + Quoted(key));
    }
    Save(key);
}

std::vector<PrefsStore::Entry> PrefsStore::List() const {
    const ResetAfterUse use{selectAll};
    std::vector<Entry> entries;
    for (;;) {
        const int result = sqlite3_step(selectAll);
        if (result == SQLITE_DONE) {
            return entries;
        }
        if (result != SQLITE_ROW) {
            Fail("cannot list the preferences");
        }
        if (std::optional<Value> value = ColumnValue(selectAll, 1)) {
            entries.push_back(Entry{ColumnText(selectAll, 0), std::move(*value)});
        }
    }
}

const std::filesystem::path& PrefsStore::File() const {
    return file;
}

}  // namespace crumple::platform
