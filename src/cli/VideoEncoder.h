#pragma once

#include <filesystem>
#include <string>

namespace crumple::platform {
struct Texture;
}

namespace crumple::cli {

/// Encodes pictures into an MP4 through Debian's ffmpeg, started as its own process with its
/// arguments as they are (no shell), the pictures written raw into its standard input.
class VideoEncoder {
public:
    /// Whether ffmpeg is in one of the folders of `path` (a PATH value; null: none).
    static bool Available(const char* path);

    /// Starts ffmpeg writing `file`; throws std::runtime_error when it cannot start.
    VideoEncoder(const std::filesystem::path& file, int width, int height, int framesPerSecond);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    /// Throws std::runtime_error when ffmpeg has stopped taking pictures.
    void Add(const platform::Texture& picture);
    /// Waits for ffmpeg to finish the file; throws std::runtime_error when it failed.
    void Finish();

private:
    int width_;
    int height_;
    int pipe_ = -1;
    int pid_ = -1;
};

}  // namespace crumple::cli
