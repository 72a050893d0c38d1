#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "garage/PlayerMoney.h"
#include "garage/Utilities.h"
#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "support/TempDir.h"

namespace crumple::garage {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void WriteLine(int fd, const std::string& line) {
    const std::string text = line + '\n';
    // Shorter than PIPE_BUF, so each line arrives whole.
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        ::_exit(4);
    }
}

// The child: a game that opens the saved data and pays itself one coin after another, telling
// the parent about each save before it starts ("saving N") and after it returned ("saved N").
[[noreturn]] void SaveCoinsUntilKilled(const fs::path& file, int fd) {
    try {
        std::ostringstream report;
        auto prefs = platform::PrefsStore::Open(file, report);
        if (!report.str().empty()) {
            ::_exit(3);
        }
        platform::App app({CRUMPLE_ASSET_DIR, 1}, std::move(prefs),
                          platform::Log(std::make_shared<platform::MemoryLogSink>()));
        auto& wallet = app.CurrentScene().CreateObject("Wallet").AddComponent<PlayerMoney>();
        app.Frame(1.0f / 60.0f);
        for (;;) {
            const std::string next = std::to_string(wallet.GetMoney() + 1);
            WriteLine(fd, "saving " + next);
            wallet.AddMoney(1, false);
            WriteLine(fd, "saved " + next);
        }
    } catch (...) {
        ::_exit(2);
    }
}

// What the parent has heard of the children's saves, across all of them.
struct Progress {
    std::optional<int> lastSaved;  ///< the last count whose save returned
    std::optional<int> inFlight;   ///< the count being saved when the child died, if any
    int savedThisRun = 0;
    Clock::time_point lastLineAt = Clock::now();
    Clock::duration lastSaveTook = std::chrono::milliseconds(2);

    void Hear(const std::string& line) {
        const Clock::time_point now = Clock::now();
        if (line.rfind("saving ", 0) == 0) {
            inFlight = std::stoi(line.substr(7));
        } else if (line.rfind("saved ", 0) == 0) {
            lastSaved = std::stoi(line.substr(6));
            inFlight.reset();
            ++savedThisRun;
            lastSaveTook = now - lastLineAt;
        } else {
            ADD_FAILURE() << "the child said " << line;
        }
        lastLineAt = now;
    }
};

// Reads whole lines from the child's pipe; false at its end.
class LineReader {
public:
    explicit LineReader(int readFd) : fd(readFd) {}
    bool Next(std::string& line) {
        for (;;) {
            const std::size_t end = buffer.find('\n');
            if (end != std::string::npos) {
                line = buffer.substr(0, end);
                buffer.erase(0, end + 1);
                return true;
            }
            char chunk[512];
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got <= 0) {
                return false;
            }
            buffer.append(chunk, static_cast<std::size_t>(got));
        }
    }

private:
    int fd;
    std::string buffer;
};

// A game killed at any moment while it saves coins keeps the coins it last saved (or the ones it
// was saving) with their tag, so the next start neither resets them nor moves the file aside.
TEST(WalletCrashTest, CoinsAndTheirTagSurviveAKillAtAnyMoment) {
    constexpr int Kills = 300;
    const crumple::testing::TempDir folder;
    const fs::path file = folder.Path() / "prefs.db";
    std::mt19937 random(20261223);
    Progress progress;

    for (int kill = 0; kill < Kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::close(fds[0]);
            SaveCoinsUntilKilled(file, fds[1]);
        }
        ::close(fds[1]);
        LineReader reader(fds[0]);
        std::string line;

        // Kill after a few whole saves plus a seeded share of the time one save takes, so the
        // kills land all over a save, and some during the start.
        const int savesFirst = std::uniform_int_distribution<int>(0, 3)(random);
        const double share = std::uniform_real_distribution<double>(0.0, 1.0)(random);
        progress.savedThisRun = 0;
        progress.lastLineAt = Clock::now();
        bool childAlive = true;
        while (progress.savedThisRun < savesFirst && (childAlive = reader.Next(line))) {
            progress.Hear(line);
        }
        const auto killAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               progress.lastSaveTook * share);
        while (Clock::now() < killAt) {
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        while (reader.Next(line)) {
            progress.Hear(line);
        }
        ::close(fds[0]);
        ASSERT_TRUE(childAlive && WIFSIGNALED(status))
            << "the child ended by itself with status " << WEXITSTATUS(status);

        std::ostringstream report;
        auto prefs = platform::PrefsStore::Open(file, report);
        ASSERT_EQ(report.str(), "") << "the store was moved aside";
        if (!prefs->HasKey("money")) {
            ASSERT_FALSE(progress.lastSaved) << "the saved coins are gone";
            continue;
        }
        const int coins = prefs->GetInt("money");
        ASSERT_TRUE(coins == progress.lastSaved || coins == progress.inFlight)
            << "coins " << coins << ", last saved " << progress.lastSaved.value_or(-1)
            << ", in flight " << progress.inFlight.value_or(-1);
        ASSERT_EQ(prefs->GetString(Utilities::moneyVerifyField),
                  Utilities::Md5Sum(std::to_string(coins)))
            << "coins " << coins << " lost their tag; the next start resets them to 0";
        progress.lastSaved = coins;
        progress.inFlight.reset();
    }
}

}  // namespace
}  // namespace crumple::garage
