#pragma once

// Files and stores as the preferences tests need them: raw bytes, SQL run the way another program
// would, and a folder of their own.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/prefs/PrefsStore.h"
#include "support/TempDir.h"

namespace crumple::platform {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& file) {
    std::string bytes(fs::file_size(file), '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(in) << "cannot read " << file;
    return bytes;
}

inline void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline fs::path WithSuffix(fs::path file, const char* suffix) {
    file += suffix;
    return file;
}

// Runs SQL on a file the way another program would. With keepWal the connection leaves its
// -wal behind on close, as a crashed writer does.
inline void RunSql(const fs::path& file, const char* sql, bool keepWal = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    if (keepWal) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A healthy file must open without a word to the report.
inline std::unique_ptr<PrefsStore> OpenQuietly(const fs::path& file) {
    std::ostringstream report;
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(file, report);
    EXPECT_EQ(report.str(), "");
    return store;
}

inline int CountLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class PrefsFileTest : public ::testing::Test {
protected:
    fs::path PrefsFile() const { return folder / "prefs.db"; }

    const crumple::testing::TempDir temp;
    const fs::path folder = temp.Path();
};

// Lowers this process's file size limit, which makes writes fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit lowered = previous;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

}  // namespace crumple::platform
