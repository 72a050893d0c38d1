#include "platform/core/ReplaceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace crumple::platform {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, int error) {
    throw std::runtime_error(file.string() + ": " + std::strerror(error));
}

// Removes the new file unless it was renamed into place.
class NewFile {
public:
    explicit NewFile(const std::filesystem::path& file) : target(file) {
        const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
        // Hidden, and named after this process and a counter, so a crashed run's left-over is
        // never taken for the file and never reused.
        for (int number = 0; fd < 0; ++number) {
            path = folder / ("." + file.filename().string() + ".new-" + std::to_string(::getpid()) +
                             "-" + std::to_string(number));
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) {
                Fail(target, errno);
            }
        }
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() {
        if (fd >= 0) {
            ::close(fd);
        }
        if (!renamed) {
            ::unlink(path.c_str());
        }
    }

    void Write(std::string_view content) {
        while (!content.empty()) {
            const ssize_t written = ::write(fd, content.data(), content.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                Fail(target, written < 0 ? errno : ENOSPC);
            }
            content.remove_prefix(static_cast<std::size_t>(written));
        }
        const int closing = fd;
        fd = -1;
        if (::fsync(closing) != 0 || ::close(closing) != 0) {
            Fail(target, errno);
        }
    }

    void RenameIntoPlace() {
        if (std::rename(path.c_str(), target.c_str()) != 0) {
            Fail(target, errno);
        }
        renamed = true;
        // Makes the rename itself durable; the file is whole either way.
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
        const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd >= 0) {
            ::fsync(folderFd);
            ::close(folderFd);
        }
    }

private:
    // Failures name the target: the hidden file is this process's business, not the player's.
    std::filesystem::path target;
    std::filesystem::path path;
    int fd = -1;
    bool renamed = false;
};

}  // namespace

void ReplaceFile(const std::filesystem::path& file, std::string_view content) {
    NewFile next(file);
    next.Write(content);
    next.RenameIntoPlace();
}

void CheckReplaceable(const std::filesystem::path& file) {
    const NewFile probe(file);
}

}  // namespace crumple::platform
