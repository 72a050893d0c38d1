#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/app/ProcessLauncher.h"

extern char** environ;

namespace crumple::platform {

bool SpawnLauncher::Start(const std::vector<std::string>& arguments, std::string& error) {
    if (arguments.empty()) {
        error = "no program named";
        return false;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int failure = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (failure != 0) {
        error = std::string("cannot start ") + arguments[0] + ": " + std::strerror(failure);
        return false;
    }
    // xdg-open returns once the browser has the address; waiting on a side thread keeps the
    // frame loop going and leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace crumple::platform
