#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace crumple::testing {

/// Runs `task` in a child process that is not root, and returns what it returned. Root may read
/// and write anywhere, so a test of a file the player may not read or write runs its task as
/// nobody when the suite runs as root. "cannot give up root" when that is refused.
inline std::string RunWithoutRoot(const std::function<std::string()>& task) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string said = "cannot give up root";
        if (::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0)) {
            said = task();
        }
        const ssize_t written = ::write(fds[1], said.data(), said.size());
        ::_exit(written == static_cast<ssize_t>(said.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string said;
    char chunk[512];
    for (ssize_t got; (got = ::read(fds[0], chunk, sizeof chunk)) > 0;) {
        said.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    return said;
}

}  // namespace crumple::testing
