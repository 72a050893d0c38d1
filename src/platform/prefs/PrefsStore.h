#pragma once

#include "platform/prefs/PrefsError.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace crumple::platform {

// The player's preferences: ints and strings by key, kept in one SQLite file.
// Each Set is on disk when it returns, so a crash or power cut loses nothing already set; sets
// that belong together go in one Transaction, so a crash keeps all of them or none.
// Reads and writes that fail throw PrefsError; none of them fails silently.
// One store is used from one thread at a time; several stores (or processes) may share a file.
class PrefsStore {
public:
    // How long Open and each write wait for another process that holds the file.
    static constexpr std::chrono::milliseconds DefaultLockWait{5000};

    // Opens (or creates) the store at `file`, creating missing parent folders. A file that is not
    // a usable store of ours (not a database, malformed, a format this SQLite cannot read or
    // write, a directory or other non-file in its place, or anything but this store's table) is
    // renamed (with its -wal, -shm and -journal files) to the first free `<file>.damaged-N`, one
    // line naming the file, the reason and the new name goes to `report`, and a fresh store is
    // used. Throws PrefsError when even that is not possible, or when the file is fine but cannot
    // be used now (read-only folder or file, held by another process, I/O error): moving it aside
    // would then lose the player's data for nothing.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file, std::ostream& report,
                                            std::chrono::milliseconds lockWait = DefaultLockWait);

    // An empty store that lives as long as the object, for tests.
    static std::unique_ptr<PrefsStore> InMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    using Value = std::variant<int, std::string>;

    bool HasKey(std::string_view key) const;

    // The value under `key`; none when the key is absent or holds what this build cannot read
    // (see List).
    std::optional<Value> Get(std::string_view key) const;

    // The default when the key is absent or holds a string.
    int GetInt(std::string_view key, int defaultValue = 0) const;

    // The default when the key is absent or holds an int.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Both replace whatever the key held before, of either kind.
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);

    // Sets made while a Transaction is open reach the file together when it commits, or not at
    // all. Transactions nest: an inner one commits into the outer one, and one dropped without
    // Commit (an exception passing) takes back only its own sets.
    class Transaction {
    public:
        explicit Transaction(PrefsStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        // On disk when it returns (for the outermost transaction). Throws PrefsError; then
        // nothing of the transaction is kept once the object is gone.
        void Commit();

    private:
        PrefsStore& store;
        int depth;
        bool finished = false;
    };

    // Keeps `key` out of every message and error this store gives: it is named "a hidden key".
    void HideKey(std::string_view key);

    struct Entry {
        std::string key;
        Value value;
    };

    // Every entry, sorted by the bytes of the key. Values that this build cannot hold in an
    // Entry (put in the file by other tools) are left out here and left alone in the file.
    std::vector<Entry> List() const;

    // Empty for an in-memory store.
    const std::filesystem::path& File() const;

private:
    PrefsStore(sqlite3* connection, std::filesystem::path storeFile);

    static std::unique_ptr<PrefsStore> OpenChecked(const std::filesystem::path& file,
                                                   std::ostream* report,
                                                   std::chrono::milliseconds lockWait);
    void Configure(bool isNew);
    sqlite3_stmt* Prepare(const char* sql);
    bool FindValue(std::string_view key) const;
    void Save(std::string_view key);
    void Run(const std::string& sql, std::string_view what);
    void CheckNotMoved(std::string_view what) const;
    std::string Named(std::string_view key) const;
    [[noreturn]] void Fail(std::string_view what) const;

    std::filesystem::path file;
    sqlite3* db;
    sqlite3_stmt* selectValue = nullptr;
    sqlite3_stmt* upsertValue = nullptr;
    sqlite3_stmt* selectAll = nullptr;
    std::vector<std::string> hiddenKeys;
    int openTransactions = 0;
};

}  // namespace crumple::platform
