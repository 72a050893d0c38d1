#pragma once

#include "platform/prefs/PrefsError.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace crumple::platform {

// The player's preferences: ints and strings by key, kept in one SQLite file.
// Each Set is on disk when it returns, so a crash or power cut loses nothing already set.
// Reads and writes that fail throw PrefsError; none of them fails silently.
// One store is used from one thread at a time; several stores (or processes) may share a file.
class PrefsStore {
public:
    // Opens (or creates) the store at `file`, creating missing parent folders. A file that
    // cannot be opened, is not a database, fails SQLite's integrity check or holds anything but
    // this store's table is renamed (with its -wal, -shm and -journal files) to the first free
    // `<file>.damaged-N`, one line naming the file, the reason and the new name goes to
    // `report`, and a fresh store is used. Throws PrefsError when even that is not possible, or
    // when the file is only unreachable for now (locked, I/O error), as moving it would then be
    // wrong.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file,
                                            std::ostream& report);

    // An empty store that lives as long as the object, for tests.
    static std::unique_ptr<PrefsStore> InMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool HasKey(std::string_view key) const;

    // The default when the key is absent or holds a string.
    int GetInt(std::string_view key, int defaultValue = 0) const;

    // The default when the key is absent or holds an int.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Both replace whatever the key held before, of either kind.
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);

    struct Entry {
        std::string key;
        std::variant<int, std::string> value;
    };

    // Every entry, sorted by the bytes of the key. Values that this build cannot hold in an
    // Entry (put in the file by other tools) are left out here and left alone in the file.
    std::vector<Entry> List() const;

    // Empty for an in-memory store.
    const std::filesystem::path& File() const;

private:
    PrefsStore(sqlite3* connection, std::filesystem::path storeFile);

    static std::unique_ptr<PrefsStore> OpenChecked(const std::filesystem::path& file,
                                                   std::ostream* report);
    void Configure(bool isNew);
    sqlite3_stmt* Prepare(const char* sql);
    bool FindValue(std::string_view key) const;
    void Save(std::string_view key);
    [[noreturn]] void Fail(std::string_view what) const;

    std::filesystem::path file;
    sqlite3* db;
    sqlite3_stmt* selectValue = nullptr;
    sqlite3_stmt* upsertValue = nullptr;
    sqlite3_stmt* selectAll = nullptr;
};

}  // namespace crumple::platform
