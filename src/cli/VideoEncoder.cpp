/*
 * Streams raw RGBA pictures through a pipe into an ffmpeg child process that writes the video
 * file. The constructor starts the child and keeps the pipe's write end, Add pushes one picture at
 * a time, and Finish closes the pipe and collects the exit status. The pipe and process id fall
 * back to -1 once released, which lets the destructor call Finish again without harm.
 */
#include "cli/VideoEncoder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/render/Texture.h"

// POSIX leaves it to the program to declare this variable; it hands the child the parent's
// environment.
extern char** environ;

namespace crumple::cli {

namespace {

constexpr const char* Program = "ffmpeg";

}  // namespace

// Tries the folders from left to right and skips empty entries: "/usr/bin::/bin" checks
// /usr/bin/ffmpeg and then /bin/ffmpeg.
bool VideoEncoder::Available(const char* path) {
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        std::size_t colon = folders.find(':');
        std::string folder(folders.substr(0, colon));
        if (!folder.empty() && access((folder + "/" + Program).c_str(), X_OK) == 0)
            return true;
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    }
    return false;
}

VideoEncoder::VideoEncoder(const std::filesystem::path& file, int width, int height,
                           int framesPerSecond)
    : width_(width), height_(height) {
    // Raw video has no header, so the pixel format, size and rate before -i must describe the
    // bytes that Add writes. The yuv420p output stores colour at half size both ways, so libx264
    // needs an even width and height.
    std::vector<std::string> args = {Program,
                                     "-hide_banner",
                                     "-loglevel",
                                     "error",
                                     "-y",
                                     "-f",
                                     "rawvideo",
                                     "-pix_fmt",
                                     "rgba",
                                     "-s",
                                     std::to_string(width) + "x" + std::to_string(height),
                                     "-r",
                                     std::to_string(framesPerSecond),
                                     "-i",
                                     "pipe:0",
                                     "-an",
                                     "-c:v",
                                     "libx264",
                                     "-pix_fmt",
                                     "yuv420p",
                                     "-movflags",
                                     "+faststart",
                                     file.string()};
    // Points into the strings of args, which must stay unchanged until the spawn; the list has to
    // end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    // Close-on-exec keeps both ends out of other programs the game starts. The copy that dup2
    // makes as standard input lacks the flag and survives.
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe to ffmpeg");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = -1;
    // Returns an error number instead of setting errno.
    int failed = posix_spawnp(&pid, Program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's read end closed, ffmpeg holds the only one, so writing fails once it has
    // died.
    close(fds[0]);
    if (failed != 0) {
        // A constructor that throws gets no destructor call, so the pipe must be closed here.
        close(fds[1]);
        throw std::runtime_error("cannot start ffmpeg");
    }
    pid_ = pid;
    pipe_ = fds[1];
    // A dead ffmpeg must end in an error here, not in a signal that kills the game.
    std::signal(SIGPIPE, SIG_IGN);
}

VideoEncoder::~VideoEncoder() {
    try {
        Finish();
    } catch (const std::runtime_error&) {
        // Finish was not called: the caller is already on its way out with an error.
    }
}

void VideoEncoder::Add(const platform::Texture& picture) {
    // The stream has no frame boundaries: a picture of another size would shift all that follow.
    if (picture.width != width_ || picture.height != height_)
        throw std::runtime_error("a picture of another size than the video's");
    const auto* bytes = picture.rgba.data();
    std::size_t left = picture.rgba.size();
    // A pipe may take only part of a picture at once, so the rest is offered again from where the
    // write stopped.
    while (left > 0) {
        ssize_t wrote = write(pipe_, bytes, left);
        if (wrote <= 0)
            throw std::runtime_error("ffmpeg stopped taking pictures");
        bytes += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
}

void VideoEncoder::Finish() {
    if (pipe_ >= 0) {
        // Closing the pipe is what tells ffmpeg that the video is over; waiting first would leave
        // both processes waiting for each other.
        close(pipe_);
        pipe_ = -1;
    }
    if (pid_ < 0)
        return;
    int status = 0;
    waitpid(pid_, &status, 0);
    // Cleared before the throw below, so that the destructor does not wait for the same process
    // again.
    pid_ = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("ffmpeg could not encode the video (exit status " +
                                 std::to_string(WEXITSTATUS(status)) + ")");
}

}  // namespace crumple::cli
