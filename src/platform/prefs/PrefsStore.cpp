#include "platform/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/core/Printable.h"
#include "platform/prefs/StoreFile.h"
#include "platform/prefs/StoreSync.h"

namespace crumple::platform {

namespace {

// Bump when the table changes, and teach Open to upgrade the files of older builds.
constexpr int SchemaVersion = 1;

constexpr const char* PrefsTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT";

struct CloseConnection {
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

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

using Value = PrefsStore::Value;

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

std::string SavepointName(int depth) {
    return "nested" + std::to_string(depth);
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
                                             std::ostream& report,
                                             std::chrono::milliseconds lockWait) {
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
    return OpenChecked(file, &report, lockWait);
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    return OpenChecked({}, nullptr, DefaultLockWait);
}

std::unique_ptr<PrefsStore> PrefsStore::OpenChecked(const std::filesystem::path& file,
                                                    std::ostream* report,
                                                    std::chrono::milliseconds lockWait) {
    // Absolute, so that a file that happens to be called ":memory:" is still a file.
    const std::string name =
        file.empty() ? std::string(":memory:") : std::filesystem::absolute(file).string();
    for (bool movedAside = false;; movedAside = true) {
        Inspection inspection;
        const SidecarsFound found(file);
        Connection connection;
        if (!file.empty()) {
            RequireNoOtherPlayer(file);
            inspection.damage = NotAFile(file);
            if (!inspection.damage) {
                RequireWritable(file);
            }
        }
        if (!inspection.damage) {
            sqlite3* raw = nullptr;
            const int opened = sqlite3_open_v2(name.c_str(), &raw,
                                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            connection.reset(raw);
            if (raw == nullptr) {
                throw PrefsError(file, "out of memory while opening it");
            }
            if (opened != SQLITE_OK) {
                if (!MeansDamaged(raw)) {
                    throw PrefsError(file, "cannot open it: " + Explain(raw));
                }
                inspection.damage = std::string("cannot be opened (") + sqlite3_errmsg(raw) + ")";
            } else {
                // A damaged file is kept exactly as found, so closing this connection must not
                // fold the -wal into the main file.
                sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                sqlite3_busy_timeout(raw, static_cast<int>(lockWait.count()));
                inspection = Inspect(raw, file, SchemaVersion);
            }
        }
        if (inspection.damage) {
            connection.reset();
            found.RemoveNewOnes();
            if (movedAside || report == nullptr) {
                throw PrefsError(file, *inspection.damage + ", even as a new file");
            }
            const std::filesystem::path target = MoveAside(file);
            *report << Printable("preferences file " + file.string() + " " + *inspection.damage +
                                 "; moved it to " + target.string() +
                                 " and started with empty preferences")
                    << '\n';
            continue;
        }
        std::unique_ptr<PrefsStore> store(new PrefsStore(connection.release(), file));
        store->Configure(inspection.isNew);
        return store;
    }
}

void PrefsStore::Configure(bool isNew) {
    const std::string wanted = StoreJournalMode();
    const std::string switching = wanted == "wal" ? "cannot switch to write-ahead logging"
                                                  : "cannot switch the journal to " + wanted;
    std::string mode;
    if (!ForEachRow(db, ("PRAGMA journal_mode = " + wanted).c_str(),
                    [&](sqlite3_stmt* row) { mode = ColumnText(row, 0); })) {
        Fail(switching);
    }
    if (mode != (file.empty() ? "memory" : wanted)) {
        throw PrefsError(file, switching + " (the journal mode stays " + mode + ")");
    }
    Run("PRAGMA synchronous = FULL", "cannot make writes durable");
    if (isNew) {
        // One transaction, so no file ever has the table without the version or the other way
        // round.
        Transaction creation(*this);
        Run(PrefsTable, "cannot create the preferences table");
        Run("PRAGMA user_version = " + std::to_string(SchemaVersion),
            "cannot create the preferences table");
        creation.Commit();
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

void PrefsStore::Run(const std::string& sql, std::string_view what) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(what);
    }
}

void PrefsStore::Fail(std::string_view what) const {
    throw PrefsError(file, std::string(what) + ": " + Explain(db));
}

std::string PrefsStore::Named(std::string_view key) const {
    if (std::find(hiddenKeys.begin(), hiddenKeys.end(), key) != hiddenKeys.end()) {
        return "a hidden key";
    }
    std::string quoted = "\"";
    quoted += key;
    quoted += '"';
    return quoted;
}

void PrefsStore::HideKey(std::string_view key) {
    if (std::find(hiddenKeys.begin(), hiddenKeys.end(), key) == hiddenKeys.end()) {
        hiddenKeys.emplace_back(key);
    }
}

void PrefsStore::CheckNotMoved(std::string_view what) const {
    // On Linux a deleted or replaced file takes writes without complaint; they would be lost.
    int moved = 0;
    if (!file.empty() &&
        sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
        moved != 0) {
        throw PrefsError(
            file, std::string(what) + ": the file was moved or deleted while the game had it open");
    }
}

bool PrefsStore::FindValue(std::string_view key) const {
    if (BindText(selectValue, 1, key) != SQLITE_OK) {
        Fail("cannot read " + Named(key));
    }
    const int result = sqlite3_step(selectValue);
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        Fail("cannot read " + Named(key));
    }
    return result == SQLITE_ROW;
}

void PrefsStore::Save(std::string_view key) {
    // SQLite rolls a whole transaction back on some failures (a full disk); a set after that
    // would commit on its own, apart from the sets it belongs with.
    if (openTransactions > 0 && sqlite3_get_autocommit(db) != 0) {
        throw PrefsError(file, "cannot save " + Named(key) +
                                   ": an earlier failed write cancelled the transaction it is in");
    }
    if (BindText(upsertValue, 1, key) != SQLITE_OK || sqlite3_step(upsertValue) != SQLITE_DONE) {
        Fail("cannot save " + Named(key));
    }
    if (openTransactions == 0) {
        CheckNotMoved("cannot save " + Named(key));
        StoreCommitted(file);
    }
}

bool PrefsStore::HasKey(std::string_view key) const {
    const ResetAfterUse use{selectValue};
    return FindValue(key);
}

std::optional<Value> PrefsStore::Get(std::string_view key) const {
    const ResetAfterUse use{selectValue};
    return FindValue(key) ? ColumnValue(selectValue, 0) : std::nullopt;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const std::optional<Value> value = Get(key);
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<Value> value = Get(key);
    return value && std::holds_alternative<std::string>(*value)
               ? std::get<std::string>(std::move(*value))
               : std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, int value) {
    const ResetAfterUse use{upsertValue};
    if (sqlite3_bind_int(upsertValue, 2, value) != SQLITE_OK) {
        Fail("cannot save " + Named(key));
    }
    Save(key);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    const ResetAfterUse use{upsertValue};
    if (BindText(upsertValue, 2, value) != SQLITE_OK) {
        Fail("cannot save " + Named(key));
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

PrefsStore::Transaction::Transaction(PrefsStore& owner)
    : store(owner), depth(owner.openTransactions + 1) {
    // IMMEDIATE takes the write lock now, so a busy file fails here and not halfway through.
    store.Run(depth == 1 ? std::string("BEGIN IMMEDIATE") : "SAVEPOINT " + SavepointName(depth),
              "cannot start saving");
    store.openTransactions = depth;
}

PrefsStore::Transaction::~Transaction() {
    if (finished) {
        return;
    }
    // Errors are left unread: SQLite may already have rolled back, and there is nothing to keep.
    const std::string undo =
        depth == 1 ? std::string("ROLLBACK")
                   : "ROLLBACK TO " + SavepointName(depth) + "; RELEASE " + SavepointName(depth);
    sqlite3_exec(store.db, undo.c_str(), nullptr, nullptr, nullptr);
    store.openTransactions = depth - 1;
}

void PrefsStore::Transaction::Commit() {
    if (finished || store.openTransactions != depth) {
        throw PrefsError(store.file, finished ? "a transaction was committed twice"
                                              : "a transaction was committed inside an inner one");
    }
    if (sqlite3_get_autocommit(store.db) != 0) {
        throw PrefsError(store.file,
                         "cannot save: an earlier failed write cancelled the transaction");
    }
    store.Run(depth == 1 ? std::string("COMMIT") : "RELEASE " + SavepointName(depth),
              "cannot save");
    finished = true;
    store.openTransactions = depth - 1;
    if (depth == 1) {
        store.CheckNotMoved("cannot save");
        StoreCommitted(store.file);
    }
}

}  // namespace crumple::platform
