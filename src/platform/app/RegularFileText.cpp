/*
 * Opens a path without waiting and judges it by the descriptor it got, then reads it whole. A
 * non-empty `problem` is what carries a refusal from one step to the next: it keeps the read loop
 * from starting or ends it, and empties the text at the end.
 */
#include "platform/app/RegularFileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace crumple::platform {

namespace {

std::string Cause(int error) {
    return std::string("cannot be read (") + std::strerror(error) + ")";
}

}  // namespace

RegularFileText ReadRegularFileText(const std::filesystem::path& file) {
    RegularFileText result;
    // Not blocking: opening a pipe for reading would otherwise wait for a writer forever. The
    // checks are made on what was opened, so nothing can be swapped in between.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, because the lstat below may change errno. ENOENT comes both from a name
        // with nothing there and from a link whose target is gone; lstat does not follow links, so
        // it succeeds only for the second.
        const int error = errno;
        struct stat link {};
        if (error != ENOENT) {
            result.problem = Cause(error);
        } else if (::lstat(file.c_str(), &link) == 0) {
            result.problem = "cannot be read: it is a link to a file that does not exist";
        } else {
            result.missing = true;
        }
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.problem = Cause(errno);
    } else if (S_ISDIR(info.st_mode)) {
        result.problem = "cannot be read: it is a folder, not a file";
    } else if (!S_ISREG(info.st_mode)) {
        result.problem = "cannot be read: it is not a regular file (a pipe, a device or a socket)";
    }
    char chunk[4096];
    while (result.problem.empty()) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got > 0) {
            // A signal (EINTR) leaves `problem` empty, so the read is simply tried again.
            result.text.append(chunk, static_cast<std::size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            result.problem = Cause(errno);
        }
    }
    ::close(fd);
    // A read that fails midway has already appended some chunks; the caller must not get half a
    // file.
    if (!result.problem.empty()) {
        result.text.clear();
    }
    return result;
}

}  // namespace crumple::platform
